#include "haupt/application.h"

#include "buildinfo.h"
#include "platform/dialogs.h"
#include "widgets/pictures.h"

#include <QLibraryInfo>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name gives the user's configuration folder (~/.config/zimro), whatever the
    // executable is called; the desktop entry's name lets the desktop show its icon and name.
    setApplicationName(QStringLiteral("zimro"));
    setApplicationVersion(QLatin1String(zimro::version));
    setDesktopFileName(QLatin1String(zimro::desktopEntry));
    // Every window without an icon of its own shows the program's.
    setWindowIcon(programIcon());
    const QString executable = applicationFilePath();
    dialogs::setApplicationTitle(dialogs::applicationTitleFor(
        executable.isEmpty() && argc > 0 ? QString::fromLocal8Bit(argv[0]) : executable));
    // Without the translation Qt's own texts (context menus, standard buttons) stay English.
    // A Windows program carries them itself (":/translations"), having no Qt installed beside it.
    if (qtTexts_.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || qtTexts_.load(QStringLiteral("qtbase_de"), QStringLiteral(":/translations")))
        installTranslator(&qtTexts_);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    dialogs::runShowingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
