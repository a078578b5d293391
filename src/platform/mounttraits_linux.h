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

// The file-system type of the mount with the device numbers major:minor in a table in the form
// of /proc/self/mountinfo (the last such mount), or empty.
std::string mountTypeIn(std::string_view mountinfo, unsigned major, unsigned minor);

// The traits of the file system that holds folder ("." for the current one). Local file systems
// are known from statfs alone; the mount table is read only for FUSE and network ones.
MountTraits traitsOfFolder(const std::string& folder);

}  // namespace files
