#include "forms/sound.h"

#include "platform/audio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

QByteArray loadWaveResource(const QString& name)
{
    const QDir folder(QStringLiteral(":/WAVE"));
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (QFileInfo(entry).completeBaseName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(folder.filePath(entry));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

} // namespace

QByteArray waveResource(const QString& name)
{
    // A cue is played on most clicks: each name is looked up once, found or not. The resources
    // are compiled in and never change while the program runs.
    static QHash<QString, QByteArray> known;
    const QString key = name.toUpper();
    auto found = known.constFind(key);
    if (found == known.constEnd())
        found = known.insert(key, loadWaveResource(name));
    return found.value();
}

void PlayWaveResource(const QString& name)
{
    const QByteArray image = waveResource(name);
    if (!image.isEmpty())
        audio::playWave(image);
}
