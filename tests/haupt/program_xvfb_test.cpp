// The built program itself, started as a user starts it (a copy in a folder of its own, with the
// settings file beside it) on a real X server, with and without a window manager (openbox, no
// compositor), driven with xdotool and wmctrl. Run by ctest on a virtual X server.

#include "support/desktop.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using desktop::run;
using desktop::waitFor;

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(false, {"xdotool", "wmctrl", "openbox"}); !missing.empty())
            GTEST_SKIP() << missing;
        tree.folder("home");
        tree.folder("runtime");
        std::filesystem::copy_file(ZIMRO_EXECUTABLE, tree.path("zimro"));
    }

    void TearDown() override
    {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(3000);
        }
    }

    // Starts the copy, with the environment's entries changed as NAME=value says, and waits for
    // its main window; the window's id.
    QString start(const QStringList& changes = {})
    {
        program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(tree.path("home")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tree.path("runtime")));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", QString::fromStdString(tree.path("out.raw")));
        for (const QString& change : changes)
            env.insert(change.section('=', 0, 0), change.section('=', 1));
        program->setProcessEnvironment(env);
        program->setProgram(QString::fromStdString(tree.path("zimro")));
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start();
        if (!program->waitForStarted())
            return {};
        QString window;
        waitFor([&] {
            window = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program->processId()),
                                     "--name", "^ZIMRO UXE"});
            return !window.isEmpty();
        });
        if (window.isEmpty())
            ADD_FAILURE() << "no window; running: " << (program->state() == QProcess::Running)
                          << ", exit code " << program->exitCode() << ", status " << int(program->exitStatus());
        QThread::msleep(300);
        return window.section('\n', 0, 0);
    }

    int windowsShown() const
    {
        const QString ids = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program->processId())});
        return ids.isEmpty() ? 0 : int(ids.count('\n')) + 1;
    }

    bool ended() { return program->waitForFinished(10000) && program->exitCode() == 0; }

    // The client area's place and size on screen.
    static QRect geometry(const QString& window)
    {
        const QStringList lines = run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n');
        auto value = [&](const char* key) {
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String(key) + '='))
                    return line.section('=', 1).toInt();
            return -1;
        };
        return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
    }

    static void click(int x, int y)
    {
        run("xdotool", {"mousemove", QString::number(x), QString::number(y), "sleep", "0.2", "click", "1"});
    }

    std::vector<std::int16_t> sound() const
    {
        std::ifstream in(tree.path("out.raw"), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> frames(bytes.size() / 2);
        if (!frames.empty())
            std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
        return frames;
    }

    TempTree tree;
    std::unique_ptr<QProcess> program;
};

// The frames from the first to the last audible one.
size_t audibleLength(const auto& samples, auto isAudible)
{
    size_t first = size_t(samples.size()), last = 0;
    for (size_t i = 0; i < size_t(samples.size()); ++i) {
        if (isAudible(samples[i])) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first <= last && first < size_t(samples.size()) ? last - first + 1 : 0;
}

TEST_F(ProgramTest, TheEndCueIsHeardWholeFromTheButtonAndTheMenu)
{
    QFile file(QStringLiteral(":/WAVE/WAVE_5.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray samples = file.readAll().mid(44, 4058);
    // Played at 22050 Hz, the 11025 Hz cue takes twice as many frames.
    const double expected = 2.0 * double(audibleLength(samples, [](char s) { return std::uint8_t(s) != 128; }));

    const struct { const char* way; QPoint client; } ways[] = {
        // The "Ende" button, the last of the column at the right edge.
        {"Ende", {667 - 37 + 8 + 12, 232 + 12}},
        // The "Datei" menu and its "Beenden" item, a line below the menu bar.
        {"Datei, Beenden", {0, 0}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        std::remove(tree.path("out.raw").c_str());
        const QString window = start();
        ASSERT_FALSE(window.isEmpty());
        const QRect r = geometry(window);
        const int clientTop = r.bottom() + 1 - 260;   // the menu bar above the 260 px client area
        if (way.client.isNull()) {
            click(r.x() + 18, r.y() + (clientTop - r.y()) / 2);
            // The menu is open once the program shows a second window.
            EXPECT_TRUE(waitFor([&] { return windowsShown() > 1; }));
            click(r.x() + 30, clientTop + 12);
        } else {
            click(r.x() + way.client.x(), clientTop + way.client.y());
        }
        ASSERT_TRUE(ended());
        const auto out = sound();
        const double heard = double(audibleLength(out, [](std::int16_t s) { return std::abs(s) > 128; }));
        EXPECT_NEAR(heard, expected, 64 + expected * 0.02);
    }
}

TEST_F(ProgramTest, AWindowLeftMaximisedFullScreenOrMinimisedComesBackAtItsNormalBounds)
{
    const desktop::WindowManager openbox;
    ASSERT_TRUE(openbox.ready());
    const std::string firstRun = "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=675\r\n"
                             "[Ton]\r\nAnAus=0\r\n";
    QRect normal;
    const struct { const char* state; QStringList tool; } states[] = {
        {"maximised", {"wmctrl", "-i", "-r", "%1", "-b", "add,maximized_vert,maximized_horz"}},
        {"full screen", {"wmctrl", "-i", "-r", "%1", "-b", "add,fullscreen"}},
        {"minimised", {"xdotool", "windowminimize", "%1"}},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        const QString window = start();
        ASSERT_FALSE(window.isEmpty());
        const QRect before = geometry(window);
        if (normal.isNull())
            normal = before;
        EXPECT_EQ(before, normal) << "opened where it was left";
        QStringList arguments = s.tool.mid(1);
        arguments.replaceInStrings("%1", window);
        run(s.tool.front(), arguments);
        EXPECT_TRUE(waitFor([&] { return geometry(window) != before || run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program->processId())}).isEmpty(); }, 3000));
        QThread::msleep(300);
        run("wmctrl", {"-i", "-c", window});
        ASSERT_TRUE(ended());
        std::ifstream in(tree.path("ZIMRO.INI"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), firstRun);
    }
    const QString window = start();
    EXPECT_EQ(geometry(window), normal);
    run("wmctrl", {"-i", "-c", window});
    EXPECT_TRUE(ended());
}

// An American user's first rename: the date's "/" would make the default prefix a folder path,
// and every file would fail with a question.
TEST_F(ProgramTest, TheFirstRenameUnderAmericanEnglishWorksWithoutAQuestion)
{
    for (const char* name : {"home/a.jpg", "home/b.jpg"})
        std::ofstream(tree.path(name)) << name;
    const QString window = start({"LANG=en_US.UTF-8", "LC_ALL=", "LC_TIME=", "LANGUAGE=", "LOCPATH=" ZIMRO_LOCPATH});
    ASSERT_FALSE(window.isEmpty());
    const QRect r = geometry(window);
    const int clientTop = r.bottom() + 1 - 260;
    const int buttons = r.x() + 667 - 37 + 8 + 12;
    click(r.x() + 145 + 30, clientTop + 6);    // the first file, a.jpg: the extension .jpg
    QThread::msleep(300);
    click(buttons, clientTop + 40 + 12);         // filter on .jpg and mark every file
    QThread::msleep(300);
    click(buttons, clientTop + 72 + 12);         // rename the marked files
    const QString prefix = QDate::currentDate().toString(QStringLiteral("M-d-yy."));
    const auto renamed = [&] {
        return std::filesystem::exists(tree.path("home/" + (prefix + "00001.jpg").toStdString())) &&
               std::filesystem::exists(tree.path("home/" + (prefix + "00002.jpg").toStdString()));
    };
    EXPECT_TRUE(waitFor(renamed, 5000)) << "prefix " << prefix.toStdString();
    EXPECT_FALSE(std::filesystem::exists(tree.path("home/a.jpg")));
    EXPECT_FALSE(std::filesystem::exists(tree.path("home/b.jpg")));
    EXPECT_EQ(windowsShown(), 1) << "no question box";
    click(buttons, clientTop + 232 + 12);        // Ende
    EXPECT_TRUE(ended());
}

}  // namespace
