#pragma once

// How far the answers of the file system a folder lies on can be trusted while moving without
// replacing: whether its no-replace rename is really one step at the server or the kernel,
// whether its inode numbers name files (rather than paths), and whether its attributes must be
// asked of the server rather than taken from a cache. For the move routes' own use.

#include <string>
#include <string_view>

namespace files {

struct MountTraits
{
    bool trustsNoReplace = true;  // renameat2's RENAME_NOREPLACE is one atomic step where it is taken
    bool stableIdentity = true;   // an inode number names one file, under every name it has
    bool remote = false;          // attributes are the server's: asked with AT_STATX_FORCE_SYNC
    bool cachesUntilOpened = false;  // the FUSE daemon answers from its own cache until a file is opened
};

// The traits of a file-system type as /proc/self/mountinfo names it ("ext4", "fuse.sshfs").
MountTraits traitsOfType(std::string_view fsType);

// The traits of a share that gvfs shows in its FUSE folder, by the scheme that begins the
// share's folder name there ("sftp" for "sftp:host=nas,user=anna", "smb-share", "ftp"…).
MountTraits traitsOfGvfsShare(std::string_view scheme);

// The whole text of a small system file (a mount table, a flag under /sys); empty where it
// cannot be read.
std::string readWhole(const char* path);

// A field of a mount table as the kernel writes it (blanks, tabs, newlines and backslashes as
// \ooo), as it is.
std::string unescapeMountField(std::string_view field);

struct MountEntry
{
    std::string type;   // "ext4", "fuse.sshfs"; empty where none was found
    std::string point;  // where it is mounted
};

// The mount with the device numbers major:minor in a table in the form of
// /proc/self/mountinfo (the last such mount).
MountEntry mountIn(std::string_view mountinfo, unsigned major, unsigned minor);

// The scheme of the gvfs share that path (absolute) lies in, under gvfs's FUSE folder point:
// "sftp" for point + "/sftp:host=nas,user=anna/fotos"; empty where it lies in none.
std::string gvfsSchemeOf(std::string_view path, std::string_view point);

// The traits of the file system that holds folder ("." for the current one). Local file systems
// are known from statfs alone; the mount table is read only for FUSE and network ones.
MountTraits traitsOfFolder(const std::string& folder);

}  // namespace files
