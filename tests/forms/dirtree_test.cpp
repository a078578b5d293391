// The folder tree on every system: writing and reading its folder, opening and filtering,
// re-reading, clicks and keys, labels, and what assistive tools see of it.

#include "dirtree_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <functional>

namespace {

TEST_F(DirtreeTest, DirectoryWriteSelectsAndReadsBack)
{
    const std::string longName(255, 'l');
    tree.folder("a/b/c");
    tree.folder("neu/y");
    tree.folder(longName);
    EXPECT_EQ(dir.Directory(), "?");

    struct Case
    {
        std::string written, expected;
    };
    const Case cases[] = {
        {tree.path("a/b"), at("a/b/")},
        {treeRoot, treeRoot},
        {tree.path("a/b/c/"), at("a/b/c/")},
        {tree.path("fehlt/"), at("a/b/c/")},
        {tree.path("a/b/c/datei/"), at("a/b/c/")},
        {"?", at("a/b/c/")},
        {"", at("a/b/c/")},
        {std::string("/tm\0p/", 6), at("a/b/c/")},
        {tree.path(longName), at(longName + "/")},
        {files::homeFolder(), treePath(files::homeFolder())},
    };
    tree.file("a/b/c/datei");
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        dir.setDirectory(c.written);
        EXPECT_EQ(dir.Directory(), c.expected);
    }
    EXPECT_EQ(clicks.count(), 0);

    // The selected entry is read but stays closed; its ancestors are open.
    dir.setDirectory(tree.path("neu"));
    QTreeWidgetItem* selected = entryOf(tree.path("neu/"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(childTexts(tree.path("neu/")), QStringList{"y"});
    EXPECT_FALSE(selected->isExpanded());
    EXPECT_TRUE(selected->parent()->isExpanded());
}

TEST_F(DirtreeTest, OpeningSortsWithoutCaseAndFiltersAttributes)
{
    for (const char* name : {"b", "A", "D", "c"})
        tree.folder(name);
    const QString hidden = QString::fromStdString(hiddenFolder("versteckt"));
    tree.file("datei");
    dir.setDirectory(tree.root());
    QStringList shown = childTexts(tree.root());
    EXPECT_EQ(shown.removeAll(hidden), 1) << "every folder is shown with dtAll";
    EXPECT_EQ(shown, (QStringList{"A", "b", "c", "D"}));

    dir.setDirType(dtNormal);  // re-reads; hidden folders now stay out
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), (QStringList{"A", "b", "c", "D"}));
    dir.setDirectory(tree.path(hidden.toStdString() + "/"));
    EXPECT_EQ(dir.Directory(), at(""));
}

TEST(DirtreeRules, AttributeFilter)
{
    struct Case
    {
        tDirType type;
        bool hidden, system, archive, admitted;
    };
    const Case cases[] = {
        {dtNormal | dtAll, true, true, false, true},   {dtNormal, false, false, false, true},
        {dtNormal, true, false, false, false},         {dtHidden, true, false, false, true},
        {dtHidden, false, false, false, false},        {dtHidden | dtSystem, true, true, false, true},
        {dtArchive, false, false, true, true},         {dtReadonly, false, false, false, false},
        {dtNormal | dtHidden, false, true, false, false},
    };
    for (const Case& c : cases) {
        files::Attributes a;
        a.directory = true;
        a.hidden = c.hidden;
        a.system = c.system;
        a.archive = c.archive;
        EXPECT_EQ(dirtree::admittedByAttributes(c.type, a), c.admitted) << c.type << c.hidden << c.system << c.archive;
    }
}

TEST(DirtreeRules, RecycleBinAndRoots)
{
    using dirtree::longestRootPrefix;
    using dirtree::refusedBelowRecycleBin;
    EXPECT_FALSE(refusedBelowRecycleBin(treePath("/x/RECYCLED/")));
    EXPECT_TRUE(refusedBelowRecycleBin(treePath("/x/Recycled/a/")));
    EXPECT_FALSE(refusedBelowRecycleBin(treePath("/x/recycled2/a/")));
    EXPECT_FALSE(refusedBelowRecycleBin(treePath("/recycled")));
    const std::vector<std::string> roots = {treePath("/"), treePath("/home/u/"), treePath("/media/u/stick/")};
    EXPECT_EQ(longestRootPrefix(roots, treePath("/home/u/bilder/")), treePath("/home/u/"));
    EXPECT_EQ(longestRootPrefix(roots, treePath("/home/ux/")), treePath("/"));
    EXPECT_EQ(longestRootPrefix({treePath("/home/u/")}, "?"), "");
}

TEST_F(DirtreeTest, RecycleBinRuleHidesWhatLiesBelow)
{
    tree.folder("Recycled/x");
    dir.setGoBelowRecycleBin(false);
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), "?");
    dir.setDirectory(tree.path("Recycled/"));
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), at("Recycled/"));
    EXPECT_TRUE(childTexts(tree.path("Recycled/")).isEmpty());

    dir.setGoBelowRecycleBin(true);  // re-reads and keeps the selection
    EXPECT_EQ(dir.Directory(), at("Recycled/"));
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), at("Recycled/x/"));
}

TEST_F(DirtreeTest, RereadKeepsTheFolderOrFallsBackToItsRoot)
{
    tree.folder("a/b");
    dir.setDirectory(tree.path("a/b/"));
    tree.folder("a/neu");  // a was read already: only a rebuild shows it
    EXPECT_TRUE(childTexts(tree.path("a/")).indexOf("neu") < 0);
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), at("a/b/"));
    EXPECT_EQ(childTexts(tree.path("a/")), (QStringList{"b", "neu"}));

    std::filesystem::remove_all(tree.path("a"));
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), treeRoot);
    EXPECT_EQ(clicks.count(), 0);
}

// With FastLoad no root is looked into: each gets the unread placeholder. Otherwise a fixed
// root is probed and gets the blank one where it has a subfolder.
TEST_F(DirtreeTest, PlaceholdersOfTheRoots)
{
    dir.setFastLoad(true);
    dir.show();
    ASSERT_GE(dir.topLevelItemCount(), 1);
    for (int i = 0; i < dir.topLevelItemCount(); ++i)
        EXPECT_EQ(dir.topLevelItem(i)->child(0)->text(0), "u**");
    EXPECT_EQ(dir.Directory(), "?");

    Tdirtree probing;
    probing.OnAddDir = dir.OnAddDir;
    probing.show();
    QTreeWidgetItem* root = nullptr;
    for (int i = 0; i < probing.topLevelItemCount() && !root; ++i)
        if (Tdirtree::payload(probing.topLevelItem(i))->Path == treeRoot)
            root = probing.topLevelItem(i);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), " ");
    EXPECT_EQ(Tdirtree::payload(root->child(0)), nullptr);
}

TEST_F(DirtreeTest, VanishedFolderOpensEmpty)
{
    tree.folder("a/b/c");
    dir.setDirectory(tree.path("a/"));
    entryOf(tree.path("a/"))->setExpanded(true);
    std::filesystem::remove_all(tree.path("a/b"));
    QTreeWidgetItem* b = entryOf(tree.path("a/b/"));
    b->setExpanded(true);
    EXPECT_EQ(b->childCount(), 0);
    dir.setDirectory(tree.path("a/b/"));
    EXPECT_EQ(dir.Directory(), at("a/"));
}

TEST_F(DirtreeTest, OnAddDirDecides)
{
    tree.folder("ja");
    tree.folder("nein");
    dir.OnAddDir = [](const std::string& path, bool& add) { add = !paths::same(paths::lastName(path), "nein"); };
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), QStringList{"ja"});
}

TEST_F(DirtreeTest, ClickComesFromTheMouseOnly)
{
    tree.folder("a/unter");
    tree.folder("b");
    dir.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.setDirectory(tree.path("a/"));
    QApplication::processEvents();  // the view lays out and scrolls before we aim at its rows
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    QSignalSpy changes(&dir, &Tdirtree::OnChange);
    const auto clickAt = [this](QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(dir.viewport(), button, {}, at);
    };
    const auto centreOf = [this](std::string_view relative) {
        return dir.visualItemRect(entryOf(tree.path(relative))).center();
    };

    clickAt(centreOf("b/"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(dir.Directory(), at("b/"));
    EXPECT_EQ(changes.count(), 1);
    clickAt(centreOf("b/"));  // already selected
    EXPECT_EQ(clicks.count(), 2);
    clickAt(centreOf("a/"), Qt::RightButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(dir.Directory(), at("b/"));

    QTreeWidgetItem* a = entryOf(tree.path("a/"));
    const QRect row = dir.visualItemRect(a);
    clickAt(QPoint(row.left() - dir.indentation() / 2, row.center().y()));  // the expand button
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(dir.Directory(), at("b/"));
    a->setExpanded(false);

    dir.setFocus();
    QTest::keyClick(&dir, Qt::Key_Up);
    EXPECT_EQ(dir.Directory(), at("a/"));
    dir.setDirectory(tree.path("b/"));
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(changes.count(), 3);

    // With only the roots shown, the bottom of the view is empty space.
    dir.collapseAll();
    dir.setDirectory(treeRoot);
    QApplication::processEvents();
    clickAt(QPoint(dir.viewport()->width() / 2, dir.viewport()->height() - 2));
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(dir.Directory(), treeRoot);
}

// Once a folder is selected the tree keeps one: a click with Ctrl or Shift selects the clicked
// folder, and Ctrl+Space neither takes the selection away nor moves it to a label that starts
// with a blank (as Windows names a drive without a label: " (C:)").
TEST_F(DirtreeTest, ModifiedClicksStillSelectTheClickedFolder)
{
    tree.folder("a");
    tree.folder("b");
    tree.folder(" leer");
    dir.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.setDirectory(tree.path("a/"));
    QApplication::processEvents();
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    const auto clickOn = [this](std::string_view relative, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(dir.viewport(), Qt::LeftButton, modifiers,
                          dir.visualItemRect(entryOf(tree.path(relative))).center());
    };
    struct Case { const char* folder; Qt::KeyboardModifiers modifiers; };
    const Case cases[] = {
        {"a/", Qt::ControlModifier}, {"b/", Qt::ControlModifier}, {"b/", Qt::ControlModifier},
        {"a/", Qt::ShiftModifier},   {"a/", Qt::ShiftModifier},
    };
    int n = 0;
    for (const Case& c : cases) {
        clickOn(c.folder, c.modifiers);
        ++n;
        EXPECT_EQ(dir.Directory(), at(c.folder)) << "click " << n;
        EXPECT_EQ(clicks.count(), n) << "click " << n;
    }
    dir.setFocus();
    QTest::keyClick(&dir, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(dir.Directory(), at("a/"));
}

// The Enter that ends the editing (either Enter key) ends it only: it lists no folder. Back in
// the tree, Enter clicks again.
TEST_F(DirtreeTest, EditingALabelChangesOnlyItsText)
{
    tree.folder("alt");
    dir.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.setDirectory(tree.path("alt/"));
    dir.setFocus();
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* label; };
    for (const Case& c : {Case{Qt::Key_Return, {}, "neu"}, Case{Qt::Key_Enter, Qt::KeypadModifier, "neuer"}}) {
        SCOPED_TRACE(c.label);
        QTest::keyClick(&dir, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &dir);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.label);
        QTest::keyClick(editor, c.key, c.modifiers);
        QApplication::processEvents();  // the editor's data is committed by a queued call
        EXPECT_EQ(entryOf(tree.path("alt/"))->text(0), c.label);
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), &dir);
    }
    EXPECT_EQ(dir.Directory(), at("alt/"));
    EXPECT_TRUE(tree.exists("alt"));
    EXPECT_FALSE(tree.exists("neu"));
    QTest::keyClick(&dir, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);

    dir.setReadonly(true);
    QTest::keyClick(&dir, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), &dir);
}

// A label wider than the tree at its designed width is not cut: the tree scrolls sideways, and
// only then shows its horizontal scroll bar.
TEST_F(DirtreeTest, LongLabelsScrollSidewaysInsteadOfBeingCut)
{
    const std::string longName = "Ein sehr langer Ordnername für die Ferienbilder";
    tree.folder(longName + "/a");
    dir.setDirectory(tree.root());
    QTreeWidgetItem* parent = entryOf(tree.root());
    ASSERT_TRUE(parent);
    dir.expandItem(parent);
    QTreeWidgetItem* item = entryOf(tree.path(longName + "/"));
    ASSERT_TRUE(item);
    dir.show();
    struct Case { int width; bool scrolls; };
    // At 145 pixels the label cannot fit, at 2000 it fits with room to spare, so one tree shows
    // both states of the scroll bar.
    for (const Case c : {Case{145, true}, Case{2000, false}}) {
        SCOPED_TRACE(c.width);
        dir.resize(c.width, 300);
        // Lets the view lay itself out for the new width, as the scroll bar's visibility is
        // settled only then.
        QCoreApplication::processEvents();
        dir.scrollToItem(item);
        const QRect label = dir.visualItemRect(item);
        const int textWidth = dir.fontMetrics().horizontalAdvance(item->text(0));
        EXPECT_GE(label.width(), textWidth) << "the whole label has room";
        EXPECT_EQ(dir.horizontalScrollBar()->isVisible(), c.scrolls);
    }
}

QStringList actionsOf(QAccessibleInterface* cell) { return cell->actionInterface()->actionNames(); }

// How far apart two colours are: the largest difference of a channel (styles shade a little).
int distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Over the accessibility interface: every row shown is a child (after the hidden header, as Qt's
// tree views number their rows in their events); "Toggle" opens and closes an entry, its
// subfolders read as a click on its button reads them; "Press" is the keyboard's click; the
// table's row selection moves the selection only. The actions run from the event loop, after
// the caller has its answer. An entry keeps its object while it stays, and it goes with it.
TEST_F(DirtreeTest, AssistiveToolsOpenClosePressAndSelectEntries)
{
    tree.folder("oben/mitte/unten");
    tree.folder("oben/blatt");
    dir.show();
    dir.setDirectory(tree.path("oben/"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dir);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Tree);
    EXPECT_EQ(iface->text(QAccessible::Name), "Ordner");
    EXPECT_EQ(iface->child(0)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(iface->indexOfChild(cellNamed(iface, dir.topLevelItem(0)->text(0))), 1);
    QAccessibleInterface* oben = cellNamed(iface, "oben");
    ASSERT_TRUE(oben);
    const int row = iface->indexOfChild(oben);
    EXPECT_EQ(iface->child(row), oben);
    EXPECT_EQ(oben->role(), QAccessible::TreeItem);
    EXPECT_EQ(actionsOf(oben), (QStringList{"Press", "Toggle"}));
    EXPECT_TRUE(oben->state().selected);
    EXPECT_TRUE(oben->state().expandable);
    EXPECT_FALSE(oben->state().expanded);
    const int shown = iface->childCount();
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    const auto act = [](QAccessibleInterface* cell, const QString& action, const std::function<bool()>& before) {
        cell->actionInterface()->doAction(action);
        EXPECT_TRUE(before()) << action.toStdString() << " ran before the caller had its answer";
        QCoreApplication::processEvents();
    };

    act(oben, QAccessibleActionInterface::toggleAction(), [&] { return !oben->state().expanded; });
    EXPECT_TRUE(entryOf(tree.path("oben/"))->isExpanded());
    EXPECT_TRUE(oben->state().expanded);
    EXPECT_EQ(iface->indexOfChild(oben), row);
    ASSERT_EQ(iface->childCount(), shown + 2);
    QAccessibleInterface* blatt = iface->child(row + 1);
    QAccessibleInterface* mitte = iface->child(row + 2);
    EXPECT_EQ(blatt->text(QAccessible::Name), "blatt");
    EXPECT_EQ(actionsOf(blatt), QStringList{"Press"});
    EXPECT_FALSE(blatt->state().expandable);
    EXPECT_EQ(mitte->text(QAccessible::Name), "mitte");
    EXPECT_TRUE(mitte->state().expandable);  // looked into for one subfolder as oben opened

    act(mitte, QAccessibleActionInterface::toggleAction(), [&] { return iface->childCount() == shown + 2; });
    ASSERT_EQ(iface->childCount(), shown + 3);
    EXPECT_EQ(iface->child(row + 3)->text(QAccessible::Name), "unten");
    EXPECT_EQ(iface->tableInterface()->rowCount(), shown + 2);
    EXPECT_EQ(iface->tableInterface()->cellAt(row + 1, 0), mitte);

    act(blatt, QAccessibleActionInterface::pressAction(), [&] { return clicks.count() == 0; });
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(dir.Directory(), at("oben/blatt/"));
    EXPECT_TRUE(blatt->state().selected);
    EXPECT_FALSE(oben->state().selected);

    EXPECT_TRUE(iface->tableInterface()->selectRow(row - 1));
    EXPECT_EQ(dir.Directory(), at("oben/"));
    EXPECT_EQ(iface->tableInterface()->selectedRows(), QList<int>{row - 1});
    EXPECT_FALSE(iface->tableInterface()->unselectRow(row - 1));
    EXPECT_EQ(clicks.count(), 1);

    act(oben, QAccessibleActionInterface::toggleAction(), [&] { return oben->state().expanded; });
    EXPECT_FALSE(oben->state().expanded);
    EXPECT_EQ(iface->childCount(), shown);
    EXPECT_EQ(iface->indexOfChild(mitte), -1);

    const QAccessible::Id gone = QAccessible::uniqueId(oben);
    dir.RereadFolders();
    QAccessibleInterface* again = cellNamed(iface, "oben");
    ASSERT_TRUE(again);
    EXPECT_EQ(QAccessible::accessibleInterface(gone), nullptr);
    EXPECT_TRUE(again->state().selected);
}

// An entry is focused only while the tree has the focus, and only then shows the focus mark
// (a line of the selected text's colour along the entry's edge); without the focus the
// selection takes other colours than with it.
TEST_F(DirtreeTest, FocusStateAndMarksFollowTheFocus)
{
    tree.folder("a");
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* folders = new Tdirtree;
    folders->OnAddDir = dir.OnAddDir;
    auto* other = new QLineEdit;
    layout->addWidget(folders);
    layout->addWidget(other);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    folders->setDirectory(tree.path("a/"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(folders);
    QAccessibleInterface* a = cellNamed(iface, "a");
    ASSERT_TRUE(a);
    const QColor active = folders->palette().color(QPalette::Active, QPalette::Highlight);
    struct Shown { QColor fill, edge; };
    const auto shownNow = [folders] {
        const QImage image = folders->viewport()->grab().toImage();
        const QRect cell = folders->visualRect(folders->currentIndex());
        const int x = std::min(cell.right(), image.width() - 1) - 6;  // right of the short label
        return Shown{image.pixelColor(x, cell.center().y()), image.pixelColor(x, cell.top() + 1)};
    };

    for (const bool focused : {true, false, true}) {
        SCOPED_TRACE(focused ? "tree focused" : "line focused");
        (focused ? static_cast<QWidget*>(folders) : other)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(a->state().focused, focused);
        EXPECT_EQ(iface->focusChild(), focused ? a : nullptr);
        const Shown shown = shownNow();
        if (focused) {
            EXPECT_LE(distance(shown.fill, active), 4);
            EXPECT_GT(distance(shown.edge, shown.fill), 80) << "the focus mark stands out";
        } else {
            EXPECT_GT(distance(shown.fill, active), 40) << "the selection looks inactive";
            EXPECT_LE(distance(shown.edge, shown.fill), 4) << "no focus mark";
        }
    }
}

}  // namespace
