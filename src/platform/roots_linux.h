#pragma once

// Where the roots of the folder tree come from on Linux, as rules on given text: the mount
// table, the home folder and gvfs's folder of the desktop's mounts. roots() reads them from the
// system and hands them here; a test hands its own. Knows no widget.

#include "platform/files.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace files {

struct RootSources
{
    std::string_view mounts;               // the mount table, in the form of /proc/self/mounts
    std::string home;                      // the home folder, ending in "/"
    std::string gvfsFolder;                // where gvfs shows the desktop's mounts, ending in "/"
    std::vector<std::string> gvfsEntries;  // the names in that folder, one per mount
};

// The home folder, "/", then in the mount table's order the volumes under /media, /run/media
// and /mnt and the FUSE and network mounts below the home folder, then one root per gvfs entry;
// each path once. gvfs's own mount is no root: its entries are.
std::vector<Root> rootsFrom(const RootSources& sources);

// The volumes of a mount table in the form of /proc/self/mounts (those under /media,
// /run/media and /mnt, a later mount on the same folder replacing an earlier one), and the
// kind of one volume by its device and file-system type.
std::vector<Root> mountedVolumes(std::string_view mountsText);
RootKind kindOfVolume(const std::string& device, std::string_view fsType);

// The folder where gvfs shows the desktop's mounts (GNOME Files, gio mount), ending in "/":
// $XDG_RUNTIME_DIR/gvfs/, or ~/.gvfs/ where no runtime folder is set, as gvfs chooses it.
std::string gvfsFolder();

// The kind of the volume a gvfs entry ("smb-share:server=nas,share=fotos") stands for, by its
// scheme: phones and cameras removable, an audio CD optical, an archive fixed, the rest (smb,
// sftp, ftp, dav, nfs, afp…) remote.
RootKind gvfsKind(std::string_view entry);

// The name a user knows a gvfs entry by, with gvfs's %XX escapes decoded: "fotos auf nas" for
// a share or volume on a server, "anna auf nas" for a user's login there (sftp, ftp, dav), else
// the server, else the entry as it stands.
QString gvfsShareName(std::string_view entry);

}  // namespace files
