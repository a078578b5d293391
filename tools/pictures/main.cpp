/*
 * Renders every catalogue picture and the icon to files and reports the outcome as an exit code.
 * The path runs from main() through write() or writeIcon() to render(), which calls the paint
 * function, and then to save(). A failed write does not stop the run; its false is carried up and
 * makes main() return 1.
 */
#include "catalogue.h"
#include "icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

// Writes the program's pictures at 1x and 2x into the first folder given (resources/pictures
// of the work tree), and its icon as "zimro.svg" and "zimro-<size>.png" into the second
// (resources/icons).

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
        // The call stands left of && so that it still runs after an earlier failure; the other way
        // round, one bad file would skip the rest.
        ok = save(image, folder, entry.name, scale) && ok;
        if (entry.withDisabled)
            ok = save(disabledLook(image), folder, entry.name + QStringLiteral("-disabled"), scale) && ok;
    }
    return ok;
}

bool writeIcon(const QDir& folder)
{
    bool ok = true;
    for (int size : iconSizes) {
        // The cast keeps the fraction: size 16 gives 0.0625, while integer division would give 0
        // below 256.
        const qreal scale = qreal(size) / iconCanvas;
        const QImage image = render(QSize(size, size), 1, [scale](QPainter& p) {
            p.scale(scale, scale);
            paintProgramIcon(p);
        });
        ok = save(image, folder, QStringLiteral("zimro-%1").arg(size), 1) && ok;
    }
    QSvgGenerator svg;
    svg.setFileName(folder.filePath(QStringLiteral("zimro.svg")));
    svg.setSize(QSize(iconCanvas, iconCanvas));
    svg.setViewBox(QRect(0, 0, iconCanvas, iconCanvas));
    svg.setTitle(QStringLiteral("ZIMRO"));
    svg.setDescription(QStringLiteral("Dateien in Serie umbenennen"));
    QPainter painter;
    // begin() opens the output file, so an unwritable path shows up here.
    if (!painter.begin(&svg)) {
        QTextStream(stderr) << "cannot write " << svg.fileName() << "\n";
        return false;
    }
    paintProgramIcon(painter);
    painter.end();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must precede QGuiApplication, which picks its platform when constructed. Offscreen needs no
    // display; a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: make-pictures <pictures folder> <icons folder>\n";
        return 2;
    }
    const QDir pictures(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    // Both folders are checked before anything is written, as saving does not create them.
    for (const QDir& folder : {pictures, icons}) {
        if (!folder.exists()) {
            QTextStream(stderr) << "no such folder: " << folder.path() << "\n";
            return 1;
        }
    }
    bool ok = true;
    for (const auto& list : {glyphPictures(), targetPictures()})
        for (const PictureEntry& entry : list)
            ok = write(entry, pictures) && ok;
    ok = writeIcon(icons) && ok;
    return ok ? 0 : 1;
}
