#pragma once

// The command line: the program opens its window when started without arguments; it also
// answers --help and --version, which need no display. Anything else is refused before a
// window exists.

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
