/*
 * Checks how the program answers its command line and a missing display. Table tests call
 * readCommandLine and missingDisplay directly, so they need neither a window nor a change to the
 * test's own environment. Where ZIMRO_EXECUTABLE is defined, further tests start the built program
 * as a child process and compare its exit status and both output streams, which shows that the
 * answers also reach the user.
 */
#include "haupt/commandline.h"

#include "buildinfo.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Help wins when help and version are both asked for. Joined short options such as -hv, values on
// options that take none, and plain file names are refused rather than half understood.
TEST(CommandLineRules, HelpAndVersionAnswerEverythingElseIsRefused)
{
    // Built from the same constant the program uses, so a new version number needs no edit here.
    const QString version = QStringLiteral("ZIMRO UXE ") + zimro::version + "\n";
    const struct
    {
        // The first entry is the program's own name, as in argv; the row with no entries at all
        // must still lead to Run.
        QStringList arguments;
        CommandLine::Action action;
        // A fragment the text must hold, not the whole text, so the wording around it may change.
        QString contains;
    } cases[] = {
        {{"/usr/bin/zimro"}, CommandLine::Run, ""},
        {{}, CommandLine::Run, ""},
        {{"zimro", "--version"}, CommandLine::ShowVersion, version},
        {{"zimro", "-v"}, CommandLine::ShowVersion, version},
        {{"zimro", "-version"}, CommandLine::ShowVersion, version},
        {{"zimro", "--help"}, CommandLine::ShowHelp, "Aufruf: zimro [Option]"},
        {{"zimro", "-h"}, CommandLine::ShowHelp, "-v, --version   Zeigt die Versionsnummer an."},
        {{"zimro", "--help", "--version"}, CommandLine::ShowHelp, "-h, --help"},
        {{"/opt/z/bin/zimro", "--bunt"}, CommandLine::Refuse, "zimro: Unbekannte Option „--bunt“."},
        {{"zimro", "-x", "--y=1"}, CommandLine::Refuse, "Unbekannte Optionen „-x“, „--y=1“."},
        {{"zimro", "-hv"}, CommandLine::Refuse, "Unbekannte Option „-hv“."},
        {{"zimro", "bild.jpg"}, CommandLine::Refuse, "keine Dateien oder andere Argumente an: „bild.jpg“."},
        {{"zimro", "--", "--help"}, CommandLine::Refuse, "„--help“"},
        {{"zimro", ""}, CommandLine::Refuse, "„“"},
        {{"zimro", "--version=2"}, CommandLine::Refuse, "Die Befehlszeile „--version=2“ ist ungültig."},
        {{"zimro", "--version", "x"}, CommandLine::Refuse, "„x“"},
    };
    for (const auto& c : cases) {
        const CommandLine command = readCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(command.action, c.action) << what;
        EXPECT_TRUE(command.text.contains(c.contains)) << what << "\n" << command.text.toStdString();
        // Whatever the reason for a refusal, its last line points to the help, line break
        // included.
        if (c.action == CommandLine::Refuse) {
            EXPECT_TRUE(command.text.endsWith("Mit „zimro --help“ erfahren Sie, was das Programm annimmt.\n"))
                << command.text.toStdString();
        }
        if (c.action == CommandLine::Run) {
            EXPECT_TRUE(command.text.isEmpty());
        }
    }
}

// One of the three variables with a value is enough to let the start go on. The environment is
// passed in as an argument, so the rows do not depend on where the tests run.
TEST(CommandLineRules, WithoutAnyDisplayTheStartIsRefusedInGerman)
{
    const struct
    {
        QStringList set;  // NAME=value
        bool refused;
    } cases[] = {
        {{}, true},
        {{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, true},  // empty is not set
        {{"DISPLAY=:0"}, false},
        {{"WAYLAND_DISPLAY=wayland-0"}, false},
        {{"QT_QPA_PLATFORM=offscreen"}, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        // The pair is cut at the first equals sign: "DISPLAY=:0" gives the name DISPLAY and the
        // value ":0", and further equals signs would stay in the value.
        for (const QString& pair : c.set)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        const QString message = missingDisplay({"/usr/bin/zimro"}, environment);
#ifdef _WIN32
        // The refused column does not apply here; every row expects silence.
        EXPECT_TRUE(message.isEmpty()) << "Windows always has its desktop";
#else
        EXPECT_EQ(!message.isEmpty(), c.refused) << c.set.join(' ').toStdString();
        if (c.refused) {
            EXPECT_TRUE(message.startsWith("zimro: Kein Bildschirm gefunden")) << message.toStdString();
            // Together with the check on the ending this means exactly one line.
            EXPECT_EQ(message.count('\n'), 1);
            EXPECT_TRUE(message.endsWith('\n'));
        }
#endif
    }
}

#ifdef ZIMRO_EXECUTABLE
// The program itself with an emptied environment: a German line and status 1, no abort; the
// help and the version still answer.
TEST(CommandLineProgram, WithoutAnyDisplayOnlyTheWindowIsRefused)
{
    const struct
    {
        QStringList arguments;
        int status;
        const char* out;  // how it begins; nullptr for nothing
        const char* err;
    } cases[] = {
        {{}, noDisplayStatus, nullptr, "zimro: Kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); "
                                  "das Programm braucht eine grafische Sitzung.\n"},
        {{"--help"}, 0, "Aufruf: zimro [Option]", nullptr},
        {{"--version"}, 0, "ZIMRO UXE ", nullptr},
        {{"--bunt"}, refusedCommandLineStatus, nullptr, "zimro: Unbekannte Option „--bunt“."},
    };
    for (const auto& c : cases) {
        QProcess program;
        // Starts empty and gets only LANG, so a display of the desktop running the tests cannot
        // leak into the child. The UTF-8 locale fits the decoding of the output below.
        QProcessEnvironment environment;
        environment.insert("LANG", "C.UTF-8");
        program.setProcessEnvironment(environment);
        program.start(ZIMRO_EXECUTABLE, c.arguments);
        // Limits the wait to ten seconds. A child that opened its window instead of refusing would
        // run on, and its exit code would mean nothing, so the test stops here.
        ASSERT_TRUE(program.waitForFinished(10000));
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(program.exitCode(), c.status) << what;
        // Compares the beginning only, so the --version row holds for any number; nullptr demands
        // an empty stream.
        const auto begins = [](const QString& text, const char* start) {
            return start ? text.startsWith(QString::fromUtf8(start)) : text.isEmpty();
        };
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(begins(out, c.out)) << what << " out: " << out.toStdString();
        EXPECT_TRUE(begins(err, c.err)) << what << " err: " << err.toStdString();
    }
}

// A display that is named but cannot be reached, or a platform that does not exist: a German
// line that names it and status 1, where Qt would abort.
TEST(CommandLineProgram, ADisplayThatCannotBeReachedIsNamedInsteadOfAnAbort)
{
    const struct
    {
        const char* variable;
        const char* value;
        const char* named;
    } cases[] = {
        {"DISPLAY", ":65533", "DISPLAY=„:65533“"},
        {"QT_QPA_PLATFORM", "kein-solches", "QT_QPA_PLATFORM=„kein-solches“"},
    };
    for (const auto& c : cases) {
        QProcess program;
        QProcessEnvironment environment;
        environment.insert("LANG", "C.UTF-8");
        // Just one of the variables is set, so the message can name only this one as the cause.
        environment.insert(c.variable, c.value);
        program.setProcessEnvironment(environment);
        program.start(ZIMRO_EXECUTABLE, QStringList());
        ASSERT_TRUE(program.waitForFinished(10000));
        // An abort would count as CrashExit; the exit code below is meaningful only after a normal
        // exit.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.variable;
        EXPECT_EQ(program.exitCode(), noDisplayStatus) << c.variable;
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // Checks the ending because Qt may write lines of its own to standard error first. For the
        // first row %1 becomes DISPLAY=„:65533“.
        EXPECT_TRUE(err.endsWith(QStringLiteral("zimro: Der Bildschirm ist nicht erreichbar (%1); das Programm braucht "
                                                "eine grafische Sitzung.\n").arg(QString::fromUtf8(c.named))))
            << err.toStdString();
    }
}
#endif

}  // namespace
