// A logout's signal whatever box is open, and in the first moments of the start, tried on the
// real program in a real window: the program started as a user starts it (its own copy, its
// own home folder; as the user nobody where the box needs an ordinary user), driven by real
// mouse events (xdotool), ended by a real signal. Run by ctest on an X server of its own.

#include "form1_fixture.h"

#include "support/desktop.h"

#include "support/isolation.h"
#include "widgets/droppicture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether the process has a handler of its own for SIGTERM (its "SigCgt" mask says so).
bool catchesSigterm(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// The user nobody where the test runs as root, so that permission bits count; nullptr where it
// already runs as an ordinary user.
// The leak checker's options with its suppressions file copied into folder: the file lies in
// the source tree, which the user nobody may not read (a clone in a private folder), and a
// checker that cannot read it ends the program with status 1.
QString optionsReadableIn(const QString& options, const std::string& folder)
{
    QStringList parts = options.split(QLatin1Char(':'));
    for (QString& part : parts) {
        if (!part.startsWith(QLatin1String("suppressions=")))
            continue;
        const fs::path copy = fs::path(folder) / "lsan.supp";
        fs::copy_file(part.mid(13).toStdString(), copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        part = QStringLiteral("suppressions=") + QString::fromStdString(copy.string());
    }
    return parts.join(QLatin1Char(':'));
}

const passwd* ordinaryUser()
{
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

class SignalEndTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"xdotool"}); !missing.empty())
            GTEST_SKIP() << missing;
        Form1Test::SetUp();
        // Where the controls are in the window: the program's own window of the same design.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        firstRow_ = form->FileListBox1->viewport()->mapTo(form.get(), QPoint(20, form->FileListBox1->itemHeight() / 2));
        markAll_ = form->SpeedButton2->mapTo(form.get(), form->SpeedButton2->rect().center());
        rename_ = form->SpeedButton7->mapTo(form.get(), form->SpeedButton7->rect().center());
        end_ = form->SpeedButton6->mapTo(form.get(), form->SpeedButton6->rect().center());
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
        // The tree goes with the test, as an ordinary user too.
        for (const char* folder : {"bin", "home", "locked"})
            ::chmod(tree.path(folder).c_str(), 0755);
        Form1Test::TearDown();
    }

    // Starts the copy of the program with home as its home folder (the test's own by default),
    // as the user nobody where asNobody is set and the test runs as root.
    void launch(const std::string& home = {}, bool asNobody = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.empty() ? tree.path("home") : home));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        if (asNobody && env.contains(QStringLiteral("LSAN_OPTIONS")))
            env.insert(QStringLiteral("LSAN_OPTIONS"), optionsReadableIn(env.value(QStringLiteral("LSAN_OPTIONS")), tree.path("bin")));
        program_.setProcessEnvironment(env);
        // The program keeps a signal ignored that it was started with ignored, as a background
        // job of a shell starts with SIGINT: the test's own start must not decide the case.
        program_.setChildProcessModifier([this] {
            for (const int signal : {SIGTERM, SIGHUP, SIGINT})
                std::signal(signal, SIG_DFL);
            if (inChild_)
                inChild_();
        });
        const QString copy = QString::fromStdString(tree.path("bin/zimro"));
        if (asNobody && ordinaryUser())
            program_.start(QStringLiteral("setpriv"), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", copy});
        else
            program_.start(copy, {});
        ASSERT_TRUE(program_.waitForStarted());
    }

    // Starts the program and waits for its first window, whose place it notes.
    void start(const std::string& home = {}, bool asNobody = false)
    {
        launch(home, asNobody);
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

    // Gives the copy's folder and the home folder to the user the program runs as, or takes
    // away the writing of them (mode 0555, owned by root); the tree lets that user pass.
    void prepareFolders(bool writable)
    {
        if (::geteuid() == 0 && !ordinaryUser())
            GTEST_SKIP() << "needs the user nobody";
        ::chmod(tree.root().c_str(), 0711);
        for (const char* folder : {"bin", "home"}) {
            const std::string path = tree.path(folder);
            if (const passwd* user = ordinaryUser(); user && writable) {
                ASSERT_EQ(::chown(path.c_str(), user->pw_uid, user->pw_gid), 0);
            }
            ::chmod(path.c_str(), writable ? 0755 : 0555);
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
        // A process that is gone has id 0, and kill(0) would signal the test's whole group.
        if (program_.state() != QProcess::Running)
            return -1;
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
    std::function<void()> inChild_;   // runs in the started child before the program
    QString window_;
    QPoint origin_;
    QPoint firstRow_, markAll_, rename_, delete_, end_;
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

// As an ordinary user whose home cannot be read, the start reports it in a box before the
// window shows; the signal closes the box, its text goes to standard error, and the settings
// are written beside the copy, the one place left.
TEST_F(SignalEndTest, ASignalClosesTheStartUpErrorBox)
{
    tree.folder("locked");
    prepareFolders(true);
    if (IsSkipped())
        return;
    ::chmod(tree.path("locked").c_str(), 0);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove(tree.path("bin/ZIMRO.INI"));
        start(tree.path("locked"), true);

        const qint64 took = endBy(signal);
        EXPECT_GE(took, 0) << "the program did not end";
        EXPECT_LE(took, endWithinMs);
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        const std::string errors = program_.readAllStandardError().toStdString();
        EXPECT_NE(errors.find(tree.path("locked")), std::string::npos) << "the box's text: " << errors;
        EXPECT_NE(tree.read("bin/ZIMRO.INI").find("AnAus=0"), std::string::npos) << errors;
    }
}

// The window is closed the ordinary way, but the settings can be written nowhere: the box that
// says so after the event loop closes on the signal, and its text goes to standard error.
TEST_F(SignalEndTest, ASignalClosesTheSettingsErrorBoxAtTheEnd)
{
    prepareFolders(false);
    if (IsSkipped())
        return;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        start({}, true);
        click(end_);
        QDeadlineTimer deadline(20000);
        QStringList windows;
        while (!deadline.hasExpired() && (windows = windowsOf(program_.processId(), 1)).contains(window_))
            QTest::qWait(100);
        ASSERT_EQ(windows.size(), 1) << "the settings error box did not open";

        const qint64 took = endBy(signal);
        EXPECT_GE(took, 0) << "the program did not end";
        EXPECT_LE(took, endWithinMs);
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        const std::string errors = program_.readAllStandardError().toStdString();
        EXPECT_NE(errors.find("Kann nicht nach "), std::string::npos) << errors;
        EXPECT_NE(errors.find("ZIMRO.INI schreiben."), std::string::npos) << errors;
    }
}

// The handlers are there before anything is read: a signal sent before the start (held, by a
// parent that blocked it, until the program takes it) and one at any moment of the start, from
// the first on which the program catches it, end it the ordinary way, its settings written.
TEST_F(SignalEndTest, ASignalInTheFirstMomentsIsAnOrdinaryEnd)
{
    const auto expectOrdinaryEnd = [this](qint64 took) {
        EXPECT_GE(took, 0) << "the program did not end";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        EXPECT_NE(settingsText().find("AnAus=0"), std::string::npos) << "the settings were not written";
        fs::remove(tree.path("bin/ZIMRO.INI"));
        if (took < 0) {
            program_.kill();
            program_.waitForFinished();
        }
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        inChild_ = [signal] {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, signal);
            ::sigprocmask(SIG_BLOCK, &held, nullptr);
            ::raise(signal);
        };
        launch();
        expectOrdinaryEnd(program_.waitForFinished(endWithinMs + 5000) ? 0 : -1);
    }
    inChild_ = {};
    for (const int delayMs : {0, 0, 10, 30, 60, 100, 150}) {
        SCOPED_TRACE(delayMs);
        launch();
        QDeadlineTimer deadline(10000);
        while (!catchesSigterm(program_.processId()) && !deadline.hasExpired()) {
        }
        ASSERT_TRUE(catchesSigterm(program_.processId())) << "no handler of its own";
        if (delayMs > 0)
            ::usleep(useconds_t(delayMs) * 1000);
        expectOrdinaryEnd(endBy(SIGTERM));
    }
}

// Started under nohup (SIGHUP ignored), the program outlives the hangup; a logout's SIGTERM
// still ends it the ordinary way.
TEST_F(SignalEndTest, UnderNohupAHangupLeavesTheProgramRunning)
{
    inChild_ = [] { std::signal(SIGHUP, SIG_IGN); };
    start();
    ASSERT_EQ(endBy(SIGHUP), -1) << "the hangup ended the program";
    const qint64 took = endBy(SIGTERM);
    EXPECT_GE(took, 0) << "the program did not end";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_NE(settingsText().find("AnAus=0"), std::string::npos) << "the settings were not written";
}
