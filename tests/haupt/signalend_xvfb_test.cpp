// A logout's signal while a batch's box is open, tried on the real program in a real window:
// the program started as a user starts it (its own copy, its own home folder), driven by real
// mouse events (xdotool), ended by a real signal. Run by ctest under xvfb-run.

#include "form1_fixture.h"

#include "support/isolation.h"
#include "widgets/droppicture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

#ifdef ZIMRO_SANITIZED
constexpr int endWithinMs = 10000;  // the sanitizers' own work at exit, on a busy machine
#else
constexpr int endWithinMs = 1000;
#endif

// Runs xdotool and returns its standard output; fails the test on an error.
QString xdotool(const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(tool.exitCode(), 0) << arguments.join(' ').toStdString() << ": " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The visible windows of a process, waiting until there are at least count of them.
QStringList windowsOf(qint64 pid, int count)
{
    QDeadlineTimer deadline(30000);
    QStringList found;
    while (!deadline.hasExpired()) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)});
        tool.waitForFinished(5000);
        found = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (found.size() >= count)
            return found;
        QTest::qWait(100);
    }
    ADD_FAILURE() << "expected " << count << " windows of the program, found " << found.size();
    return found;
}

class SignalEndTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run by ctest under xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        Form1Test::SetUp();
        // Where the controls are in the window: the program's own window of the same design.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        firstRow_ = form->FileListBox1->viewport()->mapTo(form.get(), QPoint(20, form->FileListBox1->itemHeight() / 2));
        markAll_ = form->SpeedButton2->mapTo(form.get(), form->SpeedButton2->rect().center());
        rename_ = form->SpeedButton7->mapTo(form.get(), form->SpeedButton7->rect().center());
        delete_ = form->Image2->mapTo(form.get(), form->Image2->rect().center());
        form->hide();

        tree.file("home/a.x", "A");
        tree.file("home/b.x", "B");
        tree.file("home/c.x", "C");
        tree.folder("bin");
        fs::copy_file(ZIMRO_EXECUTABLE, tree.path("bin/zimro"));
    }

    void TearDown() override
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        Form1Test::TearDown();
    }

    // Starts the copy of the program with the test's home folder and waits for its window.
    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(tree.path("home")));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        program_.setProcessEnvironment(env);
        program_.start(QString::fromStdString(tree.path("bin/zimro")), {});
        ASSERT_TRUE(program_.waitForStarted());
        const QStringList windows = windowsOf(program_.processId(), 1);
        ASSERT_EQ(windows.size(), 1);
        window_ = windows.first();
        const QString geometry = xdotool({"getwindowgeometry", "--shell", window_});
        for (const QString& line : geometry.split('\n')) {
            if (line.startsWith("X="))
                origin_.setX(line.mid(2).toInt());
            if (line.startsWith("Y="))
                origin_.setY(line.mid(2).toInt());
        }
    }

    void click(QPoint inWindow)
    {
        const QPoint p = origin_ + inWindow;
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "sleep", "0.2", "click", "1", "sleep", "0.3"});
    }

    // Sends the signal and returns how long the program took to be gone (-1: still there).
    qint64 endBy(int signal)
    {
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(program_.processId()), signal);
        if (!program_.waitForFinished(endWithinMs + 2000))
            return -1;
        return clock.elapsed();
    }

    // The settings file beside the copy, or in the user's configuration folder.
    std::string settingsText() const
    {
        return tree.read("bin/ZIMRO.INI") + tree.read("home/.config/zimro/ZIMRO.INI");
    }

    std::vector<std::string> homeFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tree.path("home")))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QProcess program_;
    QString window_;
    QPoint origin_;
    QPoint firstRow_, markAll_, rename_, delete_;
};

}  // namespace

// The rename batch asks about a.x (it cannot be renamed); the signal comes while the question
// is open. b.x and c.x keep their names, the program is gone at once, its settings written.
TEST_F(SignalEndTest, ASignalDuringTheRenameQuestionRenamesNothingMore)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove(tree.path("bin/ZIMRO.INI"));
        fs::remove_all(tree.path("home/.config"));
        const ImmutableFlag stuck(tree.path("home/a.x"));
        if (!stuck.ok())
            GTEST_SKIP() << stuck.reason();
        start();
        click(firstRow_);
        click(markAll_);
        click(rename_);
        ASSERT_EQ(windowsOf(program_.processId(), 2).size(), 2) << "the question did not open";

        const qint64 took = endBy(signal);
        EXPECT_GE(took, 0) << "the program did not end";
        EXPECT_LE(took, endWithinMs);
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(homeFiles(), (std::vector<std::string>{"a.x", "b.x", "c.x"}));
        EXPECT_NE(settingsText().find("AnAus=0"), std::string::npos) << "the settings were not written";
    }
}

// The delete batch reports that a.x cannot be deleted; the signal comes while that message is
// open. b.x and c.x stay, and the settings file, which can be written neither beside the copy
// nor in the user's configuration folder, is reported on standard error instead of in a box
// nobody would close.
TEST_F(SignalEndTest, ASignalDuringTheDeleteMessageDeletesNothingMoreAndOpensNoBox)
{
    tree.file("bin/ZIMRO.INI", "[Ton]\r\nAnAus=0\r\n");
    tree.folder("home/.config");
    const ImmutableFlag stuck(tree.path("home/a.x"));
    const ImmutableFlag settings(tree.path("bin/ZIMRO.INI"));
    const ImmutableFlag configuration(tree.path("home/.config"));
    if (!stuck.ok() || !settings.ok() || !configuration.ok())
        GTEST_SKIP() << stuck.reason() << settings.reason() << configuration.reason();
    start();
    click(firstRow_);
    click(markAll_);
    click(delete_);
    ASSERT_EQ(windowsOf(program_.processId(), 2).size(), 2) << "the message did not open";

    const qint64 took = endBy(SIGTERM);
    EXPECT_GE(took, 0) << "the program did not end";
    EXPECT_LE(took, endWithinMs);
    EXPECT_EQ(homeFiles(), (std::vector<std::string>{"a.x", "b.x", "c.x"}));
    const std::string errors = program_.readAllStandardError().toStdString();
    EXPECT_NE(errors.find("Kann nicht nach "), std::string::npos) << errors;
    EXPECT_NE(errors.find("ZIMRO.INI schreiben."), std::string::npos) << errors;
}
