#include "platform/placesaccess.h"

#include <QDir>
#include <QFileInfo>

#include <direct.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

// Paths go to the system as UTF-16.

namespace places {

namespace {

std::wstring native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// A file of the probe's name, made only to see whether the folder takes new files.
HANDLE createProbe(const std::wstring& folder, int attempt)
{
    const std::wstring name = folder + L"\\.zimro-probe-" + std::to_wstring(::GetCurrentProcessId()) + L'-' +
                              std::to_wstring(::GetTickCount64()) + L'-' + std::to_wstring(attempt);
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace

// For a folder the access check sees only that it exists, never its access rights (a folder
// in Program Files passes it), so a folder counts as writable only where a file can really be
// made in it; the system deletes the probe when its handle closes.
bool mayMakeFilesIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    const std::wstring path = native(folder);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HANDLE probe = createProbe(path, attempt);
        if (probe != INVALID_HANDLE_VALUE) {
            ::CloseHandle(probe);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    // Two names taken in a row: someone else made files there, so new files can be made.
    return true;
}

// For a file the read-only attribute is what the access check sees, and what matters.
bool mayChange(const QString& file) { return ::_waccess(native(file).c_str(), 2) == 0; }

bool makeFolder(const QString& path) { return ::_wmkdir(native(path).c_str()) == 0 || errno == EEXIST; }

// The settings' place beside the executable is the file itself.
std::optional<QString> settingsFileBeside(const QString& folder, const QString& fileName) { return folder + fileName; }

}  // namespace places
