#include "platform/shell.h"

#include "platform/widechar.h"

#include <QImage>
#include <QPixmap>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

// The shell's own display names and small icons (SHGetFileInfoW, SHGetStockIconInfo).

namespace shell {

namespace {

using widechar::toWide;

// The shell's functions want COM on the calling thread; the windows platform starts it, the
// offscreen one does not. Once per thread, left running until the thread ends.
void needCom()
{
    thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
}

// Takes the icon's picture and gives the handle back to the system.
QPixmap pixmapOf(HICON icon)
{
    if (!icon)
        return {};
    const QPixmap pixmap = QPixmap::fromImage(QImage::fromHICON(icon));
    DestroyIcon(icon);
    return pixmap;
}

QPixmap folderPixmap(bool open)
{
    needCom();
    SHFILEINFOW info{};
    const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0);
    if (!SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags))
        return {};
    return pixmapOf(info.hIcon);
}

QPixmap stockPixmap(SHSTOCKICONID id)
{
    needCom();
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof info;
    if (FAILED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info)))
        return {};
    return pixmapOf(info.hIcon);
}

QIcon iconOf(const QPixmap& normal, const QPixmap& selected)
{
    QIcon icon;
    if (!normal.isNull())
        icon.addPixmap(normal, QIcon::Normal);
    if (!selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    return icon;
}

}  // namespace

QString displayName(std::string_view path)
{
    needCom();
    SHFILEINFOW info{};
    if (SHGetFileInfoW(toWide(path).c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0])
        return QString::fromWCharArray(info.szDisplayName);
    std::string_view bare = path;
    while (bare.size() > 1 && (bare.back() == '\\' || bare.back() == '/'))
        bare.remove_suffix(1);
    return files::displayName(bare.substr(bare.find_last_of("\\/") + 1));
}

QIcon rootIcon(files::RootKind kind, bool)
{
    SHSTOCKICONID id = SIID_DRIVEFIXED;
    switch (kind) {
    case files::RootKind::Removable: id = SIID_DRIVEREMOVE; break;
    case files::RootKind::Optical: id = SIID_DRIVECD; break;
    case files::RootKind::Remote: id = SIID_DRIVENET; break;
    case files::RootKind::Ram: id = SIID_DRIVERAM; break;
    default: break;
    }
    const QPixmap drive = stockPixmap(id);
    return iconOf(drive, drive);
}

QIcon folderIcon() { return iconOf(folderPixmap(false), folderPixmap(true)); }

}  // namespace shell
