#include "widgets/pictures.h"

#include <QFile>
#include <QGuiApplication>

namespace {

QString picturePath(const QString& name, bool twice)
{
    return QStringLiteral(":/pictures/") + name + (twice ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

void addBothSizes(QIcon& icon, const QString& name, QIcon::Mode mode)
{
    // QIcon looks for the @2x file only for the ratio the application has when the icon is
    // made; both are added so that a window moved to a denser screen stays crisp.
    icon.addFile(picturePath(name, false), {}, mode);
    icon.addFile(picturePath(name, true), {}, mode);
}

}  // namespace

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    const bool twice = devicePixelRatio > 1.0 && QFile::exists(picturePath(name, true));
    QPixmap pixmap(picturePath(name, twice));
    // Qt reads the ratio from an "@2x" name; set it anyway so that the size never depends on it.
    pixmap.setDevicePixelRatio(twice ? 2.0 : 1.0);
    return pixmap;
}

QPixmap picture(const QString& name)
{
    return picture(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QIcon buttonIcon(const QString& what)
{
    QIcon icon;
    const QString name = QStringLiteral("glyph-") + what;
    addBothSizes(icon, name, QIcon::Normal);
    const QString disabled = name + QStringLiteral("-disabled");
    if (QFile::exists(picturePath(disabled, false)))
        addBothSizes(icon, disabled, QIcon::Disabled);
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/zimro-%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
