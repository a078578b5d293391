// The settings component on every system: the file's name, its numbers, the window placement
// read and stored, a file of garbage and a write that fails.

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <sstream>

namespace {

// Line ends are CRLF and the keys stand in the order in which they are written, since the tests
// compare whole files.
const std::string newFile = "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=675\r\n"
                            "[Ton]\r\nAnAus=0\r\n";

TEST(SettingsRules, FileName)
{
    const struct
    {
        QString name, expected;
    } cases[] = {
        {"ZIMRO.INI", "/opt/zimro/ZIMRO.INI"},
        {"", "/opt/zimro/Default.INI"},
        {"/etc/zimro.ini", "/etc/zimro.ini"},
        {"conf/zimro.ini", "conf/zimro.ini"},
        {"C:zimro.ini", "/opt/zimro/C:zimro.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::settingsFilePath(c.name, "/opt/zimro/"), c.expected) << c.name.toStdString();

    QWidget owner;
    TDFINI component(&owner, "ZIMRO");
    const QString folder = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(component.INIFileName(), folder + "Default.INI");
    component.setINIFileName("ZIMRO.INI");
    EXPECT_EQ(component.INIFileName(), folder + "ZIMRO.INI");
}

TEST(SettingsRules, Integer)
{
    const struct
    {
        std::optional<std::string> text;
        int expected;
    } cases[] = {
        {"45", 45},           {"-12", -12},         {"+7", 7},           {"0x10", 16},         {"0XfF", 255},
        {"0x7fffffff", 2147483647}, {"-2147483648", -2147483648}, {"2147483648", -1}, {"0x80000000", -1},
        {"0x", -1},           {"0x-1", -1},         {"+-1", -1},         {"x", -1},            {"12a", -1},
        {"1.5", -1},          {"", -1},             {std::nullopt, -1},  {"010", 10},          {"+", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::settingsInteger(c.text, -1), c.expected) << c.text.value_or("(missing)");
}

TEST_F(SettingsTest, FirstRunGivesTheDesignAndWritesTheTwoSections)
{
    zimro.ReadINI();
    EXPECT_EQ(zimro.Caption(), "ZIMRO");
    EXPECT_EQ(outer(), QRect(4, 45, 675, 306));
    EXPECT_TRUE(ton.isChecked());
    EXPECT_FALSE(tree.exists("ZIMRO.INI")) << "reading creates no file";

    zimro.WriteINI();
    EXPECT_EQ(tree.read("ZIMRO.INI"), newFile);
}

TEST_F(SettingsTest, StoredValuesAreAppliedUnlessTheFrameWouldBeOffEveryScreen)
{
    // The expected fallbacks are worked out from the primary screen alone; a second screen could
    // make an "off-screen" position visible.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Position and size are judged apart: at 90000, -5000 the window returns to 4, 45 yet keeps
    // the stored 300 x 200. One visible row is enough: bottom() is the screen's last row, so that
    // Top is kept, while bottom() + 1 falls back. A side longer than the screen is cut to it and
    // starts at the screen's edge, leaving the other axis alone.
    const struct
    {
        std::string stored;
        QRect placement;
        bool soundOn;
    } cases[] = {
        {"[WinPos]\nZIMRO_Left=0x10\n[Ton]\nAnAus=1\n", {16, 45, 675, 306}, false},
        {"[WinPos]\nZIMRO_Top=-5000\nZIMRO_Left=90000\nZIMRO_Height=200\nZIMRO_Width=300\n[Ton]\nAnAus=7\n",
         {4, 45, 300, 200}, true},
        {"[WinPos]\nZIMRO_Top=-100\nZIMRO_Left=-200\nZIMRO_Height=400\nZIMRO_Width=500\n", {-200, -100, 500, 400}, true},
        {"[WinPos]\nZIMRO_Top=" + std::to_string(screen.bottom() + 1) + "\nZIMRO_Left=0\n", {4, 45, 675, 306}, true},
        {"[WinPos]\nZIMRO_Top=" + std::to_string(screen.bottom()) + "\nZIMRO_Left=0\n", {0, screen.bottom(), 675, 306}, true},
        {"[WinPos]\nZIMRO_Top=20\nZIMRO_Left=30\nZIMRO_Height=" + std::to_string(screen.height() + 1)
             + "\nZIMRO_Width=" + std::to_string(screen.width() + 500) + "\n",
         screen, true},
        {"[WinPos]\nZIMRO_Width=" + std::to_string(screen.width() + 1) + "\n",
         {screen.x(), 45, screen.width(), 306}, true},
        {"[Ton]\nAnAus=x\n", {4, 45, 675, 306}, true},
        {"[Ton]\nAnAus=0\n", {4, 45, 675, 306}, true},
    };
    for (const auto& c : cases) {
        tree.file("ZIMRO.INI", c.stored);
        // The window and the switch serve all cases, so they go back to the design before each
        // read. Without the reset of the data, the 1 from the first case would survive the second,
        // whose AnAus=7 is ignored, and the check for 0 would fail.
        window.move(4, 45);
        window.resize(675 - 8, 306 - 27);
        ton.setChecked(true);
        ton.setData(0);
        zimro.ReadINI();
        EXPECT_EQ(outer(), c.placement) << c.stored;
        EXPECT_EQ(ton.isChecked(), c.soundOn) << c.stored;
        EXPECT_EQ(ton.data().toInt(), c.soundOn ? 0 : 1) << c.stored;
    }
}

// Taken at start, since part of the frame shows; stored at the end as the designed position,
// since the title bar lies above every screen.
TEST_F(SettingsTest, APositionWithTheTitleBarOffEveryScreenIsNotStored)
{
    tree.file("ZIMRO.INI", "[WinPos]\r\nZIMRO_Top=-100\r\nZIMRO_Left=-200\r\nZIMRO_Height=400\r\nZIMRO_Width=500\r\n");
    zimro.ReadINI();
    EXPECT_EQ(outer(), QRect(-200, -100, 500, 400));
    zimro.WriteINI();
    // Only the position goes back to the design. The size stays at the 500 x 400 that was read,
    // and the missing [Ton] section is added at the end.
    EXPECT_EQ(tree.read("ZIMRO.INI"),
              "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=400\r\nZIMRO_Width=500\r\n[Ton]\r\nAnAus=0\r\n");
}

// The fitting to a smaller screen is used, not stored: what the window still has of it is
// written as it was read, so that a larger screen shows the size read again; what the user
// changed since is the window's own.
TEST_F(SettingsTest, ASizeFittedToTheScreenIsUsedButNotStored)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string tall = std::to_string(screen.height() + 100);
    const struct
    {
        const char* what;
        std::string stored;
        QRect fitted;
        std::function<void(QWidget&)> user;
        std::string written;  // top, left, height, width
    } cases[] = {
        {"too wide, left as fitted", "ZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=90000",
         {screen.x(), 45, screen.width(), 306}, {}, "45,4,306,90000"},
        {"too high, left as fitted", "ZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=" + tall + "\r\nZIMRO_Width=675",
         {4, screen.y(), 675, screen.height()}, {}, "45,4," + tall + ",675"},
        {"made narrower", "ZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=90000",
         {screen.x(), 45, screen.width(), 306}, [](QWidget& w) { w.resize(500 - 8, w.height()); }, "45,4,306,500"},
        {"moved", "ZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=90000",
         {screen.x(), 45, screen.width(), 306}, [](QWidget& w) { w.move(100, 60); }, "60,100,306,90000"},
        {"made lower, as wide as fitted", "ZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=90000",
         {screen.x(), 45, screen.width(), 306}, [](QWidget& w) { w.resize(w.width(), 200 - 27); }, "45,4,200,90000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree.file("ZIMRO.INI", "[WinPos]\r\n" + c.stored + "\r\n");
        window.move(4, 45);
        zimro.ReadINI();
        EXPECT_EQ(outer(), c.fitted);
        if (c.user)
            c.user(window);
        zimro.WriteINI();
        std::string expected = "[WinPos]\r\nZIMRO_Top=%\r\nZIMRO_Left=%\r\nZIMRO_Height=%\r\nZIMRO_Width=%\r\n[Ton]\r\nAnAus=0\r\n";
        std::istringstream values(c.written);
        for (std::string value; std::getline(values, value, ',');)
            expected.replace(expected.find('%'), 1, value);
        EXPECT_EQ(tree.read("ZIMRO.INI"), expected);
    }
    // Read again on the same screen, the size written is fitted again.
    tree.file("ZIMRO.INI", "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=90000\r\n");
    zimro.ReadINI();
    zimro.WriteINI();
    zimro.ReadINI();
    EXPECT_EQ(outer(), QRect(screen.x(), 45, screen.width(), 306));
}

// Whatever form the system's profile functions give the file (Linux's keep it byte for byte,
// settings_linux_test), the values go into the sections and keys already there, matched
// without regard to case, and everything else stays, once.
TEST_F(SettingsTest, ExistingFileKeepsEverythingButTheValues)
{
    tree.file("ZIMRO.INI", existingFile);
    zimro.ReadINI();
    window.move(10, 20);
    window.resize(675 - 8, 306 - 27);
    zimro.WriteINI();
    const struct
    {
        const char* section;
        const char* key;
        int value;
    } values[] = {
        {"WinPos", "ZIMRO_Top", 20},    {"WinPos", "ZIMRO_Left", 10}, {"WinPos", "ZIMRO_Height", 306},
        {"WinPos", "ZIMRO_Width", 675}, {"WinPos", "Unbekannt", 3},   {"Ton", "AnAus", 1},
    };
    for (const auto& v : values)
        EXPECT_EQ(zimro.INIReadInteger(v.section, v.key, -1), v.value) << v.key;
    const QString written = QString::fromStdString(tree.read("ZIMRO.INI")).toLower();
    for (const char* part : {"; zimro", "[andere]", "schluessel", "\"wert\"", "winpos", "zimro_top", "zimro_left",
                             "zimro_height", "zimro_width", "unbekannt", "[ton]", "anaus"})
        EXPECT_EQ(written.count(QString::fromLatin1(part)), 1) << part << " in " << written.toStdString();
}

// The window is shown only after the read, so its real frame (the offscreen platform's) is not
// known yet, and differs from the designed one, as a real window manager's does.
TEST_F(SettingsTest, PlacementReadIsWrittenBackUnchanged)
{
    const std::string stored = "[WinPos]\r\nZIMRO_Top=300\r\nZIMRO_Left=-20\r\nZIMRO_Height=400\r\nZIMRO_Width=500\r\n"
                               "[Ton]\r\nAnAus=1\r\n";
    tree.file("ZIMRO.INI", stored);
    zimro.ReadINI();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(settings::windowFrame(window, frame), frame);
    // Left maximised at the end, the window hidden as before its destruction (the offscreen
    // platform keeps neither a full-screen nor a minimised window's place; the real-window test
    // under a window manager covers those).
    window.setWindowState(Qt::WindowMaximized);
    QTest::qWait(20);
    ASSERT_NE(window.pos(), QPoint(-20, 300));
    window.hide();
    zimro.WriteINI();
    EXPECT_EQ(window.windowState() & Qt::WindowMaximized, 0);
    EXPECT_EQ(tree.read("ZIMRO.INI"), stored);
}

TEST(SettingsRules, WindowFrameIsTheRealOneOnceKnown)
{
    QWidget window;
    const QMargins designed(4, 23, 4, 4);
    EXPECT_EQ(settings::windowFrame(window, designed), designed);
    window.show();
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (outer == inner)
        GTEST_SKIP() << "this window system reports no frame";
    EXPECT_EQ(inner.marginsAdded(settings::windowFrame(window, designed)), outer);
}

TEST_F(SettingsTest, SaveWinPosChoosesTheKeys)
{
    zimro.setSaveWinPos(TDFINI::swpPosition);
    // No read came before, so the action's data is an empty QVariant, whose toInt() is 0; hence
    // AnAus=0.
    zimro.WriteINI();
    EXPECT_EQ(tree.read("ZIMRO.INI"), "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\n[Ton]\r\nAnAus=0\r\n");

    // 1 and 2 differ from the design, so a position taken from the file in spite of swpNone would
    // show.
    tree.file("ZIMRO.INI", "[WinPos]\nZIMRO_Top=1\nZIMRO_Left=2\n");
    zimro.setSaveWinPos(TDFINI::swpNone);
    zimro.ReadINI();
    EXPECT_EQ(outer(), QRect(4, 45, 675, 306));
}

TEST_F(SettingsTest, GarbageFileGivesTheDefaults)
{
    // 37 is odd, so i * 37 runs through all 256 byte values in each block of 256. The 4096 bytes
    // thus hold zeros, line breaks and brackets, and are the same on every run.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37) & 0xff);
    // The long cases are a number of ten million digits, far beyond int, and a section header that
    // is never closed. The last case has no line break, so its keys never start a line.
    const std::string cases[] = {
        binary,
        "[WinPos]\nZIMRO_Top=" + std::string(10 * 1024 * 1024, '9') + "\n",
        std::string(10 * 1024 * 1024, '['),
        "[WinPos]ZIMRO_Top=7[Ton]AnAus=1",
    };
    for (const std::string& garbage : cases) {
        tree.file("ZIMRO.INI", garbage);
        zimro.ReadINI();
        EXPECT_EQ(outer(), QRect(4, 45, 675, 306)) << garbage.substr(0, 40);
        EXPECT_TRUE(ton.isChecked());
    }
}

// A folder in the file's place: the first value stops the write with the message, and the
// folder stays as it was.
TEST_F(SettingsTest, AFolderInTheFilesPlaceStopsTheWriteWithTheMessage)
{
    tree.file("ZIMRO.INI/darin", "x");
    zimro.ReadINI();
    EXPECT_EQ(outer(), QRect(4, 45, 675, 306));
    try {
        zimro.WriteINI();
        FAIL() << "the write reported success";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Kann nicht nach " + file + " schreiben");
    }
    EXPECT_FALSE(writtenSound) << "the values after the failed one are not written";
    EXPECT_EQ(tree.read("ZIMRO.INI/darin"), "x");
}

}  // namespace
