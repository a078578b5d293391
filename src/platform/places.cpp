#include "platform/places.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <windows.h>

#include <string>
#else
#include "platform/links_linux.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The data folder of an installed copy, as the install layout puts it beside bin/.
QString dataFolder(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + QLatin1String(zimro::dataFolderFromExecutable)) + QLatin1Char('/');
}

#ifdef _WIN32
// A file of the probe's name, made only to see whether the folder takes new files.
HANDLE createProbe(const std::wstring& folder, int attempt)
{
    const std::wstring name = folder + L"\\.zimro-probe-" + std::to_wstring(::GetCurrentProcessId()) + L'-' +
                              std::to_wstring(::GetTickCount64()) + L'-' + std::to_wstring(attempt);
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// For a folder the access check sees only that it exists, never its access rights (a folder
// in Program Files passes it), so a folder counts as writable only where a file can really be
// made in it; the system deletes the probe when its handle closes. For a file the read-only
// attribute is what the check sees, and what matters. The path goes to the system as UTF-16.
bool mayWrite(const QString& path, int)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (!QFileInfo(path).isDir())
        return ::_waccess(native.c_str(), 2) == 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HANDLE probe = createProbe(native, attempt);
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

bool makeFolder(const QString& path) { return ::_wmkdir(QDir::toNativeSeparators(path).toStdWString().c_str()) == 0; }
#else
bool mayWrite(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

bool makeFolder(const QString& path) { return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0; }
#endif

// The profile writer replaces the file through a new one beside it, so the folder must be
// writable, and it leaves alone a file this user may not change.
bool mayReplace(const QString& file)
{
    return mayWrite(QFileInfo(file).path(), W_OK | X_OK) && (!QFileInfo::exists(file) || mayWrite(file, W_OK));
}

#ifdef _WIN32
bool mayKeepBeside(const QString& folder, const QString& fileName) { return mayReplace(folder + fileName); }
#else
// Beside the executable only where nobody else may put a file or a link in the settings'
// place (where another user could steer the writes into a file of this user's), and only
// where this user may replace the file that place leads to.
bool mayKeepBeside(const QString& folder, const QString& fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || links::othersMayWrite(st, ::geteuid()))
        return false;
    const links::Target target = links::resolve(QFile::encodeName(folder + fileName).toStdString());
    return !target.error && mayReplace(QFile::decodeName(QByteArray::fromStdString(target.path)));
}
#endif

}  // namespace

namespace places {

SettingsPlaces settingsPlaces(const QString& fileName, const QString& executableFolder, const QString& userFolder)
{
    // An installed copy is shared by every user of the machine, root included: its settings
    // are each user's own even where this user could write beside it.
    const bool installed = QFileInfo(dataFolder(executableFolder)).isDir();
    if (!installed && mayKeepBeside(executableFolder, fileName))
        return {executableFolder + fileName, {}};
    return {userFolder + fileName, executableFolder + fileName};
}

QString userSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/');
}

bool makeUserFolder(const QString& folder)
{
    QString level;
    QStringList parts = QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A drive ("C:") is where the walk starts, not a folder to make.
    if (!parts.isEmpty() && parts.front().endsWith(QLatin1Char(':')))
        level = parts.takeFirst();
    for (const QString& part : parts) {
        level += QLatin1Char('/') + part;
        if (!makeFolder(level) && errno != EEXIST)
            return false;
    }
    return QFileInfo(level).isDir();
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString helpFile(const QString& fileName, const QString& executableFolder)
{
    const QString beside = executableFolder + fileName;
    const QString installed = dataFolder(executableFolder) + fileName;
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

}  // namespace places
