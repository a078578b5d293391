/*
 * Lists folders, describes their entries, tracks the current folder and deletes files through
 * POSIX calls. Names stay raw bytes throughout; only displayName decodes them. Listing gives each
 * entry a Kind, which attributesOf turns into attributes without a further system call unless the
 * mode is asked for. Paths from callers are checked for a NUL byte first, because a system call
 * would stop there and act on a shorter path. System failures come back as an error code or as an
 * empty, false or nullopt result.
 */
#include "platform/files.h"

#include "platform/listing.h"
#include "platform/paths.h"
#include "platform/systemcall.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

using platform::holdsNul;
using platform::lastError;

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Directory;
    return Kind::Other;
}

// Follows links; a dangling link or a loop is Other.
Kind kindByStat(int dirFd, const char* name)
{
    struct stat st {};
    if (fstatat(dirFd, name, &st, 0) != 0)
        return Kind::Other;
    return kindOfMode(st.st_mode);
}

Kind kindOfEntry(int dirFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return Kind::Regular;
    case DT_DIR:
        return Kind::Directory;
    case DT_LNK:
    // Some file systems leave the type unknown; without the stat their files and folders would all
    // count as Other.
    case DT_UNKNOWN:
        return kindByStat(dirFd, entry.d_name);
    default:
        return Kind::Other;
    }
}

}  // namespace

// Reaching the end and being stopped early both return an empty error, so a caller that needs the
// difference must note it inside stop. identity is written only when fstat succeeds.
std::error_code listUntil(const std::string& folder, const std::function<bool(std::string_view name, Kind kind)>& stop,
                          std::optional<FolderIdentity>* identity)
{
    if (holdsNul(folder))
        return std::make_error_code(std::errc::invalid_argument);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir)
        return lastError();
    // The descriptor belongs to dir and must not be closed separately. Taking the identity from it
    // describes the folder actually being read, even if the path is renamed meanwhile.
    const int fd = dirfd(dir.get());
    if (struct stat st {}; identity && fstat(fd, &st) == 0)
        *identity = FolderIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // The reset is needed on each round, since a stat of a dangling link or the callback may
        // have left a value behind.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry)
            return errno ? lastError() : std::error_code{};
        const char* n = entry->d_name;
        // Skips exactly "." and ".."; names such as ".a" or "..." go on to the callback.
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        // The view points into the directory stream's buffer, which the next readdir may
        // overwrite, so stop must copy a name it wants to keep.
        if (stop(std::string_view(n), kindOfEntry(fd, *entry)))
            return {};
    }
}

std::string homeFolder()
{
    // A relative HOME is passed over, as its meaning would change with every enterFolder.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return paths::withSeparator(home);
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return paths::withSeparator(user->pw_dir);
    return "/";
}

std::string startFolder() { return homeFolder(); }

Attributes attributesOf(const std::string& folder, std::string_view name, Kind kind, bool withMode)
{
    Attributes a;
    a.directory = kind == Kind::Directory;
    a.hidden = !name.empty() && name.front() == '.';
    a.system = kind == Kind::Other;
    a.archive = kind == Kind::Regular;
    if (withMode) {
        const std::string path = paths::withSeparator(folder) + std::string(name);
        struct stat st {};
        // Tests the owner's write bit, not whether this process may write: mode 0444 gives true,
        // 0644 false. If stat fails, readOnly stays false.
        a.readOnly = !holdsNul(path) && stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
    }
    return a;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return !holdsNul(path) && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::error_code enterFolder(const std::string& folder)
{
    if (holdsNul(folder))
        return std::make_error_code(std::errc::invalid_argument);
    // The current folder is shared by all threads, and relative names given to deleteFile resolve
    // against it.
    return chdir(folder.c_str()) == 0 ? std::error_code{} : lastError();
}

std::string currentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 bytes for
        // example, and getcwd is tried again.
        buffer.resize(buffer.size() * 2);
    }
    return paths::withSeparator(buffer.data());
}

std::optional<FolderIdentity> folderIdentity(const std::string& path)
{
    struct stat st {};
    if (holdsNul(path) || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

std::error_code deleteFile(const std::string& name)
{
    if (holdsNul(name))
        return std::make_error_code(std::errc::invalid_argument);
    // unlink removes a symbolic link itself, never its target.
    return unlink(name.c_str()) == 0 ? std::error_code{} : lastError();
}

std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString displayName(std::string_view bytes)
{
    // Not reversible when bytes were invalid, so the result must not be turned back into a path.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString germanReason(const std::error_code& error)
{
    // Only in these two categories are the values errno numbers; the same number elsewhere could
    // mean something else.
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        switch (error.value()) {
        case ENOENT: return QStringLiteral("Datei oder Verzeichnis nicht gefunden");
        case EACCES: return QStringLiteral("Zugriff verweigert");
        case EPERM: return QStringLiteral("Vorgang nicht zulässig");
        case ENOTDIR: return QStringLiteral("Ist kein Verzeichnis");
        case EEXIST: return QStringLiteral("Datei existiert bereits");
        case ENAMETOOLONG: return QStringLiteral("Dateiname zu lang");
        case ELOOP: return QStringLiteral("Zu viele Ebenen symbolischer Verknüpfungen");
        case EIO: return QStringLiteral("Ein-/Ausgabefehler");
        case ENOSPC: return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
        case EROFS: return QStringLiteral("Dateisystem ist nur lesbar");
        case EXDEV: return QStringLiteral("Ungültige Verknüpfung über Gerätegrenzen hinweg");
        case EBUSY: return QStringLiteral("Gerät oder Ressource belegt");
        case ENOTEMPTY: return QStringLiteral("Verzeichnis nicht leer");
        case EISDIR: return QStringLiteral("Ist ein Verzeichnis");
        case EINVAL: return QStringLiteral("Ungültiges Argument");
        default: break;
        }
    }
    return QString::fromLocal8Bit(error.message());
}

}  // namespace files
