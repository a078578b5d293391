/*
 * Holds the main window to its designed layout and drives its menus, buttons and pictures through
 * Qt itself. Each test starts with the fixture's new window and an empty temporary folder; tests
 * that act on files create them, list them with showFolder or a re-read, mark them, and then
 * trigger a control. Results are read from three places: the widgets, the files on disk and the
 * cues collected by the fixture. A file created after the listing stays unknown to the list until
 * a re-read, and several tests use this to tell a re-read from no action.
 */
#include "form1_fixture.h"

#include "buildinfo.h"
#include "forms/dirtree.h"
#include "widgets/dragdata.h"
#include "widgets/droppicture.h"
#include "widgets/filtercombobox.h"
#include "widgets/panel.h"
#include "widgets/progressbar.h"

#include <QAccessible>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

TEST_F(Form1Test, ControlsStandAtTheirDesignedPlaces)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZIMRO UXE Version ") + zimro::version);
    // The aligned controls fill this width from both sides: 145 for the tree and 152 for the list
    // end at 297, the slider runs from 589 to 630 and the panel from 630 to 667.
    EXPECT_EQ(form->centralWidget()->size(), QSize(667, 260));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Places are relative to each control's parent, so small coordinates such as 8, 8 do not mean
    // the corner of the window. The buttons follow each other every 32 pixels, and the last one
    // ends at 232 + 25 = 257, inside the height of 260.
    const struct
    {
        const char* name;
        QRect place;
    } places[] = {
        {"dir", {0, 0, 145, 260}},          {"FileListBox1", {145, 0, 152, 260}},
        {"RxSlider1", {589, 0, 41, 260}},    {"Panel1", {630, 0, 37, 260}},
        {"Image1", {304, 16, 100, 100}},     {"Image2", {488, 24, 100, 100}},
        {"ProgressBar1", {312, 136, 273, 17}}, {"GroupBox1", {312, 176, 273, 73}},
        {"Edit1", {8, 25, 113, 32}},         {"MaskEdit1", {128, 25, 57, 32}},
        {"Edit2", {192, 25, 73, 32}},        {"SpeedButton1", {8, 8, 25, 25}},
        {"SpeedButton2", {8, 40, 25, 25}},   {"SpeedButton7", {8, 72, 25, 25}},
        {"SpeedButton3", {8, 104, 25, 25}},  {"SpeedButton8", {8, 136, 25, 25}},
        {"SpeedButton4", {8, 168, 25, 25}},  {"SpeedButton5", {8, 200, 25, 25}},
        {"SpeedButton6", {8, 232, 25, 25}},
    };
    for (const auto& p : places) {
        // The search goes by object name through all levels of children, so renaming a control's
        // object breaks the lookup even if its place is right.
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.place) << p.name;
    }
    EXPECT_TRUE(form->FilterComboBox1->isHidden());
    EXPECT_EQ(form->GroupBox1->title(), QString::fromUtf8("Der erste neue Name würde lauten: "));
    EXPECT_TRUE(form->MaskEdit1->isReadOnly());
}

TEST_F(Form1Test, ResizingGrowsTheAlignedControlsOnly)
{
    // Shown first, because Qt holds back the resize event of a hidden widget until it is shown,
    // and the alignment would not have run when the places are read.
    form->show();
    form->centralWidget()->resize(800, 400);
    EXPECT_EQ(form->dir->geometry(), QRect(0, 0, 145, 400));
    EXPECT_EQ(form->FileListBox1->geometry(), QRect(145, 0, 152, 400));
    // The panel keeps its width and sticks to the right edge: 800 - 37 = 763. The slider stands
    // directly before it at 763 - 41 = 722.
    EXPECT_EQ(form->Panel1->geometry(), QRect(763, 0, 37, 400));
    EXPECT_EQ(form->RxSlider1->geometry(), QRect(722, 0, 41, 400));
    EXPECT_EQ(form->Image1->geometry(), QRect(304, 16, 100, 100));
    EXPECT_EQ(form->Image2->geometry(), QRect(488, 24, 100, 100));
    EXPECT_EQ(form->ProgressBar1->geometry(), QRect(312, 136, 273, 17));
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(312, 176, 273, 73));
}

// Narrower than designed (a small screen, or the user's hand), the list gives up the room
// first, then the tree; the controls between the list and the slider move left with it, so
// that no two controls overlap until nothing is left of the list and the tree.
TEST_F(Form1Test, NarrowerThanDesignedNoControlsOverlap)
{
    // Tree and list together get the width less 370. At 575 the list alone has given up 92 and
    // stands at 60; at 500 it still has 60 and the tree has shrunk to 70; at 430 the remaining 60
    // all belong to the tree; at 370 nothing is left for either.
    const struct
    {
        int width, tree, list;
    } cases[] = {
        {667, 145, 152}, {632, 145, 117},  // 1280 px at 200 %
        {575, 145, 60},  {500, 70, 60},    {430, 60, 0}, {370, 0, 0},
    };
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        form->centralWidget()->resize(c.width, 260);
        EXPECT_EQ(form->dir->width(), c.tree);
        EXPECT_EQ(form->FileListBox1->width(), c.list);
        // QRect::right() is the last column inside the rectangle, hence one less than the width.
        EXPECT_EQ(form->Panel1->geometry().right(), c.width - 1);
        QList<QWidget*> controls{form->dir, form->FileListBox1, form->Image1, form->Image2,
                                 form->ProgressBar1, form->GroupBox1, form->RxSlider1, form->Panel1};
        // A control squeezed to no width covers nothing, so it is taken out before the pairs are
        // compared.
        controls.removeIf([](QWidget* w) { return w->width() == 0; });
        for (QWidget* a : controls) {
            EXPECT_GE(a->x(), 0) << a->objectName().toStdString();
            for (QWidget* b : controls)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " over " << b->objectName().toStdString();
        }
    }
    // The same window has gone through all the narrow widths by now, so a layout that moved
    // controls by steps from their last place, instead of working from the designed one, would
    // show its drift here.
    form->centralWidget()->resize(667, 260);
    EXPECT_EQ(form->Image1->geometry(), QRect(304, 16, 100, 100)) << "back at the designed width, all as designed";
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(312, 176, 273, 73));
}

// Texts are compared exactly and in order, so an added item, a separator or an ampersand for a
// mnemonic changes the list and fails the test.
TEST_F(Form1Test, TheMenuHoldsItsItemsWithoutShortcuts)
{
    QStringList seen;
    for (QAction* menu : form->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            seen << menu->text() + "/" + item->text();
            EXPECT_TRUE(item->shortcut().isEmpty());
        }
    }
    EXPECT_EQ(seen, (QStringList{"Datei/Beenden", "Optionen/Dateifilter ein", QString::fromUtf8("Optionen/Töne"),
                                 QString::fromUtf8("Aktion/Alle Dateien auswählen"), "Aktion/Verzeichnis neu einlesen",
                                 "Hilfe/Info", "Hilfe/Hilfe aufrufen"}));
    EXPECT_FALSE(form->Dateifilterein1->isChecked());
    EXPECT_TRUE(form->Ton1->isChecked());
}

TEST_F(Form1Test, MenuItemsAndButtonsRunTheirHandlers)
{
    tree.file("a.jpg");
    tree.file("b.txt");
    showFolder();
    // Each control's handler is recognised by its cues and its effect.
    form->Auswahl->trigger();
    EXPECT_EQ(form->FileListBox1->selectedCount(), 2);
    // Created behind the list's back: the count goes from 2 to 3 only if the menu item really
    // reads the folder again.
    tree.file("c.txt");
    form->Verzeichnisneueinlesen1->trigger();
    EXPECT_EQ(form->FileListBox1->count(), 3);
    form->Edit2->setText(".jpg");
    form->Dateifilterein1->trigger();
    EXPECT_TRUE(form->Dateifilterein1->isChecked());
    EXPECT_EQ(form->FileListBox1->count(), 1);
    form->Dateifilterein1->trigger();
    EXPECT_FALSE(form->Dateifilterein1->isChecked());

    // Without a prefix the new name is just the number and the extension, which gives the
    // 00001.jpg expected below.
    form->Edit1->clear();
    cues.clear();
    // The extension has to be emptied before the second button is clicked, since that button
    // filters by this field. An empty field lets all three files through; with .jpg still in it,
    // one file would be listed and marked instead of three.
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form->Edit2->text(), "");
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->FileListBox1->selectedCount(), 3);
    QTest::mouseClick(form->SpeedButton7, Qt::LeftButton);
    EXPECT_TRUE(tree.exists("00001.jpg"));   // marking took the caret entry's extension
    // The cues of all four clicks are checked as one sequence, so a handler that plays one more or
    // one fewer, or in another order, is noticed.
    EXPECT_EQ(cues, (QStringList{"Wave_3", "Wave_3", "Wave_3", "Wave_5", "Wave_5", "Wave_3", "Wave_5"}));

    cues.clear();
    form->Ton1->trigger();
    EXPECT_EQ(cues, QStringList{"Wave_5"});
    EXPECT_FALSE(form->Ton1->isChecked());
    // The switch goes back on before the cue of the next menu item is checked; whatever this step
    // plays is cleared below.
    form->Ton1->trigger();

    cues.clear();
    form->Beenden1->trigger();
    EXPECT_EQ(cues, QStringList{"Wave_5"});
    EXPECT_FALSE(form->isVisible());
}

// The second button's hint has two lines; read aloud, the line break is a blank.
TEST_F(Form1Test, TheSecondButtonsTwoLineHintIsReadAloudWithABlank)
{
    EXPECT_TRUE(form->SpeedButton2->toolTip().contains(QLatin1Char('\r')));
    EXPECT_EQ(form->SpeedButton2->accessibleDescription(),
              QString::fromUtf8("Nur bestimmte Dateien auswählen und alle Dateien markieren"));
}

TEST_F(Form1Test, APlainClickOnTheDeletePictureDeletesTheMarkedFiles)
{
    tree.file("a");
    tree.file("b");
    showFolder();
    mark({"a"});
    form->show();
    QTest::mouseClick(form->Image2, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(tree.exists("a"));
    EXPECT_TRUE(tree.exists("b"));

    // Nothing is marked after the deletion, so this click must delete nothing. The new file makes
    // the re-read visible: the list then holds b and c.
    tree.file("c");
    cues.clear();
    QTest::mouseClick(form->Image2, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(tree.exists("b"));
    EXPECT_EQ(form->FileListBox1->count(), 2);   // only re-read
    EXPECT_EQ(cues, QStringList{"Wave_5"});
}

TEST_F(Form1Test, EscapeCancelsADragFromTheDeletePicture)
{
    tree.file("a");
    showFolder();
    mark({"a"});
    form->show();
    QTest::mousePress(form->Image2, Qt::LeftButton, {}, QPoint(50, 50));
    // Escape comes between press and release, so the release that follows must not count as the
    // plain click that deletes the marked files.
    QTest::keyClick(form->Image2, Qt::Key_Escape);
    QTest::mouseRelease(form->Image2, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(tree.exists("a"));
    EXPECT_TRUE(cues.isEmpty());
}

TEST_F(Form1Test, ADropOnEitherPictureActsOnTheMarks)
{
    tree.file("a");
    tree.file("b");
    showFolder();
    mark({"a"});
    form->Edit1->clear();
    form->show();
    QMimeData data;
    // The data is empty on purpose: the type alone identifies the program's own drag, and the
    // files acted on are those marked in the list.
    data.setData(QString::fromLatin1(fileDragMimeType), {});
    // Sends the enter and the drop straight to the picture, without a real drag, which would need
    // a moving pointer.
    auto drop = [&data](QWidget* target) {
        const QPoint at(50, 50);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
    };
    drop(form->Image1);
    EXPECT_TRUE(tree.exists("00001"));
    // The rename has left 00001 unmarked, so marking b makes it the one file the second drop
    // deletes.
    mark({"b"});
    drop(form->Image2);
    EXPECT_FALSE(tree.exists("b"));
    EXPECT_TRUE(tree.exists("00001"));
}

TEST_F(Form1Test, ADragFromAnotherProgramIsRefusedAndActsOnNothing)
{
    tree.file("a");
    showFolder();
    mark({"a"});
    form->show();
    QMimeData text;
    text.setText(QStringLiteral("selected text of another program"));
    for (QWidget* target : {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->Image2)}) {
        const QPoint at(50, 50);
        // Copy and move are both offered, so the refusal can only come from the type of the data,
        // not from the action.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted()) << target->objectName().toStdString();
        // Qt would not deliver a drop after a refused enter; sending it anyway checks that the
        // drop handler refuses by itself.
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_FALSE(drop.isAccepted()) << target->objectName().toStdString();
    }
    EXPECT_TRUE(tree.exists("a"));
    EXPECT_EQ(form->FileListBox1->selectedCount(), 1);
    EXPECT_TRUE(cues.isEmpty());
}

TEST_F(Form1Test, ControlsCarryGermanAccessibleNames)
{
    const struct
    {
        const char* name;
        const char* accessible;
    } names[] = {
        {"dir", "Ordner"},           {"FileListBox1", "Dateien"},        {"RxSlider1", "Nummer"},
        {"Edit1", "Präfix"},         {"MaskEdit1", "Nummer"},            {"Edit2", "Dateianhang"},
        {"Image1", "Datei umbenennen"}, {"Image2", "Datei löschen"},     {"SpeedButton7", "Dateien umbenennen"},
        {"SpeedButton6", "Ende"},    {"SpeedButton8", "Anfangszahl manuell eingeben"}, {"ProgressBar1", "Fortschritt"},
    };
    for (const auto& n : names) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(n.name));
        ASSERT_NE(w, nullptr) << n.name;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(n.accessible)) << n.name;
    }
}

TEST_F(Form1Test, ButtonsPressWithSpaceAndEnterInAPanelAndTheFilterHolderIsNotShownToAssistiveTools)
{
    form->show();
    // The field is filled again for each key, so the second key has to clear it on its own.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        form->Edit2->setText(QStringLiteral(".jpg"));
        QTest::keyClick(form->SpeedButton3, key);
        QTest::qWait(200);  // Enter presses the way a click does, visibly
        EXPECT_EQ(form->Edit2->text(), "") << key;
    }
    // Reached with Tab, while a mouse click leaves the focus where it was.
    EXPECT_EQ(form->SpeedButton3->focusPolicy(), Qt::TabFocus);

    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(form->Panel1);
    EXPECT_EQ(panel->role(), QAccessible::Pane);
    EXPECT_EQ(panel->text(QAccessible::Name), QString::fromUtf8("Schaltflächen"));
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form->centralWidget());
    for (int i = 0; i < client->childCount(); ++i)
        EXPECT_NE(client->child(i)->object(), form->FilterComboBox1);
    // Finding the panel among the same children shows that the loop above had a filled list to
    // search.
    EXPECT_GE(client->indexOfChild(panel), 0);
}
