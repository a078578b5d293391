#include "haupt/commandline.h"

#include "buildinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineRules, HelpAndVersionAnswerEverythingElseIsRefused)
{
    const QString version = QStringLiteral("ZIMRO UXE ") + zimro::version + "\n";
    const struct
    {
        QStringList arguments;
        CommandLine::Action action;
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
        if (c.action == CommandLine::Refuse) {
            EXPECT_TRUE(command.text.endsWith("Mit „zimro --help“ erfahren Sie, was das Programm annimmt.\n"))
                << command.text.toStdString();
        }
        if (c.action == CommandLine::Run) {
            EXPECT_TRUE(command.text.isEmpty());
        }
    }
}

}  // namespace
