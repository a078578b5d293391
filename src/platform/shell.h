#pragma once

// What the desktop shows for a path: its display name and small icons. Knows no widget.

#include "platform/files.h"

#include <QIcon>
#include <QString>

#include <string>
#include <string_view>

namespace shell {

// The name the desktop shows for a root or folder path (ending in "/" or not): the home
// folder is "Persönlicher Ordner", the file system root "Dateisystem", a share that gvfs
// mounted its share and server ("fotos auf nas"), anything else its last component, decoded
// for the screen.
QString displayName(std::string_view path);

// A small icon for a root of the given kind (home: the home folder). The icon's Selected mode
// holds the open form, so a view shows it for the selected entry.
QIcon rootIcon(files::RootKind kind, bool home);

// The small folder icon, closed in Normal mode and open in Selected mode.
QIcon folderIcon();

}  // namespace shell
