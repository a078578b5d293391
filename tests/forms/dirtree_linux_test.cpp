// The folder tree on Linux: names no other system can hold (bytes that are no UTF-8, control
// characters, names alike but for case), links, its roots (home, "/", the shares gvfs
// mounted), and how little it reads, seen through inotify.

#include "dirtree_fixture.h"

#include "platform/shell.h"

#include "support/environment.h"

#include <gtest/gtest.h>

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

// A name that is no UTF-8 is kept byte for byte in the path and shown with the replacement
// character; a link to a folder is followed as a folder, round a loop too.
TEST_F(DirtreeTest, NamesThatAreNoUtf8AndLinkedFoldersAreSelected)
{
    const std::string odd = "bild\xff";
    tree.folder(odd + "/x");
    tree.folder(odd + "/neu/y");
    tree.folder("a/b");
    tree.symlink("..", "a/schleife");
    for (const std::string& folder : {odd + "/x/", std::string("a/schleife/a/schleife/a/b/")}) {
        SCOPED_TRACE(folder);
        dir.setDirectory(tree.path(folder));
        EXPECT_EQ(dir.Directory(), tree.path(folder));
    }
    dir.setDirectory(tree.path(odd + "/neu"));
    QTreeWidgetItem* selected = entryOf(tree.path(odd + "/neu/"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(childTexts(tree.path(odd + "/neu/")), QStringList{"y"});
    EXPECT_EQ(selected->parent()->text(0), QString::fromUtf8("bild\xef\xbf\xbd"));
}

TEST_F(DirtreeTest, NamesAlikeButForCaseAreBothShownInTheOrderOfTheirBytes)
{
    for (const char* name : {"b", "A", "c", "B"})
        tree.folder(name);
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), (QStringList{"A", "B", "b", "c"}));
}

TEST_F(DirtreeTest, NamesWithControlCharactersShowOnOneLineAsTheFileListShowsThem)
{
    tree.folder("tab\there");
    tree.folder("esc\x1b");
    dir.setDirectory(tree.root());
    EXPECT_EQ(childTexts(tree.root()), (QStringList{QStringLiteral("esc\uFFFD"), QStringLiteral("tab here")}));
}

// The home folder comes first and the file system "/" second, each named as the desktop names
// them; "/" is looked into for one subfolder.
TEST_F(DirtreeTest, TheRootsAreHomeThenTheFileSystem)
{
    dir.show();
    ASSERT_GE(dir.topLevelItemCount(), 2);
    EXPECT_EQ(Tdirtree::payload(dir.topLevelItem(0))->Path, files::homeFolder());
    EXPECT_EQ(dir.topLevelItem(0)->text(0), "Persönlicher Ordner");
    QTreeWidgetItem* fileSystem = dir.topLevelItem(1);
    EXPECT_EQ(Tdirtree::payload(fileSystem)->Path, "/");
    EXPECT_EQ(fileSystem->text(0), "Dateisystem");
    ASSERT_EQ(fileSystem->childCount(), 1);
    EXPECT_EQ(fileSystem->child(0)->text(0), " ");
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

}  // namespace
