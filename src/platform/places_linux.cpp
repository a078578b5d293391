#include "platform/placesaccess.h"

#include "platform/links_linux.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace places {

bool mayMakeFilesIn(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool mayChange(const QString& file) { return ::access(QFile::encodeName(file).constData(), W_OK) == 0; }

bool makeFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST;
}

// Where nobody else may put a file or a link in the settings' place (where another user could
// steer the writes into a file of this user's): the file that place leads to.
std::optional<QString> settingsFileBeside(const QString& folder, const QString& fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || links::othersMayWrite(st, ::geteuid()))
        return std::nullopt;
    const links::Target target = links::resolve(QFile::encodeName(folder + fileName).toStdString());
    if (target.error)
        return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(target.path));
}

}  // namespace places
