// Moving a file to a new name without ever replacing what stands there, on every kind of file
// system: the three routes from the safest to the last resort, each checking the identity of
// what it made or moves right before its irreversible step.

#include "platform/files.h"

#include "platform/fd_linux.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace files {
namespace {

using platform::holdsNul;
using platform::lastError;

int systemRenameNoReplace(const char* from, const char* to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#endif
}

int systemLink(const char* from, const char* to) { return ::link(from, to); }
int systemReserve(const char* name) { return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); }
int systemRename(const char* from, const char* to) { return ::rename(from, to); }

constexpr MoveCalls systemCalls{systemRenameNoReplace, systemLink, systemReserve, systemRename};
const MoveCalls* calls = &systemCalls;

// The routes in the order they are tried; a device's memory names the first still worth it.
enum Route { NoReplaceFlag = 0, LinkAndUnlink = 1, Reservation = 2 };

// The errors of a file system that does not offer the call at all.
bool refusesFlag(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool refusesLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether name stands for the file seen (device and inode), not followed if it is a link.
bool names(const char* name, const struct stat& seen)
{
    struct stat now {};
    return ::lstat(name, &now) == 0 && sameFile(now, seen);
}

// Whether name still is the reservation as it was made: the same file, empty and unchanged.
bool stillReservation(const char* name, const struct stat& made)
{
    struct stat now {};
    return ::lstat(name, &now) == 0 && sameFile(now, made) && S_ISREG(now.st_mode) && now.st_size == 0
           && now.st_ctim.tv_sec == made.st_ctim.tv_sec && now.st_ctim.tv_nsec == made.st_ctim.tv_nsec;
}

std::optional<std::uint64_t> deviceOf(const char* name)
{
    struct stat st {};
    if (::lstat(name, &st) != 0)
        return std::nullopt;
    return std::uint64_t(st.st_dev);
}

// link cannot replace an existing name either. After it both names stand for the file; the
// old one goes only while it still does. A file that took the old name meanwhile keeps it,
// and the move counts as done: what was moved stands under the new name.
std::error_code moveByLink(const char* from, const char* to)
{
    if (calls->link(from, to) != 0)
        return lastError();
    struct stat linked {};
    if (::lstat(to, &linked) != 0)
        return lastError();  // the new name went again at once; the file keeps the old one
    if (!names(from, linked))
        return {};
    if (::unlink(from) == 0)
        return {};
    const std::error_code error = lastError();
    if (error == std::errc::no_such_file_or_directory)
        return {};  // the old name went meanwhile; the file stands under the new one
    // Undone while both names still stand for the file, so that it keeps its old name only.
    if (names(to, linked) && names(from, linked))
        ::unlink(to);
    return error;
}

// The new name is taken first by an empty file of our own: O_EXCL fails on a name that is
// taken (on a file system that ignores case, in any case). Whoever replaced that file or wrote
// into it meanwhile has taken the name: the move fails as on a taken name and nothing is
// replaced. The reservation is known by its descriptor and closed before the check: a FUSE
// file system keeps a file that is open when renamed over under a hidden name until it is
// closed, which costs an exFAT card some 30 % more per move, and the close's round trip to
// the file system would lie between the check and the rename. A failed rename removes the
// reservation while it is still the one made.
std::error_code moveByReservation(const char* from, const char* to)
{
    struct stat made {};
    {
        platform::Fd reservation(calls->reserve(to));
        if (!reservation.valid() || ::fstat(reservation.get(), &made) != 0)
            return lastError();
    }
    if (!stillReservation(to, made))
        return std::make_error_code(std::errc::file_exists);
    if (calls->rename(from, to) == 0)
        return {};
    const std::error_code error = lastError();
    if (stillReservation(to, made))
        ::unlink(to);
    return error;
}

}  // namespace

int Mover::firstRouteOn(std::uint64_t device) const
{
    const auto known = std::find_if(refused_.begin(), refused_.end(), [device](const Refusal& r) { return r.device == device; });
    return known == refused_.end() ? NoReplaceFlag : known->firstRoute;
}

void Mover::remember(std::uint64_t device, int firstRoute)
{
    const auto known = std::find_if(refused_.begin(), refused_.end(), [device](const Refusal& r) { return r.device == device; });
    if (known == refused_.end())
        refused_.push_back({device, firstRoute});
    else
        known->firstRoute = std::max(known->firstRoute, firstRoute);
}

std::error_code Mover::move(const std::string& from, const std::string& to)
{
    // A name holding a NUL byte would reach the system cut short and act on another entry.
    if (holdsNul(from) || holdsNul(to))
        return std::make_error_code(std::errc::invalid_argument);
    const char* source = from.c_str();
    const char* target = to.c_str();
    // The source's device is asked only once some device has refused something.
    std::optional<std::uint64_t> device;
    int first = NoReplaceFlag;
    if (!refused_.empty()) {
        device = deviceOf(source);
        if (!device)
            return lastError();
        first = firstRouteOn(*device);
    }
    const auto learn = [&](Route next) {
        if (!device)
            device = deviceOf(source);
        if (device)
            remember(*device, next);
    };
    if (first <= NoReplaceFlag) {
        if (calls->renameNoReplace(source, target) == 0)
            return {};
        if (!refusesFlag(errno))
            return lastError();
        learn(LinkAndUnlink);
    }
    if (first <= LinkAndUnlink) {
        const std::error_code linked = moveByLink(source, target);
        if (!linked || !refusesLinks(linked.value()))
            return linked;
        learn(Reservation);
    }
    return moveByReservation(source, target);
}

void setMoveCallsForTesting(const MoveCalls* replacement) { calls = replacement ? replacement : &systemCalls; }

}  // namespace files
