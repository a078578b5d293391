#pragma once

// The system calls of a move as a test hands them to files::setMoveCallsForTesting: the real
// ones, and the refusals of a file system that offers neither renameat2's no-replace flag nor
// links. Header only, for the move tests on local disks and on network shares.

#include "platform/move_linux.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

inline int refuseFlag(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}
inline int refuseLink(const char*, const char*)
{
    errno = EPERM;
    return -1;
}
inline int realNoReplace(const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); }
inline int realLink(const char* from, const char* to) { return ::link(from, to); }
inline int realReserve(const char* name) { return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); }
inline int realRename(const char* from, const char* to) { return std::rename(from, to); }
