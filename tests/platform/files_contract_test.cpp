// What the file layer promises on every system, built for each and run natively and under
// Wine: listing, moving without replacing, deleting files only, the current folder, names at
// the length limit and names holding a NUL. Each system's own test adds only what is its own
// (errors by their system codes, attributes, roots, names the other cannot hold).

#include "platform/files.h"
#include "platform/paths.h"

#include "support/infolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using FilesContract = InTempFolder;

TEST_F(FilesContract, MoveNeverReplacesAndKeepsBothContents)
{
    tree.file("a.txt", "A");
    tree.file("b.txt", "B");
    const std::error_code refused = files::moveWithoutReplacing("a.txt", "b.txt");
    // A std::error_code is true when it holds an error. In these tests EXPECT_TRUE on a call
    // therefore means it was refused, and EXPECT_FALSE that it worked.
    EXPECT_TRUE(refused);
    EXPECT_EQ(files::germanReason(refused), "Datei existiert bereits");
    // Reading both files back shows that the refusal came before either was touched.
    EXPECT_EQ(tree.read("a.txt"), "A");
    EXPECT_EQ(tree.read("b.txt"), "B");

    EXPECT_FALSE(files::moveWithoutReplacing("a.txt", "c.txt"));
    EXPECT_FALSE(tree.exists("a.txt"));
    EXPECT_EQ(tree.read("c.txt"), "A");
    EXPECT_TRUE(files::moveWithoutReplacing("missing", "d.txt"));
    EXPECT_FALSE(tree.exists("d.txt"));
}

TEST_F(FilesContract, DeleteRemovesFilesOnly)
{
    tree.file("weg.txt");
    tree.folder("ordner");
    EXPECT_FALSE(files::deleteFile("weg.txt"));
    EXPECT_FALSE(tree.exists("weg.txt"));
    // A folder is refused even when empty, and it must still be there afterwards.
    EXPECT_TRUE(files::deleteFile("ordner"));
    EXPECT_TRUE(files::isFolder(tree.path("ordner")));
    // The file went in the first call, so deleting it again is an error and not a silent success.
    EXPECT_TRUE(files::deleteFile("weg.txt"));
}

TEST_F(FilesContract, NamesUpToTheLimitMoveLongerOnesAndNulsAreRefused)
{
    tree.file("a", "A");
    // The limit is tried from both sides: 256 characters are refused and leave "a" in place, 255
    // go through.
    EXPECT_TRUE(files::moveWithoutReplacing("a", std::string(256, 'n')));
    EXPECT_EQ(tree.read("a"), "A");
    EXPECT_FALSE(files::moveWithoutReplacing("a", std::string(255, 'n')));
    EXPECT_EQ(tree.read(std::string(255, 'n')), "A");

    // A NUL byte would cut the name short at the system call and hit another file.
    tree.file("b", "B");
    // The length is given because a plain literal would stop at the NUL. Cut there, the name would
    // be "b", the file just made, so a move or delete that let it through would hit that file.
    const std::string cut("b\0x", 3);
    EXPECT_EQ(files::moveWithoutReplacing(cut, "c"), std::errc::invalid_argument);
    EXPECT_EQ(files::moveWithoutReplacing("b", cut), std::errc::invalid_argument);
    EXPECT_EQ(files::deleteFile(cut), std::errc::invalid_argument);
    EXPECT_FALSE(files::isFolder(tree.path(cut)));
    EXPECT_EQ(tree.read("b"), "B");
    EXPECT_FALSE(tree.exists("c"));
}

TEST_F(FilesContract, FilesAndFoldersAreListedOnceEachAndReadInOnePass)
{
    tree.file("datei.txt");
    tree.file("zweite.jpg");
    tree.folder("ordner");
    const auto seen = listed();
    // A map compares without regard to the order in which the system lists entries, which is not
    // fixed.
    EXPECT_EQ(seen, (std::map<std::string, files::Kind>{{"datei.txt", files::Kind::Regular},
                                                        {"ordner", files::Kind::Directory},
                                                        {"zweite.jpg", files::Kind::Regular}}));
    EXPECT_TRUE(files::attributesOf(tree.root(), "ordner", files::Kind::Directory).directory);
    EXPECT_FALSE(files::attributesOf(tree.root(), "datei.txt", files::Kind::Regular).directory);

    std::error_code error;
    const files::FolderEntries read = files::readFolder(tree.root(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(read.folder, tree.root());
    EXPECT_TRUE(read.identity == files::folderIdentity(tree.root()));
    // names and kinds are parallel lists: entry i of one belongs to entry i of the other. The
    // sizes are asserted first because the loop indexes both.
    ASSERT_EQ(read.names.size(), seen.size());
    ASSERT_EQ(read.kinds.size(), seen.size());
    for (std::size_t i = 0; i < read.names.size(); ++i)
        EXPECT_EQ(seen.at(std::string(read.names[i])), read.kinds[i]) << read.names[i];

    files::readFolder(tree.path("fehlt"), error);
    EXPECT_TRUE(error);
    // forEachEntry returns its error, where readFolder hands it back through the parameter.
    EXPECT_TRUE(files::forEachEntry(tree.path("fehlt"), [](std::string_view, files::Kind) {}));
}

TEST_F(FilesContract, FindEntryStopsAtTheFirstMatch)
{
    tree.file("a");
    tree.folder("b");
    tree.folder("c");
    int asked = 0;
    EXPECT_TRUE(files::findEntry(tree.root(), [&asked](std::string_view, files::Kind kind) {
        ++asked;
        return kind == files::Kind::Directory;
    }));
    // One file and two folders in unknown order: a folder is met at the first or second entry at
    // the latest. Three calls would mean the search went on past its match.
    EXPECT_LE(asked, 2);
    // The predicate accepts everything, so false here can only come from the folder that is not
    // there.
    EXPECT_FALSE(files::findEntry(tree.path("fehlt"), [](std::string_view, files::Kind) { return true; }));
}

TEST_F(FilesContract, TheCurrentFolderFollowsEnterFolderAndEndsInTheSeparator)
{
    tree.folder("unter");
    EXPECT_FALSE(files::enterFolder(tree.path("unter")));
    const std::string now = files::currentFolder();
    EXPECT_EQ(now.back(), paths::separator);
    // The path is compared with paths::same and then by folder identity, so the test does not
    // demand one exact spelling from the system.
    EXPECT_TRUE(paths::same(now, tree.path("unter") + paths::separator)) << now;
    EXPECT_TRUE(files::folderIdentity(now) == files::folderIdentity(tree.path("unter")));
    EXPECT_TRUE(files::folderIdentity(".") == files::folderIdentity(now));
    EXPECT_TRUE(files::enterFolder(tree.path("fehlt")));
    // A failed change leaves the current folder where it was.
    EXPECT_EQ(files::currentFolder(), now);
    // The identity of a missing folder converts to false, so it can be told from a real one.
    EXPECT_FALSE(files::folderIdentity(tree.path("fehlt")));
}

// The names of a list, as strings to compare.
std::vector<std::string> strings(const files::NameList& names)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < names.size(); ++i)
        result.emplace_back(names[i]);
    return result;
}

TEST(NameList, PacksNamesEndingInNul)
{
    files::NameList names;
    for (const char* name : {"eins", "", "drei", "vier"})
        names.push_back(name);
    // The view is four bytes long, yet only "f" is stored, as the check on names[4] shows.
    names.push_back(std::string_view("f\0nf", 4));  // no file name holds a NUL: it ends the name
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "eins");
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[4], "f");
    EXPECT_STREQ(names.c_str(2), "drei");

    // The predicate gets the index, not the name. Dropping index 1 removes the empty name and
    // moves the later ones up by one.
    names.keepIf([](std::size_t i) { return i != 1; });
    EXPECT_EQ(strings(names), (std::vector<std::string>{"eins", "drei", "vier", "f"}));
    // Each number is the old index of the name that goes to that place: 3 brings "f" to the front,
    // 0 puts "eins" second, then come 2 and 1.
    names.reorder({3, 0, 2, 1});
    EXPECT_EQ(strings(names), (std::vector<std::string>{"f", "eins", "vier", "drei"}));
}

}  // namespace
