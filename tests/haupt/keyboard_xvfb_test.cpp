// The whole road at the keyboard alone, in a real window under a window manager (openbox) on a
// real X server, with real key events (xdotool key): a folder chosen in the tree, two files
// marked and renamed, one deleted, a button pressed, the menu opened. Run by ctest on a
// virtual X server.

#include "form1_fixture.h"

#include "forms/dirtree.h"
#include "support/desktop.h"
#include "widgets/droppicture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

class KeyboardTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"xdotool", "wmctrl", "openbox"}); !missing.empty())
            GTEST_SKIP() << missing;
        openbox = std::make_unique<desktop::WindowManager>();
        ASSERT_TRUE(openbox->ready());
        Form1Test::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        xdotool({"windowactivate", "--sync", QString::number(form->winId())});
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void xdotool(const QStringList& arguments)
    {
        ASSERT_EQ(desktop::runServing(QStringLiteral("xdotool"), arguments, 150), "");
    }

    void keys(const QStringList& names) { xdotool(QStringList{"key", "--delay", "60"} + names); }

    static QStringList times(int n, const char* key) { return QStringList(n, QString::fromLatin1(key)); }

    QWidget* focused() const { return QApplication::focusWidget(); }

    // What the control looks like now, and once the focus has gone on.
    static QImage look(QWidget* control) { return control->grab().toImage(); }

    std::unique_ptr<desktop::WindowManager> openbox;
};

}  // namespace

TEST_F(KeyboardTest, ChooseAFolderMarkRenameAndDeleteWithKeysOnly)
{
    tree.file("fotos/b.jpg", "B");
    tree.file("fotos/a.jpg", "A");
    tree.file("fotos/c.txt", "C");
    form->dir->setDirectory(tree.root());
    form->dir->setFocus(Qt::ActiveWindowFocusReason);
    QTest::qWait(100);
    const std::string listedBefore = form->FileListBox1->directory();
    const QImage treeUnfocused = [&] {
        form->FileListBox1->setFocus();
        QTest::qWait(50);
        const QImage image = look(form->dir);
        form->dir->setFocus(Qt::ActiveWindowFocusReason);
        QTest::qWait(50);
        return image;
    }();
    ASSERT_EQ(focused(), form->dir);
    EXPECT_NE(look(form->dir), treeUnfocused) << "the tree shows its focus before any Tab";

    // Opening the entry and moving down with the arrows changes nothing; Enter clicks.
    cues.clear();
    keys({"Right", "Down"});
    EXPECT_EQ(form->FileListBox1->directory(), listedBefore);
    EXPECT_TRUE(cues.isEmpty());
    ASSERT_EQ(form->dir->Directory(), tree.path("fotos/"));
    keys({"Return"});
    EXPECT_EQ(form->FileListBox1->directory() + "/", tree.path("fotos/"));
    EXPECT_EQ(cues, QStringList{"Wave_3"});

    // The list: the first two marked, the extension from the entry clicked last by key.
    keys({"Tab", "Home", "shift+Down"});
    ASSERT_EQ(focused(), form->FileListBox1);
    ASSERT_EQ(form->FileListBox1->selectedCount(), 2);
    EXPECT_EQ(form->Edit2->text(), ".jpg");

    // On through the slider and the three name fields to the rename picture.
    keys(times(5, "Tab"));
    ASSERT_EQ(focused(), form->Image1);
    const QImage renameFocused = look(form->Image1);
    const QString prefix = form->Edit1->text();
    cues.clear();
    keys({"space"});
    EXPECT_EQ(cues, QStringList{"Wave_5"});
    const std::string first = (prefix + "00001.jpg").toStdString();
    const std::string second = (prefix + "00002.jpg").toStdString();
    EXPECT_EQ(tree.read("fotos/" + first), "A");
    EXPECT_EQ(tree.read("fotos/" + second), "B");
    EXPECT_TRUE(tree.exists("fotos/c.txt"));

    // Back to the list, the first renamed file marked alone, and on to the delete picture.
    keys(times(5, "shift+Tab"));
    ASSERT_EQ(focused(), form->FileListBox1);
    keys({"Home"});
    ASSERT_EQ(form->FileListBox1->item(0), first);
    ASSERT_EQ(form->FileListBox1->selectedCount(), 1);
    keys(times(6, "Tab"));
    ASSERT_EQ(focused(), form->Image2);
    EXPECT_NE(look(form->Image1), renameFocused) << "the mark went with the focus";
    keys({"Return"});
    EXPECT_FALSE(tree.exists("fotos/" + first));
    EXPECT_TRUE(tree.exists("fotos/" + second));
    EXPECT_TRUE(tree.exists("fotos/c.txt"));

    // The button column, top to bottom: the fourth clears the extension field with Enter.
    const QImage buttonUnfocused = look(form->SpeedButton1);
    keys({"Tab"});
    ASSERT_EQ(focused(), form->SpeedButton1);
    EXPECT_NE(look(form->SpeedButton1), buttonUnfocused);
    keys(times(3, "Tab"));
    ASSERT_EQ(focused(), form->SpeedButton3);
    keys({"Return"});
    EXPECT_EQ(form->Edit2->text(), "");
    keys(times(4, "Tab"));
    ASSERT_EQ(focused(), form->SpeedButton6);
    keys({"Tab"});
    EXPECT_EQ(focused(), form->dir) << "and round to the tree";
}

// As on the desktop: F10 opens "Datei" with its first item lit, so that the first Enter chooses
// it; Alt alone lights the first title; the arrows and Enter go on from either.
TEST_F(KeyboardTest, TheMenuBarOpensWithF10AndWithAltWithTheFirstTitleAndItemLit)
{
    QMenuBar* bar = form->menuBar();
    QAction* datei = bar->actions().at(0);
    // How much of the first title the highlight colour covers, in percent.
    const auto lit = [&] {
        const QImage image = bar->grab(bar->actionGeometry(datei)).toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == highlight;
        return 100 * n / (image.width() * image.height());
    };
    ASSERT_EQ(lit(), 0);

    keys({"F10"});
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), "Datei1");
    EXPECT_EQ(open->activeAction(), form->Beenden1);
    keys({"Escape"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(bar->activeAction(), datei) << "the title stays lit";
    keys({"Escape"});
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(lit(), 0);

    keys({"alt"});
    EXPECT_EQ(bar->activeAction(), datei);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_GT(lit(), 50) << "Alt alone lights the first title";
    keys({"Right", "Down"});
    open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), "Optionen");
    EXPECT_EQ(open->activeAction(), form->Dateifilterein1);
    keys({"Down", "Return"});   // "Töne": the switch goes off
    EXPECT_FALSE(form->Ton1->isChecked());

    keys({"F10", "Return"});    // "Beenden"
    EXPECT_FALSE(form->isVisible());
}
