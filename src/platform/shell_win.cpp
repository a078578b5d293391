#include "platform/shell.h"

#include "platform/widechar.h"

#include <QImage>
#include <QPixmap>

#include <string>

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

// The folder icon by attributes alone. Where the open one comes out as the closed one (Wine
// takes no open icon by attributes), it is the open icon of a real folder: the system's own.
QPixmap folderPixmap(bool open)
{
    needCom();
    const UINT flags = SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES;
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags | SHGFI_ICON | (open ? SHGFI_OPENICON : 0)))
        return {};
    SHFILEINFOW closed{};
    wchar_t system[MAX_PATH];
    SHFILEINFOW real{};
    if (open && SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &closed, sizeof closed, flags | SHGFI_SYSICONINDEX)
        && closed.iIcon == info.iIcon && GetWindowsDirectoryW(system, MAX_PATH)
        && SHGetFileInfoW(system, 0, &real, sizeof real, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_OPENICON)) {
        DestroyIcon(info.hIcon);
        return pixmapOf(real.hIcon);
    }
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

// The shell's icon of a drive root of the kind's drive type (the kinds keep the system's
// numbers), the first drive's ("C:\") where the machine has none of that type.
QPixmap drivePixmap(files::RootKind kind)
{
    needCom();
    std::wstring root = L"C:\\";
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        const std::wstring candidate{static_cast<wchar_t>(L'A' + letter), L':', L'\\'};
        if ((drives & (1u << letter)) && GetDriveTypeW(candidate.c_str()) == static_cast<UINT>(kind)) {
            root = candidate;
            break;
        }
    }
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(root.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON))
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
    QPixmap drive = stockPixmap(id);
    // Wine's stock icons have no picture.
    if (drive.isNull())
        drive = drivePixmap(kind);
    return iconOf(drive, drive);
}

QIcon folderIcon() { return iconOf(folderPixmap(false), folderPixmap(true)); }

}  // namespace shell
