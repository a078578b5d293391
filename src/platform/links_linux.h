#pragma once

// Following a symbolic link to a file the program writes, with the care of the kernel's
// fs.protected_symlinks: a link that another user may have planted in a folder others may
// write is not followed, so that nobody can steer this user's writes into a file of their
// choosing. A link of the user's own or of root's is followed wherever it lies. The rule holds
// for every link on the way, a link that stands for a folder of the path as much as the last.

#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>

namespace links {

// Whether anyone but user and root may add names to the folder whose status is folder: it is
// writable by its group or by everyone, or it belongs to another user.
bool othersMayWrite(const struct stat& folder, uid_t user);

// Whether user follows the link whose status is link, found in the folder whose status is
// folder: a link of the user's own or of root's, or one in a folder nobody else may write.
bool mayFollow(const struct stat& link, const struct stat& folder, uid_t user);

// The file that a read or write of path reaches for this process's user, as a path without
// links: each link met on the way, in a folder component or at the end, of the path or of a
// link's text, is followed only where mayFollow allows. A missing file gives its path, and a
// dangling link the missing file it names, so that a write creates it and the link stays.
// Errors: a link that may not be followed (permission_denied), a chain too long
// (too_many_symbolic_link_levels), an unreadable link or folder.
struct Target
{
    std::string path;
    std::error_code error;
};
Target resolve(const std::string& path);

}  // namespace links
