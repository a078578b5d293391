/*
 * Turns a path into the name shown for it and a kind of root into a small icon. Names are decided
 * on the path's text with closing slashes removed, from the special folders down to the plain last
 * component. Icons are looked up in the desktop's theme first, and pictures painted here stand in
 * where the theme has none. Normal mode carries the closed form and Selected mode the open one,
 * where there are two.
 */
#include "platform/shell.h"

#include "platform/icontheme_linux.h"
#include "platform/roots_linux.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace shell {

namespace {

constexpr int iconSize = 16;

// Stops at one character, so "/" stays "/" and "/home/anna//" becomes "/home/anna"; an empty path
// stays empty.
std::string_view withoutSlash(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// A folder drawn by hand for desktops without an icon theme (and the offscreen platform).
QPixmap drawnFolder(bool open)
{
    QImage image(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x8a, 0x6d, 0x1e));
    painter.setBrush(QColor(0xe8, 0xc0, 0x4a));
    painter.drawRect(1, 3, 6, 2);
    painter.drawRect(1, 4, 14, 10);
    if (open) {
        painter.setBrush(QColor(0xf6, 0xdb, 0x7e));
        // The front's top edge at y 7 lies below the body's at y 4, so a strip of the darker back
        // still shows behind it.
        const QPointF front[] = {{1, 14}, {4, 7}, {15.5, 7}, {13, 14}};
        painter.drawPolygon(front, 4);
    }
    return QPixmap::fromImage(image);
}

QPixmap drawnDrive(files::RootKind kind)
{
    QImage image(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    if (kind == files::RootKind::Optical) {
        painter.setBrush(QColor(0xd0, 0xd0, 0xe0));
        painter.drawEllipse(1, 1, 14, 14);
        painter.drawEllipse(6, 6, 4, 4);
    } else {
        painter.setBrush(kind == files::RootKind::Remote ? QColor(0x7a, 0xa7, 0xd8) : QColor(0xb8, 0xb8, 0xb8));
        painter.drawRoundedRect(1, 5, 14, 7, 2, 2);
        painter.setBrush(QColor(0x30, 0xc0, 0x30));
        painter.drawRect(11, 8, 2, 1);
    }
    return QPixmap::fromImage(image);
}

// Both fallbacks are used only when the theme lacks the name; an icon from the theme comes back
// without a separate open form, which folderIcon() relies on to tell the two apart.
QIcon themed(const char* name, const QPixmap& fallback, const QPixmap& openFallback)
{
    icontheme::useDesktopTheme();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    if (icon.isNull()) {
        icon.addPixmap(fallback, QIcon::Normal);
        icon.addPixmap(openFallback, QIcon::Selected);
    }
    return icon;
}

}  // namespace

QString displayName(std::string_view path)
{
    const std::string_view bare = withoutSlash(path);
    // Comes before the test for "/", so a home folder that is "/" itself gets the home name.
    if (bare == withoutSlash(files::homeFolder()))
        return QStringLiteral("Persönlicher Ordner");
    if (bare == "/" || bare.empty())
        return QStringLiteral("Dateisystem");
    const std::size_t slash = bare.rfind('/');
    // Without a slash, rfind gives npos and npos + 1 wraps to 0: the whole text is the name and
    // the folder part is empty.
    const std::string_view name = bare.substr(slash + 1);
    // gvfs names its mounts for programs ("smb-share:server=nas,share=fotos"); a user knows them
    // by share and server, as GNOME Files shows them.
    if (bare.substr(0, slash + 1) == files::gvfsFolder())
        return files::gvfsShareName(name);
    // The qualifier matters: a bare displayName would call this function again without end.
    return files::displayName(name);
}

QIcon rootIcon(files::RootKind kind, bool home)
{
    if (home)
        return themed("user-home", drawnFolder(false), drawnFolder(true));
    const QPixmap drive = drawnDrive(kind);
    switch (kind) {
    case files::RootKind::Removable: return themed("drive-removable-media", drive, drive);
    case files::RootKind::Optical: return themed("drive-optical", drive, drive);
    case files::RootKind::Remote: return themed("folder-remote", drive, drive);
    // Fixed and Ram volumes both land here.
    default: return themed("drive-harddisk", drive, drive);
    }
}

QIcon folderIcon()
{
    const QIcon closed = themed("folder", drawnFolder(false), drawnFolder(true));
    const QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
    // A drawn icon has no theme name and already holds both forms.
    if (closed.name().isEmpty() || open.isNull())
        return closed;
    // A theme's icon takes no second picture for another mode: both go into an icon of their
    // own, at the single and the double pixel ratio.
    QIcon icon;
    // At ratio 2.0 the 16-pixel size asks for 32 device pixels, which keeps the icon sharp on a
    // dense screen.
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(closed.pixmap(QSize(iconSize, iconSize), ratio), QIcon::Normal);
        icon.addPixmap(open.pixmap(QSize(iconSize, iconSize), ratio), QIcon::Selected);
    }
    return icon;
}

}  // namespace shell
