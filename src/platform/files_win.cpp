/*
 * Answers the files interface with the wide-character Win32 calls, turning paths into UTF-16 on
 * the way in and names back on the way out. listUntil drives the find handle and, around each
 * callback, publishes the current entry in a thread-local record; attributesOf looks there first
 * and asks the system only for other entries. Caller paths are tested for a NUL before conversion,
 * since the system would stop reading at it. Failures come back as error codes, for which
 * germanReason has the words.
 */
#include "platform/files.h"

#include "platform/listing.h"
#include "platform/paths.h"
#include "platform/systemcall.h"
#include "platform/widechar.h"

#include <QDir>

#include <windows.h>

#include <memory>

// The Windows file layer: the find functions, MoveFileExW without replacing, DeleteFileW,
// SetCurrentDirectoryW and the drive letters. Names travel as WTF-8 of their UTF-16 code units,
// so a name the system lists reaches the system again unchanged.

namespace files {

namespace {

using platform::holdsNul;
using platform::lastError;
using widechar::fromWide;
using widechar::toWide;

// Never yields Other: an entry without the directory bit counts as Regular, whatever else it is.
Kind kindOf(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Directory : Kind::Regular;
}

Attributes attributesFrom(DWORD bits)
{
    Attributes a;
    a.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    a.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
    a.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
    a.readOnly = (bits & FILE_ATTRIBUTE_READONLY) != 0;
    a.archive = (bits & FILE_ATTRIBUTE_ARCHIVE) != 0;
    return a;
}

// The entry being visited: its find data already holds the attributes, so attributesOf
// called from inside a visit needs no further system call.
struct Visiting
{
    // Null outside a visit. Both this pointer and the name refer to strings owned by the running
    // listUntil or its caller, so neither may be kept beyond the visit.
    const std::string* folder = nullptr;
    std::string_view name;
    DWORD attributes = 0;
};
// One per thread, so that a listing in one thread cannot answer for an entry visited in another.
thread_local Visiting visiting;

// Publishes an entry for the length of a scope and then puts back the previous one. A callback may
// thus list another folder and still find its own entry afterwards, and an exception from the
// callback leaves no stale pointers.
class Visit
{
public:
    Visit(const std::string& folder, std::string_view name, DWORD attributes) : saved_(visiting)
    {
        visiting = {&folder, name, attributes};
    }
    ~Visit() { visiting = saved_; }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

private:
    Visiting saved_;
};

// A find handle must be closed with FindClose; CloseHandle is not valid for it.
struct FindClose_
{
    void operator()(HANDLE h) const { FindClose(h); }
};

}  // namespace

std::error_code listUntil(const std::string& folder, const std::function<bool(std::string_view name, Kind kind)>& stop,
                          std::optional<FolderIdentity>* identity)
{
    if (holdsNul(folder))
        return std::make_error_code(std::errc::invalid_argument);
    // Looked up by path in a separate open just before the listing. A failure leaves nullopt and
    // does not stop the listing.
    if (identity)
        *identity = folderIdentity(folder);
    WIN32_FIND_DATAW data{};
    // FindExInfoBasic leaves out the short 8.3 names, which are not used here, and the large fetch
    // reads more entries per query.
    HANDLE raw = FindFirstFileExW(toWide(paths::withSeparator(folder) + "*").c_str(), FindExInfoBasic, &data,
                                  FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Not found means that nothing matched "*", as in the root of an empty drive, which has no "."
    // entry; that is an empty listing and no error.
    if (raw == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code{} : lastError();
    const std::unique_ptr<void, FindClose_> handle(raw);
    do {
        const wchar_t* n = data.cFileName;
        // continue in a do-while jumps to the condition, so the next entry is still fetched.
        if (n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0')))
            continue;
        const std::string name = fromWide(n);
        // Declared after name and so destroyed before it: the published view never outlives its
        // string.
        const Visit visit(folder, name, data.dwFileAttributes);
        if (stop(std::string_view(name), kindOf(data.dwFileAttributes)))
            return {};
    } while (FindNextFileW(handle.get(), &data));
    return GetLastError() == ERROR_NO_MORE_FILES ? std::error_code{} : lastError();
}

std::string homeFolder()
{
    wchar_t profile[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
    // The call returns 0 for a missing or empty variable and the needed size when the buffer is
    // too small. A length from 1 to MAX_PATH - 1 therefore means a complete value.
    return length > 0 && length < MAX_PATH ? paths::withSeparator(fromWide(profile)) : std::string("C:\\");
}

// Without a backslash, "C:" means the current folder of that drive and not its root.
std::string startFolder() { return "C:"; }

Attributes attributesOf(const std::string& folder, std::string_view name, Kind kind, bool)
{
    // Compared by content, so only the same spelling of folder and name uses the published bits.
    // The last parameter has no use here, as the read-only bit comes with the others at no extra
    // cost.
    if (visiting.folder && *visiting.folder == folder && visiting.name == name)
        return attributesFrom(visiting.attributes);
    const DWORD bits = holdsNul(name) ? INVALID_FILE_ATTRIBUTES
                                      : GetFileAttributesW(toWide(paths::withSeparator(folder) + std::string(name)).c_str());
    // The entry may have gone since it was listed; the kind then still tells whether it was a
    // folder.
    if (bits == INVALID_FILE_ATTRIBUTES)
        return attributesFrom(kind == Kind::Directory ? FILE_ATTRIBUTE_DIRECTORY : 0);
    return attributesFrom(bits);
}

bool isFolder(const std::string& path)
{
    if (holdsNul(path))
        return false;
    const DWORD bits = GetFileAttributesW(toWide(path).c_str());
    // The failure value has every bit set, the directory bit included, so it must be ruled out
    // first.
    return bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY);
}

std::error_code enterFolder(const std::string& folder)
{
    if (holdsNul(folder))
        return std::make_error_code(std::errc::invalid_argument);
    return SetCurrentDirectoryW(toWide(folder).c_str()) ? std::error_code{} : lastError();
}

std::string currentFolder()
{
    // With no buffer the call returns the size including the terminator, later the length without
    // it: 8 and then 7 for C:\Work. If the folder changes to a longer one in between, length >=
    // size and the result is empty.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring buffer(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, buffer.data());
    if (length == 0 || length >= size)
        return {};
    buffer.resize(length);
    return paths::withSeparator(fromWide(buffer.c_str()));
}

std::optional<FolderIdentity> folderIdentity(const std::string& path)
{
    if (holdsNul(path))
        return std::nullopt;
    // A folder opens only with backup semantics; no right beyond reading its attributes.
    HANDLE raw = CreateFileW(toWide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (raw == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::unique_ptr<void, decltype(&CloseHandle)> handle(raw, &CloseHandle);
    BY_HANDLE_FILE_INFORMATION info{};
    // Backup semantics open ordinary files too, so the directory bit decides.
    if (!GetFileInformationByHandle(handle.get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::error_code Mover::move(const std::string& from, const std::string& to)
{
    if (holdsNul(from) || holdsNul(to))
        return std::make_error_code(std::errc::invalid_argument);
    // No MOVEFILE_REPLACE_EXISTING: the system refuses an existing target itself.
    return MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), 0) ? std::error_code{} : lastError();
}

std::error_code deleteFile(const std::string& name)
{
    if (holdsNul(name))
        return std::make_error_code(std::errc::invalid_argument);
    // Windows refuses to delete a file marked read-only, and the refusal is returned as access
    // denied.
    return DeleteFileW(toWide(name).c_str()) ? std::error_code{} : lastError();
}

std::vector<Root> roots()
{
    std::vector<Root> list;
    const DWORD mask = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A, so a mask of binary 1100 lists C and D.
        if (!(mask & (1u << letter)))
            continue;
        std::string path = {static_cast<char>('A' + letter), ':', '\\'};
        const UINT type = GetDriveTypeW(toWide(path).c_str());
        // RootKind has the numbers of the DRIVE_ constants, with DRIVE_RAMDISK the highest, so the
        // cast is valid up to there.
        list.push_back({std::move(path), type <= DRIVE_RAMDISK ? static_cast<RootKind>(type) : RootKind::Unknown});
    }
    return list;
}

std::string pathBytes(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    return widechar::toWtf8(std::u16string(reinterpret_cast<const char16_t*>(native.utf16()),
                                           static_cast<std::size_t>(native.size())));
}

QString displayName(std::string_view bytes)
{
    const std::u16string units = widechar::fromWtf8(bytes);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

QString germanReason(const std::error_code& error)
{
    // Here system codes are Win32 numbers and generic ones errno numbers, and the same value means
    // different things in each. The EINVAL of the NUL checks is generic and is handled after the
    // switch.
    if (error.category() == std::system_category()) {
        switch (error.value()) {
        case ERROR_FILE_NOT_FOUND: return QStringLiteral("Datei nicht gefunden");
        case ERROR_PATH_NOT_FOUND: return QStringLiteral("Pfad nicht gefunden");
        case ERROR_ACCESS_DENIED: return QStringLiteral("Zugriff verweigert");
        case ERROR_SHARING_VIOLATION: return QStringLiteral("Die Datei wird von einem anderen Prozess verwendet");
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS: return QStringLiteral("Datei existiert bereits");
        case ERROR_INVALID_NAME: return QStringLiteral("Ungültiger Name");
        case ERROR_FILENAME_EXCED_RANGE: return QStringLiteral("Dateiname zu lang");
        case ERROR_WRITE_PROTECT: return QStringLiteral("Datenträger ist schreibgeschützt");
        case ERROR_NOT_READY: return QStringLiteral("Das Gerät ist nicht bereit");
        case ERROR_DISK_FULL: return QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger");
        case ERROR_NOT_SAME_DEVICE: return QStringLiteral("Verschieben auf ein anderes Laufwerk nicht möglich");
        case ERROR_DIR_NOT_EMPTY: return QStringLiteral("Verzeichnis nicht leer");
        case ERROR_DIRECTORY: return QStringLiteral("Ungültiger Verzeichnisname");
        default: break;
        }
    }
    if (error.category() == std::generic_category() && error.value() == EINVAL)
        return QStringLiteral("Ungültiges Argument");
    return QString::fromStdString(error.message());
}

}  // namespace files
