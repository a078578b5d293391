#include "forms/dirtree.h"

#include "platform/shell.h"

#include "support/environment.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Reports whether a folder was opened (for listing) since the watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool opened() const
    {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        while (read(fd_, buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

private:
    int fd_;
};

// A fresh tree per test, kept to the home folder and "/" so that the machine's other volumes
// and shares play no part.
class DirtreeTest : public ::testing::Test
{
protected:
    DirtreeTest()
    {
        for (const files::Root& root : files::roots()) {
            if (root.path != files::homeFolder() && root.path != "/")
                volumes_.push_back(root.path);
        }
        dir.OnAddDir = [this](const std::string& path, bool& add) {
            add = std::find(volumes_.begin(), volumes_.end(), path) == volumes_.end();
        };
        dir.resize(400, 600);
    }

    QTreeWidgetItem* entryOf(const std::string& path) const
    {
        for (QTreeWidgetItemIterator it(const_cast<Tdirtree*>(&dir)); *it; ++it) {
            if (const tdirname* p = Tdirtree::payload(*it); p && p->Path == path)
                return *it;
        }
        return nullptr;
    }

    QStringList childTexts(const std::string& path) const
    {
        QStringList texts;
        QTreeWidgetItem* item = entryOf(path);
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    TempTree tree;
    Tdirtree dir;

private:
    std::vector<std::string> volumes_;
};

TEST_F(DirtreeTest, DirectoryWriteSelectsAndReadsBack)
{
    const std::string odd = "bild\xff";
    const std::string longName(255, 'l');
    tree.folder("a/b/c");
    tree.folder(odd + "/x");
    tree.folder(odd + "/neu/y");
    tree.folder(longName);
    tree.symlink("..", "a/schleife");
    EXPECT_EQ(dir.Directory(), "?");

    struct Case
    {
        std::string written, expected;
    };
    const Case cases[] = {
        {tree.path("a/b"), tree.path("a/b/")},
        {"/", "/"},
        {tree.path("a/b/c/"), tree.path("a/b/c/")},
        {tree.path("fehlt/"), tree.path("a/b/c/")},
        {tree.path("a/b/c/datei/"), tree.path("a/b/c/")},
        {"?", tree.path("a/b/c/")},
        {"", tree.path("a/b/c/")},
        {std::string("/tm\0p/", 6), tree.path("a/b/c/")},
        {tree.path(odd + "/x"), tree.path(odd + "/x/")},
        {tree.path(longName), tree.path(longName + "/")},
        {tree.path("a/schleife/a/schleife/a/b/"), tree.path("a/schleife/a/schleife/a/b/")},
        {files::homeFolder(), files::homeFolder()},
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
    dir.setDirectory(tree.path(odd + "/neu"));
    QTreeWidgetItem* selected = entryOf(tree.path(odd + "/neu/"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(childTexts(tree.path(odd + "/neu/")), QStringList{"y"});
    EXPECT_FALSE(selected->isExpanded());
    EXPECT_TRUE(selected->parent()->isExpanded());
    EXPECT_EQ(selected->parent()->text(0), QString::fromUtf8("bild\xef\xbf\xbd"));
}

TEST_F(DirtreeTest, ReadingStaysLazy)
{
    tree.folder("a/b/c/d");
    dir.setDirectory(tree.path("a/"));
    OpenWatch b(tree.path("a/b/"));
    OpenWatch c(tree.path("a/b/c/"));
    QTreeWidgetItem* a = entryOf(tree.path("a/"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->childCount(), 1);  // a was read on the way, b not yet looked into

    a->setExpanded(true);
    EXPECT_TRUE(b.opened());    // probed for one subfolder
    EXPECT_FALSE(c.opened());   // below the opened level: never read
    EXPECT_EQ(childTexts(tree.path("a/b/")), QStringList{" "});

    a->setExpanded(false);
    a->setExpanded(true);  // closing keeps the children, opening again reads nothing
    EXPECT_FALSE(b.opened());
    EXPECT_EQ(childTexts(tree.path("a/")), QStringList{"b"});
}

TEST_F(DirtreeTest, OpeningSortsWithoutCaseAndFiltersAttributes)
{
    for (const char* name : {"b", "A", "c", "B", ".versteckt"})
        tree.folder(name);
    tree.file("datei");
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), (QStringList{".versteckt", "A", "B", "b", "c"}));

    dir.setDirType(dtNormal);  // re-reads; hidden folders now stay out
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), (QStringList{"A", "B", "b", "c"}));
    dir.setDirectory(tree.path(".versteckt/"));
    EXPECT_EQ(dir.Directory(), tree.root());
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
        EXPECT_EQ(admittedByAttributes(c.type, a), c.admitted) << c.type << c.hidden << c.system << c.archive;
    }
}

TEST(DirtreeRules, RecycleBinAndRoots)
{
    EXPECT_FALSE(refusedBelowRecycleBin("/x/RECYCLED/"));
    EXPECT_TRUE(refusedBelowRecycleBin("/x/Recycled/a/"));
    EXPECT_FALSE(refusedBelowRecycleBin("/x/recycled2/a/"));
    EXPECT_FALSE(refusedBelowRecycleBin("/recycled"));
    EXPECT_EQ(longestRootPrefix({"/", "/home/u/", "/media/u/stick/"}, "/home/u/bilder/"), "/home/u/");
    EXPECT_EQ(longestRootPrefix({"/", "/home/u/"}, "/home/ux/"), "/");
    EXPECT_EQ(longestRootPrefix({"/home/u/"}, "?"), "");
}

TEST_F(DirtreeTest, RecycleBinRuleHidesWhatLiesBelow)
{
    tree.folder("Recycled/x");
    dir.setGoBelowRecycleBin(false);
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), "?");
    dir.setDirectory(tree.path("Recycled/"));
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), tree.path("Recycled/"));
    EXPECT_TRUE(childTexts(tree.path("Recycled/")).isEmpty());

    dir.setGoBelowRecycleBin(true);  // re-reads and keeps the selection
    EXPECT_EQ(dir.Directory(), tree.path("Recycled/"));
    dir.setDirectory(tree.path("Recycled/x/"));
    EXPECT_EQ(dir.Directory(), tree.path("Recycled/x/"));
}

TEST_F(DirtreeTest, RereadKeepsTheFolderOrFallsBackToItsRoot)
{
    tree.folder("a/b");
    dir.setDirectory(tree.path("a/b/"));
    tree.folder("a/neu");  // a was read already: only a rebuild shows it
    EXPECT_TRUE(childTexts(tree.path("a/")).indexOf("neu") < 0);
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), tree.path("a/b/"));
    EXPECT_EQ(childTexts(tree.path("a/")), (QStringList{"b", "neu"}));

    std::filesystem::remove_all(tree.path("a"));
    QSignalSpy clicks(&dir, &Tdirtree::OnClick);
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), "/");
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(DirtreeTest, RereadWithNothingSelectedTakesARootsLastFolder)
{
    tree.folder("a");
    dir.setDirectory(tree.path("a/"));  // remembered for the root "/"
    dir.clearSelection();
    dir.RereadFolders();
    // The home root comes first; it was never left, so it stands for itself.
    EXPECT_EQ(dir.Directory(), files::homeFolder());

    // Roots that are not looked into are passed over up to the last one, here "/".
    dir.setFastLoad(true);
    dir.clearSelection();
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), tree.path("a/"));
}

TEST_F(DirtreeTest, PlaceholdersOfTheRoots)
{
    dir.setFastLoad(true);
    dir.show();
    ASSERT_GE(dir.topLevelItemCount(), 2);
    for (int i = 0; i < dir.topLevelItemCount(); ++i)
        EXPECT_EQ(dir.topLevelItem(i)->child(0)->text(0), "u**");
    EXPECT_EQ(dir.Directory(), "?");

    Tdirtree probing;
    probing.OnAddDir = dir.OnAddDir;
    probing.show();
    ASSERT_GE(probing.topLevelItemCount(), 2);
    QTreeWidgetItem* fileSystem = probing.topLevelItem(1);
    EXPECT_EQ(Tdirtree::payload(fileSystem)->Path, "/");
    EXPECT_EQ(fileSystem->text(0), "Dateisystem");
    ASSERT_EQ(fileSystem->childCount(), 1);
    EXPECT_EQ(fileSystem->child(0)->text(0), " ");
    EXPECT_EQ(probing.topLevelItem(0)->text(0), "Persönlicher Ordner");
}

// A share that gvfs mounted is a root like a network drive: after home and "/", named for its
// share and server, with the network drive's icon, looked into like a fixed drive, with a
// memory of its own, hidden where network drives are not allowed. Its path keeps its colon,
// commas, equals signs and escapes.
TEST_F(DirtreeTest, GvfsSharesAreNetworkDrives)
{
    TempTree runtime;
    const std::string share = runtime.path("gvfs/smb-share:server=nas,share=meine%20fotos/");
    const std::string summer = share + "2024,Sommer=gut/";
    runtime.folder("gvfs/smb-share:server=nas,share=meine%20fotos/2024,Sommer=gut");
    const ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.root().c_str());
    const auto shareRoot = [this, &share]() -> QTreeWidgetItem* {
        for (int i = 0; i < dir.topLevelItemCount(); ++i) {
            if (Tdirtree::payload(dir.topLevelItem(i))->Path == share)
                return dir.topLevelItem(i);
        }
        return nullptr;
    };
    dir.show();
    QTreeWidgetItem* root = shareRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(dir.indexOfTopLevelItem(root), dir.topLevelItemCount() - 1);
    EXPECT_GE(dir.indexOfTopLevelItem(root), 2);
    EXPECT_EQ(root->text(0), "meine fotos auf nas");
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(image(root->icon(0)), image(shell::rootIcon(files::RootKind::Remote, false)));
    EXPECT_NE(image(root->icon(0)), image(shell::rootIcon(files::RootKind::Fixed, false)));
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), " ");

    dir.setDirectory(summer);
    EXPECT_EQ(dir.Directory(), summer);
    QTreeWidgetItem* top = dir.currentItem();
    while (top && top->parent())
        top = top->parent();
    EXPECT_EQ(top, root);
    // With every root unread the last one, the share, takes its remembered folder.
    dir.setDirectory(files::homeFolder());
    dir.setFastLoad(true);
    dir.clearSelection();
    dir.RereadFolders();
    EXPECT_EQ(dir.Directory(), summer);

    dir.setAllowNetwork(false);
    EXPECT_FALSE(shareRoot());
    dir.setAllowNetwork(true);
    EXPECT_TRUE(shareRoot());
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
    EXPECT_EQ(dir.Directory(), tree.path("a/"));
}

TEST_F(DirtreeTest, OnAddDirDecides)
{
    tree.folder("ja");
    tree.folder("nein");
    dir.OnAddDir = [](const std::string& path, bool& add) { add = path.find("/nein/") == std::string::npos; };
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
    EXPECT_EQ(dir.Directory(), tree.path("b/"));
    EXPECT_EQ(changes.count(), 1);
    clickAt(centreOf("b/"));  // already selected
    EXPECT_EQ(clicks.count(), 2);
    clickAt(centreOf("a/"), Qt::RightButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(dir.Directory(), tree.path("b/"));

    QTreeWidgetItem* a = entryOf(tree.path("a/"));
    const QRect row = dir.visualItemRect(a);
    clickAt(QPoint(row.left() - dir.indentation() / 2, row.center().y()));  // the expand button
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(dir.Directory(), tree.path("b/"));
    a->setExpanded(false);

    dir.setFocus();
    QTest::keyClick(&dir, Qt::Key_Up);
    EXPECT_EQ(dir.Directory(), tree.path("a/"));
    dir.setDirectory(tree.path("b/"));
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(changes.count(), 3);

    // With only the roots shown, the bottom of the view is empty space.
    dir.collapseAll();
    dir.setDirectory(files::homeFolder());
    QApplication::processEvents();
    clickAt(QPoint(dir.viewport()->width() / 2, dir.viewport()->height() - 2));
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(dir.Directory(), files::homeFolder());
}

// Once a folder is selected the tree keeps one: a click with Ctrl or Shift selects the clicked
// folder, and Ctrl+Space does not take the selection away.
TEST_F(DirtreeTest, ModifiedClicksStillSelectTheClickedFolder)
{
    tree.folder("a");
    tree.folder("b");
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
        EXPECT_EQ(dir.Directory(), tree.path(c.folder)) << "click " << n;
        EXPECT_EQ(clicks.count(), n) << "click " << n;
    }
    dir.setFocus();
    QTest::keyClick(&dir, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(dir.Directory(), tree.path("a/"));
}

TEST_F(DirtreeTest, EditingALabelChangesOnlyItsText)
{
    tree.folder("alt");
    dir.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.setDirectory(tree.path("alt/"));
    dir.setFocus();
    QTest::keyClick(&dir, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &dir);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "neu");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor's data is committed by a queued call
    EXPECT_EQ(entryOf(tree.path("alt/"))->text(0), "neu");
    EXPECT_EQ(dir.Directory(), tree.path("alt/"));
    EXPECT_TRUE(tree.exists("alt"));
    EXPECT_FALSE(tree.exists("neu"));

    dir.setReadonly(true);
    QTest::keyClick(&dir, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), &dir);
}

}  // namespace

namespace {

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
    for (const Case c : {Case{145, true}, Case{2000, false}}) {
        SCOPED_TRACE(c.width);
        dir.resize(c.width, 300);
        QCoreApplication::processEvents();
        dir.scrollToItem(item);
        const QRect label = dir.visualItemRect(item);
        const int textWidth = dir.fontMetrics().horizontalAdvance(item->text(0));
        EXPECT_GE(label.width(), textWidth) << "the whole label has room";
        EXPECT_EQ(dir.horizontalScrollBar()->isVisible(), c.scrolls);
    }
}

}  // namespace
