#include "widgets/filelistbox.h"
#include "widgets/accessibleselection.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>


namespace {

// The entry last in the order: a name with a byte that is no UTF-8, shown as the replacement
// character; Windows names are UTF-16 and hold no such byte, so there one with an umlaut.
#ifdef _WIN32
constexpr const char* lastEntryName = "\xC3\xBC.txt";
constexpr const char* lastEntryShown = "\xC3\xBC.txt";
#else
constexpr const char* lastEntryName = "\xFF.txt";
constexpr const char* lastEntryShown = "\xEF\xBF\xBD.txt";
#endif

// A shown list of five files, the last of them named in a way the system allows, as assistive
// technology finds it.
struct AccessibleList : ::testing::Test
{
    // Declared before the list and so destroyed after it, which keeps the folder on disk for as
    // long as the list lives.
    TempTree tree;
    FileListBox list;
    // Qt's accessibility cache owns the interface, so the fixture does not delete it.
    QAccessibleInterface* iface = nullptr;

    void SetUp() override
    {
        for (const char* name : {"b.txt", "a.txt", lastEntryName, "C.txt", "d.txt"})
            tree.file(name);
        list.setAccessibleName(QStringLiteral("Dateien"));
        list.setItemHeight(13);
        list.resize(150, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setDirectory(tree.root());
        iface = QAccessible::queryAccessibleInterface(&list);
        ASSERT_NE(iface, nullptr);
    }

    // Walks the children by index, so a comparison checks the order of the entries as well as
    // their names.
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < iface->childCount(); ++i)
            result << iface->child(i)->text(QAccessible::Name);
        return result;
    }
};

}  // namespace

TEST_F(AccessibleList, AListOfEntriesNamedAsShown)
{
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->text(QAccessible::Name), "Dateien");
    EXPECT_TRUE(iface->state().multiSelectable);
    EXPECT_EQ(iface->childCount(), 5);
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt", "C.txt", "d.txt", QString::fromUtf8(lastEntryShown)}));
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* entry = iface->child(i);
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        EXPECT_EQ(entry->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(entry), i);
        EXPECT_EQ(iface->child(i), entry);  // made once, then found again
        // Its place on screen is where the row is drawn, and a point there finds it.
        const QRect row = list.entryRect(i);
        EXPECT_EQ(entry->rect(), QRect(list.viewport()->mapToGlobal(row.topLeft()), row.size()));
        EXPECT_EQ(iface->childAt(entry->rect().center().x(), entry->rect().center().y()), entry);
    }
    EXPECT_EQ(iface->child(5), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
}

TEST_F(AccessibleList, StatesFollowTheMarksAndTheCaret)
{
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    list.setSelected(1, true);
    list.setCaret(3);
    for (int i = 0; i < 5; ++i) {
        const QAccessible::State state = iface->child(i)->state();
        EXPECT_TRUE(state.selectable) << i;
        EXPECT_EQ(bool(state.selected), i == 1) << i;
        EXPECT_EQ(bool(state.focused), i == 3) << i;
        EXPECT_FALSE(state.offscreen) << i;
    }
    list.resize(150, 13 * 2 + 2 * list.frameWidth());
    EXPECT_TRUE(iface->child(4)->state().offscreen);

    // The caret's entry has the focus only while the list has it.
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(list.hasFocus());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(iface->child(i)->state().focused) << i;
    EXPECT_EQ(iface->focusChild(), nullptr);
}

// A name with a tab, a line feed, an escape or U+009C reads as the list draws it: the same row
// as a name with a blank, or with the replacement character a byte that is no UTF-8 shows as.
TEST(AccessibleListNames, ControlCharactersReadAsTheListDrawsThem)
{
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {
        {"ende\xC2\x9Cweg.txt", "ende\xEF\xBF\xBDweg.txt"},
        {"absatz\xE2\x80\xA8zwei.txt", "absatz zwei.txt"},
#ifndef _WIN32  // Windows names hold none of the first 32 characters
        {"tab\there.txt", "tab here.txt"},
        {"zeile\numbruch.txt", "zeile umbruch.txt"},
        {"wagen\rrad.txt", "wagen rad.txt"},
        {"esc\x1b[31m.txt", "esc\xEF\xBF\xBD[31m.txt"},
        {"glocke\x07.txt", "glocke\xEF\xBF\xBD.txt"},
#endif
    };
    for (const auto& c : cases) {
        // The name in one list, the text it should read as in another; both drawn alike.
        TempTree named, plain;
        named.file(c.name);
        plain.file(c.shown);
        FileListBox lists[2];
        for (FileListBox& list : lists) {
            list.setFocusPolicy(Qt::NoFocus);  // drawn alike: neither with the focus
            list.setItemHeight(13);
            list.resize(200, 40);
            list.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        }
        lists[0].setDirectory(named.root());
        lists[1].setDirectory(plain.root());
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(&lists[0])->child(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(QAccessible::Name), QString::fromUtf8(c.shown)) << c.shown;
        const auto row = [](FileListBox& list) { return list.viewport()->grab(list.entryRect(0)).toImage(); };
        EXPECT_EQ(row(lists[0]), row(lists[1])) << c.shown;
    }
}

TEST_F(AccessibleList, TheSelectionThroughTheTableInterface)
{
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_TRUE(table->selectRow(0));
    EXPECT_TRUE(table->selectRow(2));
    // Five entries have the indexes 0 to 4, so 5 is refused and the return value says so.
    EXPECT_FALSE(table->selectRow(5));
    EXPECT_TRUE(list.isSelected(0));
    EXPECT_TRUE(list.isSelected(2));
    EXPECT_EQ(list.caret(), 0);  // marking leaves the caret where it is
    EXPECT_EQ(table->selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(table->selectedCellCount(), 2);
    EXPECT_EQ(table->selectedCells(), (QList<QAccessibleInterface*>{iface->child(0), iface->child(2)}));
    EXPECT_TRUE(table->isRowSelected(2));
    EXPECT_TRUE(table->unselectRow(0));
    EXPECT_FALSE(list.isSelected(0));
    // With a single column, the cell at column 0 is the entry's own interface and column 1 gives
    // null.
    EXPECT_EQ(table->cellAt(4, 0), iface->child(4));
    EXPECT_EQ(table->cellAt(4, 1), nullptr);
    EXPECT_EQ(iface->child(2)->tableCellInterface()->rowIndex(), 2);
    EXPECT_TRUE(iface->child(2)->tableCellInterface()->isSelected());
}

// The selection as a screen reader sets it marks as the keyboard does: the caret follows the
// entry, and each change reports a click, as Ctrl+Space and Ctrl+A do.
TEST_F(AccessibleList, TheSelectionInterfaceMarksAsTheKeyboardDoes)
{
    auto* selection = dynamic_cast<AccessibleSelection*>(iface);
    ASSERT_NE(selection, nullptr);
    int clicks = 0;
    QObject::connect(&list, &FileListBox::clicked, [&] { ++clicks; });
    EXPECT_TRUE(selection->selectChild(3));
    EXPECT_TRUE(selection->selectChild(1));
    EXPECT_FALSE(selection->selectChild(5));
    EXPECT_EQ(list.caret(), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(selection->selectedChildCount(), 2);
    // The index counts marked entries in list order, not in the order of marking: row 3 was marked
    // first, yet index 0 is row 1.
    EXPECT_EQ(selection->selectedChild(0), iface->child(1));
    EXPECT_EQ(selection->selectedChild(1), iface->child(3));
    EXPECT_EQ(selection->selectedChild(2), nullptr);
    EXPECT_TRUE(selection->isChildSelected(3));
    EXPECT_TRUE(selection->deselectChild(3));
    EXPECT_FALSE(list.isSelected(3));
    EXPECT_EQ(list.caret(), 3);
    EXPECT_TRUE(selection->selectAll());
    EXPECT_EQ(list.selectedCount(), 5);
    EXPECT_TRUE(selection->clearSelection());
    EXPECT_EQ(list.selectedCount(), 0);
    // Two entries selected, one deselected, then selectAll and clearSelection make five; the
    // refused selectChild(5) adds none.
    EXPECT_EQ(clicks, 5);
}
