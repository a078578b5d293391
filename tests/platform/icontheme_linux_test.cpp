/*
 * The first test checks the choice of a theme name on plain values, without touching the disk. The
 * SmallTheme tests write a theme of their own, point Qt at it and recognise each icon by the
 * colour of one pixel. Switching to an empty search folder then brings out the drawn icons. Qt's
 * search paths and theme name belong to the whole process, so the fixture saves them before each
 * test and restores them afterwards.
 */
#include "platform/icontheme_linux.h"
#include "platform/shell.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include <cstdlib>

namespace {

// Qt's name wins unless it is empty or hicolor, even when it is not installed ("Gone" in the last
// row). Next comes GTK's name, but only if installed, then a common theme: Adwaita beats Tango
// although Tango is listed first. A folder called "default" does not count, so hicolor remains.
TEST(IconThemeRules, QtsOwnChoiceTheGtkSettingOrACommonInstalledTheme)
{
    const struct { const char* qt; const char* gtk; QStringList installed; const char* chosen; } cases[] = {
        {"breeze", "Adwaita", {"breeze", "Adwaita", "hicolor"}, "breeze"},   // KDE: Qt knows
        {"hicolor", "Papirus", {"Papirus", "Adwaita", "hicolor"}, "Papirus"}, // Xfce, LXDE: GTK's
        {"hicolor", "", {"Tango", "Adwaita", "hicolor"}, "Adwaita"},         // nothing set
        {"hicolor", "Gone", {"Tango", "hicolor"}, "Tango"},                  // set, not installed
        {"", "", {"elementary"}, "elementary"},
        {"hicolor", "", {"hicolor", "default"}, "hicolor"},                  // nothing better
        {"Gone", "", {"hicolor"}, "Gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(icontheme::choose(QString::fromLatin1(c.qt), QString::fromLatin1(c.gtk), c.installed),
                  QString::fromLatin1(c.chosen));
    }
}

// A small icon theme of one-coloured icons on disk, so that a test can tell which icon it got.
class SmallTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        // An icon folder is searched only if Directories names it. Fixed size 16 matches the 16
        // pixels colourOf asks for, so no scaling blurs the colours.
        tree.file("themes/Klein/index.theme",
                  "[Icon Theme]\nName=Klein\nDirectories=16x16/places,16x16/devices\n\n"
                  "[16x16/places]\nSize=16\nContext=Places\nType=Fixed\n\n"
                  "[16x16/devices]\nSize=16\nContext=Devices\nType=Fixed\n");
        icon("places/folder", Qt::red);
        icon("places/folder-open", Qt::blue);
        icon("places/user-home", Qt::green);
        icon("devices/drive-harddisk", Qt::magenta);
        icon("devices/drive-removable-media", Qt::cyan);
        tree.folder("empty");
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
    }

    // The name carries its folder: "places/folder" creates 16x16/places and saves folder.png in
    // it.
    void icon(const std::string& name, Qt::GlobalColor color) const
    {
        tree.folder("themes/Klein/16x16/" + name.substr(0, name.find('/')));
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(tree.path("themes/Klein/16x16/" + name + ".png"))));
    }

    // hicolor is the standard fallback theme, so naming it stands for a desktop with no theme of
    // its own.
    void useTheme(bool installed) const
    {
        QIcon::setThemeSearchPaths({QString::fromStdString(tree.path(installed ? "themes" : "empty"))});
        QIcon::setThemeName(installed ? QStringLiteral("Klein") : QStringLiteral("hicolor"));
    }

    // Pixel (8, 8) lies in the middle of the 16 by 16 icon, clear of any outline at the edges.
    static QColor colourOf(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
    {
        return icon.pixmap(16, mode).toImage().pixelColor(8, 8);
    }

    TempTree tree;
    QStringList savedPaths;
    QString savedTheme;
};

TEST_F(SmallTheme, IsFoundOnTheSearchPathAndNamedByGtk)
{
    useTheme(true);
    EXPECT_EQ(icontheme::installedThemes(), QStringList{"Klein"});
    // The gtk-theme-name line is a decoy that must not be taken for the icon theme, and the spaces
    // around the second equals sign must be trimmed.
    tree.file("config/gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita\ngtk-icon-theme-name = Klein\n");
    // If the variable was unset, it comes back empty, which the XDG rules treat the same way.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(tree.path("config")));
    EXPECT_EQ(icontheme::gtkSetting(), QStringLiteral("Klein"));
    qputenv("XDG_CONFIG_HOME", saved);
    useTheme(false);
    EXPECT_TRUE(icontheme::installedThemes().isEmpty());
}

TEST_F(SmallTheme, GivesTheRootsAndFoldersTheirIconsAndTheDrawnOnesWithoutIt)
{
    useTheme(true);
    // For the same kind, Fixed, the flag decides between user-home (green) and drive-harddisk
    // (magenta).
    EXPECT_EQ(colourOf(shell::rootIcon(files::RootKind::Fixed, true)), QColor(Qt::green));
    EXPECT_EQ(colourOf(shell::rootIcon(files::RootKind::Fixed, false)), QColor(Qt::magenta));
    EXPECT_EQ(colourOf(shell::rootIcon(files::RootKind::Removable, false)), QColor(Qt::cyan));
    EXPECT_EQ(colourOf(shell::folderIcon()), QColor(Qt::red));
    // Exact blue means folder-open itself serves the Selected mode, not a tinted copy of the red
    // folder.
    EXPECT_EQ(colourOf(shell::folderIcon(), QIcon::Selected), QColor(Qt::blue)) << "the open folder";

    useTheme(false);
    // None of the drawn colours occurs in the theme, so an icon kept from the calls above would
    // fail here. The home root shares the drawn folder, while the plain fixed root is grey.
    const QColor drawnFolder(0xe8, 0xc0, 0x4a);
    EXPECT_EQ(colourOf(shell::rootIcon(files::RootKind::Fixed, true)), drawnFolder);
    EXPECT_EQ(colourOf(shell::folderIcon()), drawnFolder);
    EXPECT_NE(colourOf(shell::folderIcon(), QIcon::Selected), drawnFolder) << "the drawn open folder";
    EXPECT_EQ(colourOf(shell::rootIcon(files::RootKind::Fixed, false)), QColor(0xb8, 0xb8, 0xb8));
}

}  // namespace
