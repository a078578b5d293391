/*
 * Finds the program's pictures in Qt's resources and hands them out as pixmaps or icons. A pixmap
 * is decoded at once, for one pixel ratio. An icon only gathers file names in its engine, which
 * reads each when it is wanted, so building one decodes nothing.
 */
#include "widgets/pictures.h"

#include "widgets/pictureicon.h"

#include <QFile>
#include <QGuiApplication>

#include <memory>

namespace {

QString picturePath(const QString& name, bool twice)
{
    return QStringLiteral(":/pictures/") + name + (twice ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

void addBothSizes(PictureIconEngine& icon, const QString& name, QIcon::Mode mode)
{
    // Both are added so that a window moved to a denser screen stays crisp.
    icon.addPicture(picturePath(name, false), mode);
    icon.addPicture(picturePath(name, true), mode);
}

}  // namespace

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    // Without an @2x file the plain one is used at ratio 1, so on a screen at ratio 2 a plain
    // 24-pixel picture still lays out as 24.
    const bool twice = devicePixelRatio > 1.0 && QFile::exists(picturePath(name, true));
    QPixmap pixmap = QPixmap::fromImage(readPng(picturePath(name, twice)));
    pixmap.setDevicePixelRatio(twice ? 2.0 : 1.0);
    return pixmap;
}

QPixmap picture(const QString& name)
{
    // qGuiApp is null while no application object exists; the ratio is then taken as 1.
    return picture(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QIcon buttonIcon(const QString& what)
{
    auto icon = std::make_unique<PictureIconEngine>();
    const QString name = QStringLiteral("glyph-") + what;
    addBothSizes(*icon, name, QIcon::Normal);
    const QString disabled = name + QStringLiteral("-disabled");
    if (QFile::exists(picturePath(disabled, false)))
        addBothSizes(*icon, disabled, QIcon::Disabled);
    return QIcon(icon.release());  // the icon owns its engine
}

QIcon programIcon()
{
    auto icon = std::make_unique<PictureIconEngine>();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/zimro-%1.png").arg(size);
        if (QFile::exists(file))
            icon->addPicture(file, QIcon::Normal);
    }
    return QIcon(icon.release());  // the icon owns its engine
}
