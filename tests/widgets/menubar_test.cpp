#include "widgets/menubar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

namespace {

// A window with two menus of two items each and a field that holds the focus, as the main
// window's list does.
class MenuBarTest : public ::testing::Test
{
protected:
    MenuBarTest()
    {
        window.setMenuBar(bar);
        window.setCentralWidget(field);
        for (const char* title : {"Datei", "Optionen"}) {
            QMenu* menu = bar->addMenu(QString::fromLatin1(title));
            for (const char* item : {"Erstes", "Zweites"})
                QObject::connect(menu->addAction(QString::fromLatin1(item)), &QAction::triggered, [this, title, item] {
                    triggered << QString::fromLatin1(title) + "/" + QString::fromLatin1(item);
                });
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    QAction* title(int i) const { return bar->actions().at(i); }
    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // How much of a title the highlight colour covers, in percent.
    int litPercent(int i) const
    {
        const QRect place = bar->actionGeometry(title(i));
        const QImage image = bar->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += image.pixel(x, y) == highlight;
        return 100 * lit / (image.width() * image.height());
    }

    void alt()
    {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    }

    QMainWindow window;
    MenuBar* bar = new MenuBar;
    QLineEdit* field = new QLineEdit;
    QStringList triggered;
};

TEST_F(MenuBarTest, AltAloneLightsTheFirstTitleAndEscapeGivesTheFocusBack)
{
    EXPECT_EQ(litPercent(0), 0);
    alt();
    EXPECT_EQ(bar->activeAction(), title(0));
    EXPECT_EQ(openMenu(), nullptr) << "a title lit, no menu open";
    EXPECT_GT(litPercent(0), 50);
    EXPECT_EQ(litPercent(1), 0);

    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_GT(litPercent(1), 50);
    EXPECT_EQ(litPercent(0), 0);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(litPercent(1), 0);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Enter opens the lit title's menu with its first item lit; Enter again chooses that.
    alt();
    QTest::keyClick(bar, Qt::Key_Return);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->activeAction(), title(0)->menu()->actions().at(0));
    QTest::keyClick(openMenu(), Qt::Key_Return);
    EXPECT_EQ(triggered, QStringList{"Datei/Erstes"});
}

TEST_F(MenuBarTest, TheFirstMenuOpensWithItsFirstItemLitForTheArrowsAndEnter)
{
    bar->openFirstMenu();
    ASSERT_EQ(openMenu(), title(0)->menu());
    EXPECT_EQ(openMenu()->activeAction(), title(0)->menu()->actions().at(0));
    EXPECT_GT(litPercent(0), 50);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    EXPECT_EQ(triggered, QStringList{"Datei/Erstes"});
    EXPECT_EQ(openMenu(), nullptr);

    bar->openFirstMenu();
    QTest::keyClick(openMenu(), Qt::Key_Right);
    ASSERT_EQ(openMenu(), title(1)->menu());
    EXPECT_EQ(openMenu()->activeAction(), title(1)->menu()->actions().at(0));
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    EXPECT_EQ(triggered, (QStringList{"Datei/Erstes", "Optionen/Zweites"}));

    // Escape closes the menu and leaves its title lit; a second Escape leaves the bar.
    bar->openFirstMenu();
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_GT(litPercent(0), 50);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(litPercent(0), 0);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
