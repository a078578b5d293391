/*
 * Picks the icon theme for the program and sets it in Qt once. useDesktopTheme gathers Qt's
 * current theme, the GTK setting and the installed themes and hands them to choose, which works on
 * its arguments alone and touches neither files nor Qt's state.
 */
#include "platform/icontheme_linux.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>

namespace icontheme {

namespace {

const QString bareTheme = QStringLiteral("hicolor");

QString settingIn(const QString& file)
{
    if (!QFileInfo::exists(file))
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("Settings/gtk-icon-theme-name")).toString().trimmed();
}

}  // namespace

// The order of the built-in list decides, not that of installed: with "hicolor" from Qt, no GTK
// setting and Tango and breeze installed, the result is "breeze".
QString choose(const QString& qtTheme, const QString& gtkSetting, const QStringList& installed)
{
    if (!qtTheme.isEmpty() && qtTheme != bareTheme && installed.contains(qtTheme))
        return qtTheme;
    if (!gtkSetting.isEmpty() && installed.contains(gtkSetting))
        return gtkSetting;
    for (const char* common : {"Adwaita", "breeze", "Papirus", "elementary", "Tango", "gnome", "oxygen"})
        if (installed.contains(QLatin1String(common)))
            return QLatin1String(common);
    return qtTheme;
}

QStringList installedThemes()
{
    // A theme may lie in several search folders; its name is listed once, at its first place.
    QStringList themes;
    for (const QString& path : QIcon::themeSearchPaths()) {
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(folder.filePath(name + QStringLiteral("/index.theme"))) && !themes.contains(name))
                themes << name;
    }
    return themes;
}

QString gtkSetting()
{
    const QString user = settingIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                   + QStringLiteral("/gtk-3.0/settings.ini"));
    return user.isEmpty() ? settingIn(QStringLiteral("/etc/gtk-3.0/settings.ini")) : user;
}

void useDesktopTheme()
{
    // The static's initializer runs at the first call only, so a theme changed on the desktop
    // later is not picked up.
    static const bool done = [] {
        const QString theme = choose(QIcon::themeName(), gtkSetting(), installedThemes());
        if (theme != QIcon::themeName())
            QIcon::setThemeName(theme);
        return true;
    }();
    static_cast<void>(done);
}

}  // namespace icontheme
