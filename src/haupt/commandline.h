#pragma once

// The command line: the program opens its window when started without arguments; it also
// answers --help and --version, which need no display. Anything else is refused before a
// window exists, and so is a start where there is no display to open it on, or one that is
// named but cannot be reached.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CommandLine
{
    enum Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Run;
    // What to print: on standard output for the help and the version, on standard error for
    // a refused command line. Empty for Run.
    QString text;
};

// Exit status of a refused command line.
inline constexpr int refusedCommandLineStatus = 2;

// Reads the arguments; the first is the program as it was started.
CommandLine readCommandLine(const QStringList& arguments);

// Exit status of a start with no display to open the window on.
inline constexpr int noDisplayStatus = 1;

// The line to print instead of starting, where no window system's platform can start: no X
// display, no Wayland display and no platform named in QT_QPA_PLATFORM (Qt would abort, in
// English). Empty where one can, and always on Windows, which has its desktop.
QString missingDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// The line to print instead of Qt's abort where the display that the environment names cannot
// be reached (a server that is gone, a platform that does not exist).
QString unreachableDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// While it lives, a window system's platform that fails to start ends the program with
// unreachableDisplay's line and noDisplayStatus; every other message goes on as before. Made
// before the application object, gone once it stands.
class UnreachableDisplayGuard
{
public:
    explicit UnreachableDisplayGuard(const QStringList& arguments);
    ~UnreachableDisplayGuard();
    UnreachableDisplayGuard(const UnreachableDisplayGuard&) = delete;
    UnreachableDisplayGuard& operator=(const UnreachableDisplayGuard&) = delete;
};
