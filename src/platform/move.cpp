// Moving a file to a new name without ever replacing what stands there, on every kind of file
// system: the three ways from the safest to the last resort.

#include "files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace files {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

int systemRenameNoReplace(const char* from, const char* to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#endif
}

int systemLink(const char* from, const char* to) { return ::link(from, to); }
int systemRename(const char* from, const char* to) { return ::rename(from, to); }

constexpr MoveCalls systemCalls{systemRenameNoReplace, systemLink, systemRename};
const MoveCalls* calls = &systemCalls;

// The errors of a file system that does not offer the call at all.
bool refusesFlag(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool refusesLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

// link cannot replace an existing name either; the old name goes only once the new one stands.
std::error_code moveByLink(const char* from, const char* to)
{
    if (calls->link(from, to) != 0)
        return lastError();
    if (::unlink(from) != 0) {
        const std::error_code error = lastError();
        ::unlink(to);
        return error;
    }
    return {};
}

// The new name is taken first by an empty file of our own: O_EXCL fails on a name that is
// taken (on a file system that ignores case, in any case), and no other mover can take it
// meanwhile. Then the file is renamed over it. A failed rename removes the reservation, but
// only while it is still the empty file made here.
std::error_code moveByReservation(const char* from, const char* to)
{
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return lastError();
    struct stat reserved {};
    const bool known = ::fstat(fd, &reserved) == 0;
    ::close(fd);
    if (calls->rename(from, to) == 0)
        return {};
    const std::error_code error = lastError();
    struct stat now {};
    if (known && ::lstat(to, &now) == 0 && now.st_dev == reserved.st_dev && now.st_ino == reserved.st_ino
        && S_ISREG(now.st_mode) && now.st_size == 0)
        ::unlink(to);
    return error;
}

bool holdsNul(const std::string& name) { return name.find('\0') != std::string::npos; }

}  // namespace

std::error_code moveWithoutReplacing(const std::string& from, const std::string& to)
{
    // A name holding a NUL byte would reach the system cut short and act on another entry.
    if (holdsNul(from) || holdsNul(to))
        return std::make_error_code(std::errc::invalid_argument);
    if (calls->renameNoReplace(from.c_str(), to.c_str()) == 0)
        return {};
    if (!refusesFlag(errno))
        return lastError();
    const std::error_code linked = moveByLink(from.c_str(), to.c_str());
    if (!linked || !refusesLinks(linked.value()))
        return linked;
    return moveByReservation(from.c_str(), to.c_str());
}

void setMoveCallsForTesting(const MoveCalls* replacement) { calls = replacement ? replacement : &systemCalls; }

}  // namespace files
