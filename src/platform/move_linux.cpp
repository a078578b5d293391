// Moving a file to a new name without ever replacing what stands there, on every kind of file
// system and network share: the three routes from the safest to the last resort, each checking
// what it made or moves right before its irreversible step, on a share with the server.

#include "platform/files.h"

#include "platform/fd_linux.h"
#include "platform/mounttraits_linux.h"
#include "platform/move_linux.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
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

// What a name stands for now, not followed if it is a link: on a network share the server's
// answer, not a cache's. An sshfs daemon answers from its own cache until the file is opened,
// and opening it makes it ask the server.
bool look(const char* name, const MountTraits& traits, struct stat& out)
{
    if (traits.cachesUntilOpened) {
        platform::Fd refresh(::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    }
    if (!traits.remote)
        return ::lstat(name, &out) == 0;
    struct statx now {};
    if (::statx(AT_FDCWD, name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &now) != 0)
        return false;
    out = {};
    out.st_dev = makedev(now.stx_dev_major, now.stx_dev_minor);
    out.st_ino = now.stx_ino;
    out.st_mode = now.stx_mode;
    out.st_nlink = now.stx_nlink;
    out.st_size = static_cast<off_t>(now.stx_size);
    out.st_ctim = {now.stx_ctime.tv_sec, now.stx_ctime.tv_nsec};
    return true;
}

// Whether name stands for the file seen (device and inode), not followed if it is a link.
bool names(const char* name, const struct stat& seen, const MountTraits& traits)
{
    struct stat now {};
    return look(name, traits, now) && sameFile(now, seen);
}

// Whether name still is the reservation as it was made: the same file, empty and unchanged.
// Where node numbers follow paths, the emptiness and the change time say it.
bool stillReservation(const char* name, const struct stat& made, const MountTraits& traits)
{
    struct stat now {};
    return look(name, traits, now) && sameFile(now, made) && S_ISREG(now.st_mode) && now.st_size == 0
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
// and the move counts as done: what was moved stands under the new name. Only where inode
// numbers name files: elsewhere the old name could never be told from another file.
std::error_code moveByLink(const char* from, const char* to, const MountTraits& traits)
{
    if (calls->link(from, to) != 0)
        return lastError();
    struct stat linked {};
    if (!look(to, traits, linked))
        return lastError();  // the new name went again at once; the file keeps the old one
    if (!names(from, linked, traits))
        return {};
    if (::unlink(from) == 0)
        return {};
    const std::error_code error = lastError();
    if (error == std::errc::no_such_file_or_directory)
        return {};  // the old name went meanwhile; the file stands under the new one
    // Undone while both names still stand for the file, so that it keeps its old name only.
    if (names(to, linked, traits) && names(from, linked, traits))
        ::unlink(to);
    return error;
}

// The new name is taken first by an empty file of our own: O_EXCL fails on a name that is
// taken (on a file system that ignores case, in any case; at an SMB or SFTP server, by the
// server itself). Whoever replaced that file or wrote into it meanwhile has taken the name:
// the move fails as on a taken name and nothing is replaced. The reservation is known by its
// descriptor and closed before the check: a FUSE file system keeps a file that is open when
// renamed over under a hidden name until it is closed, which costs an exFAT card some 30 %
// more per move, and the close's round trip to the file system would lie between the check
// and the rename. A failed rename removes the reservation while it is still the one made, and
// never where it failed as on a taken name.
std::error_code moveByReservation(const char* from, const char* to, const MountTraits& traits)
{
    struct stat made {};
    {
        platform::Fd reservation(calls->reserve(to));
        if (!reservation.valid() || ::fstat(reservation.get(), &made) != 0)
            return lastError();
    }
    if (!stillReservation(to, made, traits))
        return std::make_error_code(std::errc::file_exists);
    if (calls->rename(from, to) == 0)
        return {};
    // A rename over the reservation that finds the name taken found another file there: the
    // reservation went already (libsmbclient deletes the name it meets and renames again), and
    // what stands there now may look like it to the second where a share gives no finer times.
    const std::error_code error = lastError();
    if (error != std::errc::file_exists && stillReservation(to, made, traits))
        ::unlink(to);
    return error;
}

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The same folder part, and last parts that differ in the case of ASCII letters only.
bool differOnlyInCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || paths::folderOf(a) != paths::folderOf(b))
        return false;
    return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldedAscii(x) == foldedAscii(y); });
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

const MountTraits& Mover::traitsOf(const std::string& from)
{
    std::string folder = paths::folderOf(from);
    if (!traitsKnown_ || folder != folder_) {
        folder_ = std::move(folder);
        traits_ = traitsOfFolder(folder_);
        traitsKnown_ = true;
        ignoresCase_.reset();
    }
    return traits_;
}

// Whether to, differing from from only in case, finds the entry from is: the same file where
// inode numbers name files; where they follow paths, a file system that ignores case finds a
// name its folder holds under no such spelling. The folder is read once per batch.
bool Mover::sameEntry(const std::string& from, const std::string& to, const MountTraits& traits)
{
    struct stat a {}, b {};
    if (!look(from.c_str(), traits, a) || !look(to.c_str(), traits, b))
        return false;
    if (traits.stableIdentity)
        return sameFile(a, b);
    if (!ignoresCase_) {
        const std::string_view wanted = paths::lastName(to);
        ignoresCase_ = !findEntry(paths::folderOf(to), [wanted](std::string_view name, Kind) { return name == wanted; });
    }
    return *ignoresCase_;
}

std::error_code Mover::move(const std::string& from, const std::string& to)
{
    // A name holding a NUL byte would reach the system cut short and act on another entry.
    if (holdsNul(from) || holdsNul(to))
        return std::make_error_code(std::errc::invalid_argument);
    // A move onto the name the file already has changes nothing and succeeds.
    if (from == to) {
        struct stat st {};
        return ::lstat(from.c_str(), &st) == 0 ? std::error_code{} : lastError();
    }
    const MountTraits& traits = traitsOf(from);
    const std::error_code moved = moveByRoutes(from.c_str(), to.c_str(), traits);
    // On a file system that ignores case, a new spelling of the same name is a real rename,
    // one that can replace nothing but the file itself.
    if (moved == std::errc::file_exists && differOnlyInCase(from, to) && sameEntry(from, to, traits))
        return calls->rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : lastError();
    return moved;
}

// The routes from the first this file system is trusted with and the device has not refused.
// A no-replace that a mount only pretends to make (a check before the rename) is not tried
// there, and links are not where inode numbers cannot tell the old name's file.
std::error_code Mover::moveByRoutes(const char* source, const char* target, const MountTraits& traits)
{
    int first = traits.trustsNoReplace ? NoReplaceFlag : traits.stableIdentity ? LinkAndUnlink : Reservation;
    // The source's device is asked only once some device has refused something.
    std::optional<std::uint64_t> device;
    if (!refused_.empty()) {
        device = deviceOf(source);
        if (!device)
            return lastError();
        first = std::max(first, firstRouteOn(*device));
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
    if (first <= LinkAndUnlink && traits.stableIdentity) {
        const std::error_code linked = moveByLink(source, target, traits);
        if (!linked || !refusesLinks(linked.value()))
            return linked;
        learn(Reservation);
    }
    return moveByReservation(source, target, traits);
}

void setMoveCallsForTesting(const MoveCalls* replacement) { calls = replacement ? replacement : &systemCalls; }

}  // namespace files
