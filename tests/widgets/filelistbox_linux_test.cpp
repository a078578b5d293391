// The file list on what only Linux has: entries that are neither files nor folders, links,
// names of bytes that are no UTF-8, and a process that stays in a folder that goes away.

#include "widgets/filelistbox.h"

#include "listentries.h"

#include "platform/files.h"
#include "support/isolation.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

// Hidden files, folders and links to them, dead links, pipes stay out; a link to a file and a
// name that is no UTF-8 are listed.
TEST(FileListBox, ListsOnlyPlainFilesAndLinksToThem)
{
    TempTree tree;
    tree.file("b.txt");
    tree.file(".hidden");
    tree.file("\xFF.bin");
    tree.folder("sub");
    tree.symlink("b.txt", "link.txt");
    tree.symlink("sub", "dirlink");
    tree.symlink("nowhere", "dead");
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);

    FileListBox list;
    list.setFileName(tree.root());
    EXPECT_EQ(entries(list), (Names{"b.txt", "link.txt", "\xFF.bin"}));
}

// The process stands in the shown folder, which Linux lets another program remove.
TEST(FileListBox, AShownFolderThatVanishesIsReportedAndShowsNothing)
{
    TempTree tree;
    tree.file("here/a");
    FileListBox list;
    list.setDirectory(tree.path("here"));
    // A re-read reports it and shows nothing, the marks gone.
    list.setSelected(0, true);
    std::filesystem::remove_all(tree.path("here"));
    EXPECT_THROW(list.reread(), files::IoError);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_EQ(list.caret(), -1);
    EXPECT_THROW(list.setMask("*.txt"), files::IoError);
    EXPECT_EQ(list.count(), 0);
}

// A folder that can be entered but not read (-wx), clicked while the listed folder is intact,
// gone, or replaced by another folder of its name; and a re-read of a folder that became
// unreadable. Each time the list shows the entries of the folder the process stands in, or
// nothing. Run as an ordinary user: root reads every folder.
TEST(FileListBox, ShowsTheEntriesOfTheProcesssFolderOrNothing)
{
    struct Case
    {
        const char* what;
        void (*change)(const TempTree&);  // done to the listed folder x before the operation
        bool reread;                      // re-read x instead of entering y
        const char* standIn;              // where the process stands afterwards
        Names shown;
    };
    const Case cases[] = {
        {"x intact", [](const TempTree&) {}, false, "x", {"a", "b"}},
        {"x removed", [](const TempTree& t) { std::filesystem::remove_all(t.path("x")); }, false, "y", {}},
        {"x renamed, another x made",
         [](const TempTree& t) {
             std::filesystem::rename(t.path("x"), t.path("x2"));
             t.file("x/other");
         },
         false, "x", {}},
        {"x unreadable, re-read", [](const TempTree& t) { ::chmod(t.path("x").c_str(), 0300); }, true, "x", {}},
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.file("x/a");
        tree.file("x/b");
        tree.file("y/secret");
        const auto user = ordinaryUserOwning(tree.root());
        if (user && !user->ok())
            GTEST_SKIP() << user->reason();
        ::chmod(tree.path("y").c_str(), 0300);

        FileListBox list;
        list.setDirectory(tree.path("x"));
        list.setSelected(0, true);
        c.change(tree);
        EXPECT_THROW(c.reread ? list.reread() : list.setDirectory(tree.path("y")), files::IoError) << c.what;
        EXPECT_EQ(entries(list), c.shown) << c.what;
        EXPECT_EQ(list.selectedCount(), c.shown.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(list.directory(), tree.path(c.standIn)) << c.what;
        EXPECT_EQ(files::folderIdentity("."), files::folderIdentity(tree.path(c.standIn))) << c.what;
        ::chmod(tree.path("y").c_str(), 0700);
        EXPECT_TRUE(tree.exists("y/secret")) << c.what;
    }
}
