/*
 * Checks the file list from its helper functions up to its drawing: mask matching, reading and
 * changing folders, marks and caret, drags, and colours with and without the focus. The first
 * tests call the filelist functions directly or use lists of their own on temporary folders. The
 * later ones share ListFixture, whose helpers turn row numbers into mouse events sent straight to
 * the viewport, after which marks() and the caret are compared with the expected state. Entering a
 * folder also changes the current folder of the process, which the tests therefore share.
 */
#include "widgets/filelistbox.h"
#include "widgets/dragdata.h"

#include "listentries.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <set>

namespace {

// The names of a list, as strings to compare.
Names strings(const files::NameList& names)
{
    // Order and duplicates are kept, since the mask tests expect both to be exact.
    Names result;
    for (std::size_t i = 0; i < names.size(); ++i)
        result.emplace_back(names[i]);
    return result;
}

// Asks row by row instead of trusting selectedCount(), so a test can compare exactly which rows
// are marked.
std::set<int> marks(const FileListBox& list)
{
    std::set<int> result;
    for (int i = 0; i < list.count(); ++i)
        if (list.isSelected(i))
            result.insert(i);
    return result;
}

// A shown list of the five files a.txt … e.txt.
struct ListFixture : ::testing::Test
{
    // Declared before the list, so the folder's object outlives the list that shows it.
    TempTree tree;
    FileListBox list;

    void SetUp() override
    {
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            tree.file(name);
        list.setDirectory(tree.root());
        list.resize(150, 200);
        list.show();
    }

    // The middle of a row in viewport coordinates, right only while the list is not scrolled. With
    // rows 16 high, row 2 gives y = 2 * 16 + 8 = 40. A row past the last entry gives a point in
    // the blank area, which click(7) uses.
    QPoint rowPoint(int row, QPoint offset = {}) const
    {
        return QPoint(20, row * list.itemHeight() + list.itemHeight() / 2) + offset;
    }

    // Delivers the event synchronously, so its effects can be checked on return. button is the one
    // that changed and buttons those held afterwards: a move has no changed button but the left
    // one held, a release has the left one changed and none held.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = list.viewport();
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
        QCoreApplication::sendEvent(viewport, &event);
    }
    void press(int row, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, rowPoint(row), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void moveBy(int row, QPoint offset, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseMove, rowPoint(row, offset), Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void release(int row, QPoint offset = {}, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonRelease, rowPoint(row, offset), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        press(row, modifiers);
        release(row, {}, modifiers);
    }
    // Goes through setSelected, which moves neither caret nor anchor and reports no click, so a
    // test can prepare marks without disturbing what it measures.
    void markOnly(std::set<int> rows)
    {
        for (int i = 0; i < list.count(); ++i)
            list.setSelected(i, rows.count(i) > 0);
    }
};

}  // namespace

TEST(FilePatterns, MatchWithoutRegardToCase)
{
    struct Case { const char* name; const char* pattern; bool match; };
    // "*.*" takes names without a dot too, and "a.*" takes plain "a". A pattern ending in "."
    // wants a name without an extension: "?." takes "a" but neither "ab" nor, as "*.", "a.jpg". A
    // pattern with "|", "/" or ":" matches nothing, not even "a|y" itself. Case is ignored beyond
    // ASCII, and a byte that is no UTF-8 counts as one character for "?" and "*".
    const Case cases[] = {
        {"a.jpg", "*.*", true},       {"README", "*.*", true},       {"A.JPG", "*.jpg", true},
        {"a.jpg", "*.JPG", true},     {"a.jpeg", "*.jpg", false},    {"a.jpg.txt", "*.jpg", false},
        {"x.tar.gz", "*.gz", true},   {"abc", "a?c", true},          {"ac", "a?c", false},
        {"abab", "*b*b", true},       {"abba", "*b*b", false},       {"a", "a.*", true},
        {"a.jpg", "", false},         {"a.jpg", "x|y", false},       {"a|y", "a|y", false},
        {"a.jpg", "*/a.jpg", false},  {"a.jpg", "*:*", false},       {"\xC3\x84rger.txt", "\xC3\xA4*", true},
        {"\xFF.jpg", "*.jpg", true},  {"\xFF.jpg", "?.JPG", true},   {"\xFF.jpg", "*.png", false},
        // The neighbours of "*.": every name, one character, names without an extension, blanks.
        {"README", "*", true},        {"a.b.c", "*", true},          {"a", "?", true},
        {"ab", "?", false},           {"README", "*.", true},        {"Makefile", "M*.", true},
        {"a.jpg", "*.", false},       {"a.", "*.", true},            {"a", "?.", true},
        {"ab", "?.", false},          {"x.tar.gz", "*.", false},     {"a.jpg ", "*.jpg ", true},
        {"a.jpg", "*.jpg ", false},   {"a.jpg ", "*.jpg", false},    {"a b", "* *.", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filelist::matchesPattern(c.name, QString::fromUtf8(c.pattern)), c.match)
            << c.name << " against " << c.pattern;
}

TEST(FilePatterns, PatternListListsOncePerMatchAndSorts)
{
    const Names names = {"b.jpg", "A.JPG", "c.txt", "a.jpg"};
    struct Case { const char* mask; Names expected; };
    // Each part between semicolons adds its own matches before the sorting. For "*.jpg;b*" the
    // first part gives A.JPG, a.jpg and b.jpg, the second b.jpg again, so b.jpg stands there
    // twice. An empty or invalid part adds nothing and leaves the other parts working.
    const Case cases[] = {
        {"*.*", {"A.JPG", "a.jpg", "b.jpg", "c.txt"}},
        {"*.jpg", {"A.JPG", "a.jpg", "b.jpg"}},
        {";*.jpg", {"A.JPG", "a.jpg", "b.jpg"}},
        {"", {}},
        {"x|y", {}},
        {"x|y;*.txt", {"c.txt"}},
        {"*.jpg;b*", {"A.JPG", "a.jpg", "b.jpg", "b.jpg"}},
        {"*.*;*.*", {"A.JPG", "A.JPG", "a.jpg", "a.jpg", "b.jpg", "b.jpg", "c.txt", "c.txt"}},
    };
    files::NameList list;
    for (const std::string& name : names)
        list.push_back(name);
    for (const Case& c : cases)
        EXPECT_EQ(strings(filelist::applyMask(list, QString::fromUtf8(c.mask))), c.expected) << "mask " << c.mask;
}

TEST(FilePatterns, PressPlansAndThreshold)
{
    struct Case { bool marked; Qt::KeyboardModifiers modifiers; bool keepMarks; bool drag; };
    // keepMarks says that the press itself leaves the marks untouched. It is false for Ctrl on an
    // unmarked entry because that press adds a mark, not because the others are dropped.
    const Case cases[] = {
        {true, Qt::NoModifier, true, true},        {true, Qt::ControlModifier, true, true},
        {true, Qt::ShiftModifier, false, false},   {false, Qt::NoModifier, false, true},
        {false, Qt::ControlModifier, false, false}, {false, Qt::ShiftModifier, false, false},
    };
    for (const Case& c : cases) {
        const filelist::PressPlan plan = filelist::planPress(c.marked, c.modifiers);
        EXPECT_EQ(plan.keepMarks, c.keepMarks) << c.marked << " " << c.modifiers.toInt();
        EXPECT_EQ(plan.prepareDrag, c.drag) << c.marked << " " << c.modifiers.toInt();
    }
    const QPoint p(10, 10);
    // The axes are judged separately: (4, 4) is about 5.7 px away in a straight line and still too
    // little, while 5 px along one axis is enough in either direction.
    EXPECT_FALSE(filelist::dragThresholdReached(p, p + QPoint(4, 4)));
    EXPECT_FALSE(filelist::dragThresholdReached(p, p + QPoint(-4, 0)));
    EXPECT_TRUE(filelist::dragThresholdReached(p, p + QPoint(5, 0)));
    EXPECT_TRUE(filelist::dragThresholdReached(p, p + QPoint(0, -5)));
}

TEST(FileListBox, ListsTheFilesSortedWithoutRegardToCase)
{
    TempTree tree;
    tree.file("b.txt");
    tree.file("A.txt");
    tree.file("C.dat");
    tree.folder("sub");

    FileListBox list;
    EXPECT_EQ(list.mask(), "*.*");
    list.setFileName(tree.root());
    EXPECT_EQ(entries(list), (Names{"A.txt", "b.txt", "C.dat"}));
    EXPECT_EQ(list.directory(), withoutSlash(tree.root()));
    // The process moves into the listed folder as well; the list does not merely remember a path.
    EXPECT_EQ(paths::normalised(files::currentFolder(), "/"), list.directory());
    EXPECT_EQ(list.caret(), 0);
    EXPECT_EQ(list.selectedCount(), 0);
}

TEST(FileListBox, MaskStaysAcrossFoldersAndOnlyAnotherTextRereads)
{
    TempTree tree;
    tree.file("one/A.JPG");
    tree.file("one/b.jpg");
    tree.file("one/c.png");
    tree.file("two/c.jpg");
    tree.file("two/d.txt");
    FileListBox list;
    list.setDirectory(tree.path("one"));
    list.setMask(";*.jpg");
    EXPECT_EQ(entries(list), (Names{"A.JPG", "b.jpg"}));

    list.setDirectory(tree.path("two"));
    EXPECT_EQ(entries(list), (Names{"c.jpg"}));

    // Added without telling the list, so that e.jpg appearing shows that the folder was read
    // again, and its absence that it was not.
    tree.file("two/e.jpg");
    list.setMask(";*.jpg");  // the same text: no re-read
    EXPECT_EQ(entries(list), (Names{"c.jpg"}));
    list.setMask(";*.JPG");  // compared case-sensitively: another text
    EXPECT_EQ(entries(list), (Names{"c.jpg", "e.jpg"}));
    list.setMask("*.*");
    EXPECT_EQ(entries(list), (Names{"c.jpg", "d.txt", "e.jpg"}));
}

TEST(FileListBox, SameFolderAgainDoesNothingUntilReread)
{
    TempTree tree;
    tree.file("a");
    FileListBox list;
    list.setDirectory(tree.root());
    list.setSelected(0, true);
    tree.file("b");
    list.setFileName(tree.root());
    // The same folder with and without the closing slash counts as one, so neither call reads it
    // again: b stays out and the mark survives.
    list.setDirectory(withoutSlash(tree.root()));
    EXPECT_EQ(entries(list), (Names{"a"}));
    EXPECT_TRUE(list.isSelected(0));

    list.reread();
    EXPECT_EQ(entries(list), (Names{"a", "b"}));
}

TEST(FileListBox, EntriesReadJustBeforeServeTheirOwnFolderOnly)
{
    TempTree tree;
    tree.file("x/a");
    tree.file("y/b");
    std::error_code error;
    FileListBox list;
    // The entries handed over belong to y while x is being entered, so they must be ignored and x
    // itself read.
    list.setDirectory(tree.path("x"), files::readFolder(tree.path("y/"), error));
    EXPECT_EQ(entries(list), (Names{"a"}));

    // Taken before y/c exists. The list showing only b therefore proves that it used these entries
    // and did not read the folder itself.
    files::FolderEntries known = files::readFolder(tree.path("y/"), error);
    tree.file("y/c");
    list.setFileName(tree.path("y/"), std::move(known));
    EXPECT_EQ(entries(list), (Names{"b"}));  // taken from the entries, not read again
    list.reread();
    EXPECT_EQ(entries(list), (Names{"b", "c"}));
}

TEST(FileListBox, FolderThatCannotBeEnteredKeepsTheOldOne)
{
    TempTree tree;
    tree.file("here/a");
    tree.folder("gone");
    FileListBox list;
    list.setDirectory(tree.path("here"));
    std::filesystem::remove(tree.path("gone"));

    // Caught by hand because the message and the code matter too: the message must name the
    // folder, and the code must say that it does not exist.
    try {
        list.setDirectory(tree.path("gone/"));
        FAIL() << "no error for a missing folder";
    } catch (const files::IoError& error) {
        EXPECT_NE(std::string(error.what()).find(tree.path("gone")), std::string::npos) << error.what();
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    // A failed change must leave the directory, the process's folder and the entries as they were,
    // still agreeing with each other.
    EXPECT_EQ(list.directory(), tree.path("here"));
    EXPECT_EQ(paths::normalised(files::currentFolder(), "/"), tree.path("here"));
    EXPECT_EQ(entries(list), (Names{"a"}));
}

TEST(FileListBox, ManyNamesScrollToTheCaretAndLeaveNoHourglass)
{
    TempTree tree;
    for (int i = 0; i < 150; ++i) {
        // Numbers from 1000 to 1149 all have four digits, so the order by name is also the order
        // by number.
        std::string name = "f";  // appended, as "f" + std::to_string(...) trips GCC 12's false -Wrestrict
        name += std::to_string(1000 + i);
        tree.file(name);
    }
    FileListBox list;
    list.resize(150, 130);
    list.show();
    list.setDirectory(tree.root());
    EXPECT_EQ(list.count(), 150);
    // A busy cursor set while reading many names must be taken back by the time the call returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.caret(), 149);
    // The division leaves out a row that is only partly visible. With a viewport 126 high and rows
    // of 13 there are 9 full rows, and the point tested is 8 * 13 + 1 = 105, just inside the last
    // of them, where End must have put the final entry.
    const int fullRows = list.viewport()->height() / list.itemHeight();
    EXPECT_EQ(list.indexAt(QPoint(5, (fullRows - 1) * list.itemHeight() + 1)), 149);
    QTest::keyClick(&list, Qt::Key_PageUp);
    const int caret = list.caret();
    EXPECT_LT(caret, 149);
    // After Page Up the caret's entry is the topmost row.
    EXPECT_EQ(list.indexAt(QPoint(5, 1)), caret);
}

TEST_F(ListFixture, FileNameOnlyWhileTheCaretEntryIsMarked)
{
    EXPECT_EQ(list.fileName(), "");
    list.setSelected(0, true);
    EXPECT_EQ(list.fileName(), tree.path("a.txt"));
    list.setCaret(1);
    // Entry 0 is still marked, but the caret has moved to an unmarked one, and only the caret's
    // entry can give the name.
    EXPECT_EQ(list.fileName(), "");
    list.setSelected(1, true);
    EXPECT_EQ(list.fileName(), tree.path("b.txt"));
}

TEST_F(ListFixture, RereadDropsMarksAndPutsCaretFirst)
{
    list.setSelected(1, true);
    list.setSelected(3, true);
    list.setCaret(3);
    list.reread();
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_EQ(marks(list), std::set<int>{});
    EXPECT_EQ(list.caret(), 0);
}

TEST_F(ListFixture, SettingMarksIsNoUserClick)
{
    QSignalSpy clicks(&list, &FileListBox::clicked);
    list.setCaret(2);
    list.setSelected(4, true);
    list.setSelected(1, true);
    // Marking an entry twice must not count it twice, as the 2 below shows.
    list.setSelected(1, true);
    EXPECT_EQ(list.selectedCount(), 2);
    EXPECT_EQ(list.caret(), 2);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ListFixture, MouseClicksMarkAsInADesktopList)
{
    QSignalSpy clicks(&list, &FileListBox::clicked);
    struct Step { int row; Qt::KeyboardModifiers modifiers; std::set<int> expected; };
    // The steps build on each other. A click without Shift sets the anchor and a Shift click spans
    // from it: after Ctrl on 3, Shift on 4 marks 3 to 4 and drops 1. After Ctrl on 0, Ctrl+Shift
    // on 1 adds 0 to 1 and keeps 3 and 4.
    const Step steps[] = {
        {1, Qt::NoModifier, {1}},
        {3, Qt::ControlModifier, {1, 3}},
        {4, Qt::ShiftModifier, {3, 4}},        // from the anchor, the others dropped
        {0, Qt::ControlModifier, {0, 3, 4}},
        {1, Qt::ControlModifier | Qt::ShiftModifier, {0, 1, 3, 4}},
        {3, Qt::ControlModifier, {0, 1, 3, 4}},  // Ctrl on a marked entry keeps it for a drag
        {4, Qt::NoModifier, {4}},               // plain click on a marked entry: only that one
        {2, Qt::ControlModifier, {2, 4}},
        {2, Qt::ControlModifier | Qt::ShiftModifier, {2, 4}},
        {2, Qt::ShiftModifier, {2}},
    };
    int n = 0;
    for (const Step& s : steps) {
        click(s.row, s.modifiers);
        ++n;
        EXPECT_EQ(marks(list), s.expected) << "step " << n;
        EXPECT_EQ(list.caret(), s.row) << "step " << n;
        // One report per click, whether the marks change on the press or only on the release.
        EXPECT_EQ(clicks.count(), n) << "step " << n;
    }
    click(7);  // below the last entry
    EXPECT_EQ(clicks.count(), n);
    EXPECT_EQ(marks(list), std::set<int>{2});
}

TEST_F(ListFixture, KeyboardMovesCaretAndMarks)
{
    list.setFocus();
    QSignalSpy clicks(&list, &FileListBox::clicked);
    struct Step { int key; Qt::KeyboardModifiers modifiers; int caret; std::set<int> expected; };
    // These steps build on each other too. Shift+Home spans from the anchor that End left on 4, so
    // all five are marked. Up on the first entry stays there but marks it alone, and the letter C
    // jumps to c.txt.
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, {1}},
        {Qt::Key_Down, Qt::ShiftModifier, 2, {1, 2}},
        {Qt::Key_Down, Qt::ControlModifier, 3, {1, 2}},
        {Qt::Key_Space, Qt::ControlModifier, 3, {1, 2, 3}},
        {Qt::Key_Space, Qt::ControlModifier, 3, {1, 2}},
        {Qt::Key_End, Qt::NoModifier, 4, {4}},
        {Qt::Key_Home, Qt::ShiftModifier, 0, {0, 1, 2, 3, 4}},
        {Qt::Key_Up, Qt::NoModifier, 0, {0}},
        {Qt::Key_C, Qt::NoModifier, 2, {2}},
    };
    int n = 0;
    for (const Step& s : steps) {
        QTest::keyClick(&list, static_cast<Qt::Key>(s.key), s.modifiers);
        ++n;
        EXPECT_EQ(list.caret(), s.caret) << "step " << n;
        EXPECT_EQ(marks(list), s.expected) << "step " << n;
    }
    // Each key reports one click, even Ctrl+Down, which moves only the caret.
    EXPECT_EQ(clicks.count(), n);
}

TEST_F(ListFixture, DragStartsOnlyAsTheRulesSay)
{
    struct Case
    {
        const char* what;
        int row;
        Qt::KeyboardModifiers modifiers;
        QPoint move;
        bool drag;
        std::set<int> marksWhileHeld;
    };
    // The marks start as {1, 2} with the anchor on 0, which is why Shift on entry 2 gives {0, 1,
    // 2}. The first case moves 4 px on both axes and stays below the threshold; the unmarked entry
    // pressed with Ctrl goes beyond it and still starts no drag.
    const Case cases[] = {
        {"marked entry, 4 px", 2, Qt::NoModifier, {4, 4}, false, {1, 2}},
        {"marked entry, 5 px", 2, Qt::NoModifier, {5, 0}, true, {1, 2}},
        {"marked entry, 5 px up", 1, Qt::NoModifier, {0, -5}, true, {1, 2}},
        {"marked entry with Ctrl", 2, Qt::ControlModifier, {0, 6}, true, {1, 2}},
        {"unmarked entry", 4, Qt::NoModifier, {6, 0}, true, {4}},
        {"unmarked entry with Ctrl", 4, Qt::ControlModifier, {6, 0}, false, {1, 2, 4}},
        {"marked entry with Shift", 2, Qt::ShiftModifier, {6, 0}, false, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        list.reread();  // anchor and caret on the first entry
        markOnly({1, 2});
        QSignalSpy drags(&list, &FileListBox::dragStarting);
        press(c.row, c.modifiers);
        moveBy(c.row, c.move, c.modifiers);
        EXPECT_EQ(drags.count(), c.drag ? 1 : 0) << c.what;
        EXPECT_EQ(marks(list), c.marksWhileHeld) << c.what;
        if (c.drag) {
            // The drag object is a child of the list and is looked up before its posted deletion
            // is carried out.
            const QList<QDrag*> dragsLeft = list.findChildren<QDrag*>();
            ASSERT_FALSE(dragsLeft.isEmpty()) << c.what;
            EXPECT_TRUE(dragsLeft.last()->mimeData()->hasFormat(QString::fromLatin1(fileDragMimeType))) << c.what;
        }
        release(c.row, c.move, c.modifiers);
        if (c.drag) {
            EXPECT_EQ(marks(list), c.marksWhileHeld) << c.what << ": the drop acts on these";
        }
        // Posted deletions are delivered by name here, as no event loop runs to do it. Otherwise a
        // drag from an earlier case could be found in place of a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ListFixture, EarlyReleaseOnAMarkedEntryIsAClick)
{
    QSignalSpy clicks(&list, &FileListBox::clicked);
    markOnly({1, 2, 3});
    press(2);
    // A press on a marked entry may still become a drag, so nothing is reported until the release
    // decides. The 3 px move stays below the threshold, and the release then leaves only entry 2
    // marked.
    EXPECT_EQ(clicks.count(), 0);
    moveBy(2, {3, 0});
    release(2, {3, 0});
    EXPECT_EQ(marks(list), std::set<int>{2});
    EXPECT_EQ(list.caret(), 2);
    EXPECT_EQ(clicks.count(), 1);

    markOnly({1, 2, 3});
    press(3, Qt::ControlModifier);
    release(3, {}, Qt::ControlModifier);
    // With Ctrl the release keeps all the marks and only the caret moves to the entry.
    EXPECT_EQ(marks(list), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(list.caret(), 3);
}

TEST_F(ListFixture, DrawsMarkedRowsHighlighted)
{
    list.setSelected(1, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));  // the focus is the active window's
    list.setFocus();
    const QImage image = list.viewport()->grab().toImage();
    // Close to the right edge, clear of the short names, so the pixel shows the row's background
    // and not its text.
    const int x = image.width() - 5;
    EXPECT_EQ(image.pixelColor(x, rowPoint(1).y()), list.palette().color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(x, rowPoint(2).y()), list.palette().color(QPalette::Base));
}

// Records where a widget paints.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    // Grows with every paint event until a test empties it.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Passes the event on, so the widget still paints as usual.
        return false;
    }
};

// The caret's entry shows the focus mark, a line of its text's colour along its edge, while the
// list has the focus; without the focus the marks take other colours than with it, every mark
// drawn anew as the focus comes and goes.
TEST_F(ListFixture, FocusMarkAndInactiveMarksFollowTheFocus)
{
    // Row 1 has both a mark and the caret, row 2 only a mark. Row 2 being painted again shows that
    // a focus change redraws more than the caret's row.
    list.setSelected(1, true);
    list.setSelected(2, true);
    list.setCaret(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    const QColor active = list.palette().color(QPalette::Active, QPalette::Highlight);
    // The largest difference in any one channel: (200, 30, 30) against (190, 90, 40) gives 60.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    PaintWatch watch(list.viewport());
    // The list starts with the focus so that the first pass, which clears it, is a real change;
    // the second pass then gives it back.
    list.setFocus();
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        // Lets paints still pending from earlier steps happen before the record is emptied, so
        // that what is recorded afterwards comes from the focus change.
        QCoreApplication::processEvents();
        watch.painted = {};
        if (focused)
            list.setFocus();
        else
            list.clearFocus();
        ASSERT_EQ(list.hasFocus(), focused);
        QCoreApplication::processEvents();
        EXPECT_TRUE(watch.painted.contains(list.entryRect(2)));
        const QImage image = list.viewport()->grab().toImage();
        const int x = image.width() - 5;
        const QColor fill = image.pixelColor(x, rowPoint(1).y());
        // Row 1 begins at y = itemHeight, so this is its second line of pixels. With rows 16 high,
        // the edge is read at 17 and the fill at 24, the middle of the row.
        const QColor edge = image.pixelColor(x, list.itemHeight() + 1);
        if (focused) {
            EXPECT_EQ(fill, active);
            EXPECT_GT(distance(edge, fill), 80) << "the focus mark stands out";
        } else {
            EXPECT_GT(distance(fill, active), 40) << "the marks look inactive";
            EXPECT_EQ(edge, fill) << "no focus mark";
        }
    }
}
