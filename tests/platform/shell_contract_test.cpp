// What the desktop shows for a path on every system, built for each and run natively and under
// Wine: a folder by its last name, with or without the separator at its end, decoded for the
// screen; small icons for the roots, and the folder's with its open form for the selected entry.
// The names of the home folder, the file system and the shares are each system's own (the folder
// tree's tests show them on Linux); icontheme_linux_test shows where the Linux icons come from.

#include "platform/shell.h"

#include "platform/paths.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

namespace {

constexpr int small = 16;

// Whether the icon gives a small picture in that mode with something drawn in it.
bool drawn(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = icon.pixmap(small, mode).toImage();
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST(ShellContract, AFolderIsShownByItsLastName)
{
    const TempTree tree;
    tree.folder("Urlaub 2024");
    tree.folder("Gr\xC3\xB6\xC3\x9F" "e");
    const std::string separator(1, paths::separator);
    const struct
    {
        std::string path;
        const char* name;
    } cases[] = {
        {tree.path("Urlaub 2024"), "Urlaub 2024"},
        {tree.path("Urlaub 2024") + separator, "Urlaub 2024"},
        {tree.path("Gr\xC3\xB6\xC3\x9F" "e"), "Größe"},
        {tree.path("fehlt"), "fehlt"},
        {tree.path("fehlt") + separator, "fehlt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::displayName(c.path), QString::fromUtf8(c.name)) << c.path;
}

TEST(ShellContract, EveryRootHasASmallIcon)
{
    using K = files::RootKind;
    for (const K kind : {K::Unknown, K::Removable, K::Fixed, K::Remote, K::Optical, K::Ram})
        EXPECT_TRUE(drawn(shell::rootIcon(kind, false))) << int(kind);
    EXPECT_TRUE(drawn(shell::rootIcon(K::Fixed, true))) << "the home folder's root";
}

TEST(ShellContract, TheFolderIconHoldsItsOpenFormForTheSelectedEntry)
{
    const QIcon folder = shell::folderIcon();
    ASSERT_TRUE(drawn(folder));
    ASSERT_TRUE(drawn(folder, QIcon::Selected));
    EXPECT_FALSE(folder.availableSizes(QIcon::Selected).isEmpty()) << "the selected form is the icon's own, not Qt's tint";
    EXPECT_NE(folder.pixmap(small, QIcon::Normal).toImage(), folder.pixmap(small, QIcon::Selected).toImage());
}

}  // namespace
