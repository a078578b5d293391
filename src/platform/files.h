#pragma once

// The file system as the program needs it: folder enumeration that keeps every name's exact
// bytes, the attribute view, the current folder, moving without replacing, deleting, and the
// roots (the stand-ins for drive letters). Names are byte strings from listing to system call;
// only displayName() decodes them, for the screen.

#include "platform/namelist.h"

#ifndef _WIN32
#include "platform/mounttraits_linux.h"
#endif

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace files {

// What an entry is, with symbolic links resolved to what they point at.
enum class Kind : std::uint8_t { Regular, Directory, Other };

struct Attributes
{
    bool directory = false;  // a directory or a link to one
    bool hidden = false;     // the name begins with "."
    bool system = false;     // neither a file nor a folder: device, socket, FIFO, dangling link
    bool readOnly = false;   // the owner may not write it
    bool archive = false;    // a regular file (the archive bit of the original platform)
};

// Calls visit(name, kind) for every entry of folder except "." and "..", in directory order.
// The kind comes from the directory entry; stat is called only for links and unknown types.
// Returns the error of opening or reading the folder (an empty error code on success).
std::error_code forEachEntry(const std::string& folder,
                             const std::function<void(std::string_view name, Kind kind)>& visit);

// Like forEachEntry, but stops at the first entry for which match returns true; returns
// whether there was one (an unreadable folder has none).
bool findEntry(const std::string& folder, const std::function<bool(std::string_view name, Kind kind)>& match);

// The attribute view of one listed entry (readOnly needs a look at the entry's mode bits and
// is filled only when withMode is set, since it costs a stat).
Attributes attributesOf(const std::string& folder, std::string_view name, Kind kind, bool withMode = false);

// Whether path names an existing folder (or a link to one).
bool isFolder(const std::string& path);

// The process's current folder (currentFolder ends in "/"; empty if it cannot be read).
std::error_code enterFolder(const std::string& folder);
std::string currentFolder();

// A folder by its device and inode: a path may come to name another folder, this never does.
struct FolderIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
// The identity of the folder at path ("." for the current folder), or nullopt.
std::optional<FolderIdentity> folderIdentity(const std::string& path);

// Every entry of one folder except "." and "..", read in one pass, in directory order: one
// read can serve every part of the program that looks at the same folder.
struct FolderEntries
{
    std::string folder;  // as it was read
    std::optional<FolderIdentity> identity;  // of the folder read
    NameList names;
    std::vector<Kind> kinds;  // one per name
};
// counted, if given, hears the number of entries read so far after each one.
FolderEntries readFolder(const std::string& folder, std::error_code& error,
                         const std::function<void(std::size_t read)>& counted = {});

// Moves from to to, both relative to the current folder, never replacing an existing entry:
// renameat2(RENAME_NOREPLACE); where the file system refuses that flag, link + unlink; where
// it refuses links too (exFAT, many network and phone file systems), the new name is reserved
// with an empty file made with O_EXCL and the file renamed over it. Never check-then-rename:
// each fallback checks, right before its irreversible step, that the name still stands for
// the file it made or moves and otherwise leaves that name alone. On a network share the
// check asks the server; a mount whose no-replace is a check before a rename (gvfs) or whose
// rename deletes a taken name (libsmbclient) goes straight to the reservation, and so does one
// whose node numbers follow paths (sshfs), where a link's old name cannot be told from another
// file. A move onto the name the file already has succeeds and changes nothing; on a file
// system that ignores case, a name differing only in case renames the file to that spelling.
// A Mover serves one batch: once a device refused a route, the rest of the batch goes there
// straight to the next one. It holds no file open between moves.
class Mover
{
public:
    std::error_code move(const std::string& from, const std::string& to);

#ifndef _WIN32
private:
    // The first route still worth trying on a device, after what it refused.
    struct Refusal
    {
        std::uint64_t device = 0;
        int firstRoute = 0;
    };
    int firstRouteOn(std::uint64_t device) const;
    void remember(std::uint64_t device, int firstRoute);
    // What the file system of the source's folder can be trusted with, asked once per folder.
    const MountTraits& traitsOf(const std::string& from);
    bool sameEntry(const std::string& from, const std::string& to, const MountTraits& traits);
    std::error_code moveByRoutes(const char* source, const char* target, const MountTraits& traits);

    std::vector<Refusal> refused_;
    std::string folder_;
    MountTraits traits_;
    bool traitsKnown_ = false;
    std::optional<bool> ignoresCase_;  // learned once for folder_ where node numbers follow paths
#endif
};

// A single move, outside any batch.
inline std::error_code moveWithoutReplacing(const std::string& from, const std::string& to)
{
    return Mover().move(from, to);
}

// Deletes a file (not a folder), relative to the current folder.
std::error_code deleteFile(const std::string& name);

// The stand-ins for drive letters and their drive types (the numbers are the original
// platform's drive types).
enum class RootKind { Unknown = 0, NoRoot = 1, Removable = 2, Fixed = 3, Remote = 4, Optical = 5, Ram = 6 };

struct Root
{
    std::string path;  // absolute, ending in "/"
    RootKind kind = RootKind::Unknown;
};

// The user's home folder, ending in the separator.
std::string homeFolder();

// The folder the program shows at start: "C:" on Windows, the home folder elsewhere.
std::string startFolder();

// The home folder first, then "/", then every mounted volume under /media, /run/media and /mnt
// and every network share the desktop or the user mounted (platform/roots_linux.h), each once.
std::vector<Root> roots();

// A path given as Qt text (a folder Qt reports) in the byte form of this layer: the local 8-bit
// encoding here, WTF-8 on Windows.
std::string pathBytes(const QString& path);

// A name or path as the screen shows it: decoded as UTF-8, invalid bytes replaced.
QString displayName(std::string_view bytes);

// The system's reason for an error, in German where we know the words.
QString germanReason(const std::error_code& error);

// The input/output error of the file list and the folder operations.
class IoError : public std::runtime_error
{
public:
    IoError(const QString& message, std::error_code code)
        : std::runtime_error(message.toStdString()), code_(code) {}
    std::error_code code() const { return code_; }

private:
    std::error_code code_;
};

}  // namespace files
