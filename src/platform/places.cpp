#include "platform/places.h"

#include "platform/placesaccess.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace places {

namespace {

// The data folder of an installed copy, as the install layout puts it beside bin/.
QString dataFolder(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + QLatin1String(zimro::dataFolderFromExecutable)) + QLatin1Char('/');
}

// The profile writer replaces the file through a new one beside it, so the folder must take
// new files, and it leaves alone a file this user may not change.
bool mayReplace(const QString& file)
{
    return mayMakeFilesIn(QFileInfo(file).path()) && (!QFileInfo::exists(file) || mayChange(file));
}

// Beside the executable only where this user may replace the file that the settings' place
// leads to, and nobody else may steer the writes elsewhere.
bool mayKeepBeside(const QString& folder, const QString& fileName)
{
    const std::optional<QString> file = settingsFileBeside(folder, fileName);
    return file && mayReplace(*file);
}

}  // namespace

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
        if (!makeFolder(level))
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
