#pragma once

// Tools of a real X desktop for the tests on a virtual X server: running a command line tool, waiting
// for a condition, and a window manager (openbox, which composes nothing) or a compositing
// manager (xcompmgr) for the lifetime of an object. Header only.

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <initializer_list>
#include <string>

namespace desktop {

// Runs a tool to its end; its standard output, or an empty text when it failed.
inline QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs a tool while our own event loop goes on taking the events it makes (a drag's own loop
// too), then lets them settle for settleMs; its error output, or "" when it ended well.
inline std::string runServing(const QString& tool, const QStringList& arguments, int settleMs)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted())
        return tool.toStdString() + " did not start";
    QDeadlineTimer deadline(20000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning || process.exitCode() != 0)
        return tool.toStdString() + " failed: " + process.readAllStandardError().toStdString();
    QTest::qWait(settleMs);
    return {};
}

inline bool have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// Why a test on a real X server cannot run here ("" when it can): it needs the X server (for
// windows of its own the xcb platform, for the programs it starts a DISPLAY) and each tool.
inline std::string missingForXServer(bool ownWindows, std::initializer_list<const char*> tools = {})
{
    const bool onXServer = ownWindows ? QGuiApplication::platformName() == QLatin1String("xcb")
                                      : !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!onXServer)
        return "needs an X server (run by ctest on a virtual X server)";
    for (const char* tool : tools)
        if (!have(tool))
            return std::string("needs ") + tool;
    return {};
}

// Polls done every 20 ms; false when it did not hold within the time.
template <typename Done>
bool waitFor(Done done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A program of the desktop running beside the test until the object goes.
class Helper
{
public:
    // ready: how to tell that the program has taken up its work.
    template <typename Ready>
    Helper(const QString& program, const QStringList& arguments, Ready ready)
    {
        process_.start(program, arguments);
        ready_ = process_.waitForStarted() && waitFor(ready);
    }
    ~Helper()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

// openbox, ready once it has run its start-up command (it names itself the window manager
// earlier, before it manages the windows that appear).
class WindowManager
{
public:
    WindowManager()
        : started_(folder_.filePath(QStringLiteral("started")))
        , helper_(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + started_},
                  [this] { return QFileInfo::exists(started_) && !run("wmctrl", {"-m"}).isEmpty(); })
    {
    }
    bool ready() const { return helper_.ready(); }

private:
    QTemporaryDir folder_;
    QString started_;
    Helper helper_;
};

}  // namespace desktop
