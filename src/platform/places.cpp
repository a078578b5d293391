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
// Windows knows no search permission, only the write check; it takes the path as UTF-16.
bool mayWrite(const QString& path, int)
{
    return ::_waccess(QDir::toNativeSeparators(path).toStdWString().c_str(), 2) == 0;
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
