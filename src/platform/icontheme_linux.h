#pragma once

// Which icon theme the program's icons come from. Qt knows the desktop's theme on GNOME and KDE
// and falls back to the bare "hicolor" theme elsewhere (Xfce, LXDE, i3, a VNC desktop), which
// holds no folder or drive icons. There the theme that GTK is set to is taken, else a common
// one that is installed. Knows no widget.

#include <QString>
#include <QStringList>

namespace icontheme {

// The theme to use: Qt's own choice when it found a real one, else the GTK setting, else the
// first installed of a few common themes, else Qt's choice after all. installed: the names
// of the theme folders on the search path.
QString choose(const QString& qtTheme, const QString& gtkSetting, const QStringList& installed);

// The theme folders (those holding an index.theme) on Qt's icon theme search path.
QStringList installedThemes();

// gtk-icon-theme-name of the user's GTK 3 settings, else of the system's; empty when unset.
QString gtkSetting();

// Makes the chosen theme Qt's theme; done once, at the first call.
void useDesktopTheme();

}  // namespace icontheme
