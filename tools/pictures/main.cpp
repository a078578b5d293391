#include "catalogue.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// Writes the program's pictures at 1x and 2x into the folder given as the only argument
// (resources/pictures of the work tree).

namespace {

bool save(const QImage& image, const QDir& folder, const QString& name, int scale)
{
    const QString file = folder.filePath(name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
    if (image.save(file, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << file << "\n";
    return false;
}

bool write(const PictureEntry& entry, const QDir& folder)
{
    bool ok = true;
    for (int scale : {1, 2}) {
        const QImage image = render(entry.size, scale, entry.paint);
        ok = save(image, folder, entry.name, scale) && ok;
        if (entry.withDisabled)
            ok = save(disabledLook(image), folder, entry.name + QStringLiteral("-disabled"), scale) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make-pictures <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        QTextStream(stderr) << "no such folder: " << folder.path() << "\n";
        return 1;
    }
    bool ok = true;
    for (const auto& list : {glyphPictures(), targetPictures()})
        for (const PictureEntry& entry : list)
            ok = write(entry, folder) && ok;
    return ok ? 0 : 1;
}
