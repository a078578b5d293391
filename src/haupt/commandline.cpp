/*
 * Turns the program's arguments into one of four answers, each with its German text, and words the
 * messages for a start without a usable display. readCommandLine returns its answer without
 * printing it, so the caller decides on stream and exit status. missingDisplay judges by the
 * environment alone; a display that is named but fails shows up later, as a fatal Qt message.
 * UnreachableDisplayGuard catches that message through two variables shared with its handler,
 * which must be filled before the platform starts.
 */
#include "haupt/commandline.h"

#include "buildinfo.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QtGlobal>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The options, one dash or two: -h, --help, -help.
std::array<QCommandLineOption, 2> options()
{
    return {QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe an.")),
            QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Zeigt die Versionsnummer an."))};
}

QString programName(const QStringList& arguments)
{
    // The empty list is tested first because first() needs an element.
    return arguments.isEmpty() ? QStringLiteral("zimro") : QFileInfo(arguments.first()).fileName();
}

// The variables that name a window system to start on, each as NAME=„value“ where it is set.
QStringList displaysNamed(const QProcessEnvironment& environment)
{
    QStringList named;
    // A variable set to nothing counts as not set. DISPLAY with :0 gives DISPLAY=„:0“.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const QString value = environment.value(QLatin1String(name)); !value.isEmpty())
            named << QStringLiteral("%1=„%2“").arg(QLatin1String(name), value);
    return named;
}

// A message handler takes no context: the line to print and the handler it stands in front of.
QByteArray unreachableLine;
QtMessageHandler previousHandler = nullptr;

void endWhereThePlatformFails(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt's own words when no platform plugin could start (Qt 6's QGuiApplication).
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fputs(unreachableLine.constData(), stderr);
        // _Exit need not flush the streams, so the line is pushed out first. Returning from a
        // fatal message instead would let Qt abort the process.
        std::fflush(stderr);
        std::_Exit(noDisplayStatus);
    }
    previousHandler(type, context, message);
}

QString product() { return QStringLiteral("ZIMRO UXE ") + QLatin1String(zimro::version); }

QString spelled(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// Qt's own help text would be English: the German translations come with the application
// object, and that needs a display.
QString helpText(const QString& program, const std::array<QCommandLineOption, 2>& all)
{
    QString text = QStringLiteral("Aufruf: %1 [Option]\n\n%2 benennt die markierten Dateien eines Ordners in eine "
                                  "nummerierte Serie um.\nOhne Option öffnet es sein Fenster.\n\nOptionen:\n")
                       .arg(program, product());
    for (const QCommandLineOption& option : all) {
        QStringList names;
        for (const QString& name : option.names())
            names << spelled(name);
        // The negative width pads on the right to 14 columns: "-h, --help" gets four blanks and
        // "-v, --version" one, so the descriptions line up.
        text += QStringLiteral("  %1  %2\n").arg(names.join(QStringLiteral(", ")), -14).arg(option.description());
    }
    return text;
}

QString quoted(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items)
        out << QStringLiteral("„") + item + QStringLiteral("“");
    return out.join(QStringLiteral(", "));
}

CommandLine refusal(const QString& program, const QString& problem)
{
    // Both texts go into one arg call, which replaces in a single pass: a "%2" typed by the user
    // and quoted in the problem stays as it is.
    return {CommandLine::Refuse,
            QStringLiteral("%1: %2\nMit „%1 --help“ erfahren Sie, was das Programm annimmt.\n").arg(program, problem)};
}

// The arguments as typed that name one of the unknown options.
QStringList unknownAsTyped(const QStringList& arguments, const QStringList& unknown)
{
    // The parser reports unknown names without dashes or value, so each argument is cut down
    // likewise for the comparison: "--foo=1" becomes "foo", and the answer still quotes "--foo=1".
    QStringList typed;
    for (const QString& argument : arguments) {
        QString name = argument;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1Char('-')) && unknown.contains(name))
            typed << argument;
    }
    return typed;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    // Covers the empty list too, so first() below has an element.
    if (arguments.size() < 2)
        return {};
    const QString program = QFileInfo(arguments.first()).fileName();
    const auto all = options();
    QCommandLineParser parser;
    // Without this mode "-help" would be read as the single letters h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption& option : all)
        parser.addOption(option);
    // parse reports failure by its result, where process would print Qt's own text and exit.
    if (!parser.parse(arguments)) {
        const QStringList unknown = unknownAsTyped(arguments.mid(1), parser.unknownOptionNames());
        // A failure with no unknown name, such as a value for an option that takes none
        // ("--help=1"), quotes all the arguments.
        if (unknown.isEmpty())
            return refusal(program, QStringLiteral("Die Befehlszeile %1 ist ungültig.").arg(quoted(arguments.mid(1))));
        return refusal(program, (unknown.size() == 1 ? QStringLiteral("Unbekannte Option %1.")
                                                      : QStringLiteral("Unbekannte Optionen %1."))
                                    .arg(quoted(unknown)));
    }
    // Checked before the options, so "--help file" is refused; with both options given, help wins
    // over version.
    const QStringList extra = parser.positionalArguments();
    if (!extra.isEmpty())
        return refusal(program,
                       QStringLiteral("Das Programm nimmt keine Dateien oder andere Argumente an: %1.").arg(quoted(extra)));
    if (parser.isSet(all[0]))
        return {CommandLine::ShowHelp, helpText(program, all)};
    if (parser.isSet(all[1]))
        return {CommandLine::ShowVersion, product() + QLatin1Char('\n')};
    return {};
}

QString missingDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
#ifdef _WIN32
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return {};
#else
    // A named display passes here even if its server is gone.
    if (!displaysNamed(environment).isEmpty())
        return {};
    return QStringLiteral("%1: Kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); "
                          "das Programm braucht eine grafische Sitzung.\n")
        .arg(programName(arguments));
#endif
}

QString unreachableDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const QStringList named = displaysNamed(environment);
    return QStringLiteral("%1: Der Bildschirm ist nicht erreichbar (%2); das Programm braucht eine grafische Sitzung.\n")
        .arg(programName(arguments), named.isEmpty() ? QStringLiteral("keiner genannt") : named.join(QStringLiteral(", ")));
}

UnreachableDisplayGuard::UnreachableDisplayGuard(const QStringList& arguments)
{
    // The line is made before the handler goes in, since the handler prints it as it stands. One
    // guard at a time: a second would store this handler as its own predecessor and call it
    // without end.
    unreachableLine = unreachableDisplay(arguments, QProcessEnvironment::systemEnvironment()).toLocal8Bit();
    previousHandler = qInstallMessageHandler(endWhereThePlatformFails);
}

UnreachableDisplayGuard::~UnreachableDisplayGuard()
{
    // The old handler returns before the line is cleared, so no failure is reported with an empty
    // line.
    qInstallMessageHandler(previousHandler);
    unreachableLine.clear();
}
