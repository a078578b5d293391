// The Windows file layer's own ways against the real system calls (run under Wine), beside
// what every system promises (files_contract_test): drive roots, the find functions'
// attributes, errors by their system codes, and names whose UTF-16 is not valid (an unpaired
// surrogate) kept from listing to system call.

#include "platform/files.h"
#include "platform/widechar.h"

#include "support/infolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>

namespace {

// The fixture tests fill a temporary tree, call the files functions and judge the outcome by entry
// attributes or Win32 error codes. Paths stay WTF-8 until wide turns them into UTF-16 for the
// direct system calls, so even invalid UTF-16 reaches Windows unchanged. attributesListed looks
// back at the folder through the code under test and keys its map by entry name. Bare names such
// as "a.jpg" need the tree's root to be the current folder.
std::wstring wide(const std::string& wtf8)
{
    const std::u16string units = widechar::fromWtf8(wtf8);
    return std::wstring(units.begin(), units.end());
}

// CREATE_NEW refuses a name that already exists, so a leftover file is reported instead of reused.
// A failed ASSERT leaves only this helper, and the calling test runs on.
void makeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    CloseHandle(h);
}

class FilesWinTest : public InTempFolder
{
protected:
    // Every entry of the tree's root with its attributes, as the find functions give them.
    std::map<std::string, files::Attributes> attributesListed() const
    {
        std::map<std::string, files::Attributes> seen;
        // A false result means the listing met no error. The name is copied into a string because
        // the map outlives the callback's view.
        EXPECT_FALSE(files::forEachEntry(tree.root(), [&](std::string_view name, files::Kind kind) {
            seen.emplace(std::string(name), files::attributesOf(tree.root(), name, kind));
        }));
        return seen;
    }
};

}  // namespace

TEST(FilesWin, DrivesAreTheRootsUpperCaseWithABackslash)
{
    // The start folder is the bare drive, which Windows reads as the current folder of C:, whereas
    // the roots below carry the backslash.
    EXPECT_EQ(files::startFolder(), "C:");
    const auto roots = files::roots();
    ASSERT_FALSE(roots.empty());
    bool sawC = false;
    for (const files::Root& root : roots) {
        ASSERT_EQ(root.path.size(), 3u) << root.path;
        EXPECT_TRUE(root.path[0] >= 'A' && root.path[0] <= 'Z') << root.path;
        EXPECT_EQ(root.path.substr(1), ":\\");
        if (root.path == "C:\\") {
            sawC = true;
            EXPECT_EQ(root.kind, files::RootKind::Fixed);
        }
    }
    EXPECT_TRUE(sawC);
}

TEST_F(FilesWinTest, AttributesComeFromTheSystem)
{
    tree.file("plain.jpg");
    tree.folder("sub");
    makeFile(tree.path("secret.txt"), FILE_ATTRIBUTE_HIDDEN);
    makeFile(tree.path("system.bin"), FILE_ATTRIBUTE_SYSTEM);
    const auto seen = attributesListed();
    // The hidden and the system file are listed too, while "." and ".." are not, which leaves
    // four. The ASSERT comes first because at() throws on a missing name.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen.at("sub").directory);
    EXPECT_FALSE(seen.at("plain.jpg").hidden);
    // Windows sets the archive bit on a newly created file, so plain.jpg has it without asking.
    EXPECT_TRUE(seen.at("plain.jpg").archive);
    EXPECT_TRUE(seen.at("secret.txt").hidden);
    EXPECT_TRUE(seen.at("system.bin").system);
    EXPECT_TRUE(files::isFolder(tree.path("sub")));
    EXPECT_FALSE(files::isFolder(tree.path("plain.jpg")));
    SetFileAttributesW(wide(tree.path("secret.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(wide(tree.path("system.bin")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FilesWinTest, RefusalsComeWithTheSystemsErrors)
{
    tree.file("a.jpg", "A");
    tree.file("b.jpg", "B");
    tree.folder("sub");
    // A move onto a taken name gives ERROR_ALREADY_EXISTS, not the ERROR_FILE_EXISTS that
    // CreateFileW reports with CREATE_NEW.
    EXPECT_EQ(files::moveWithoutReplacing("a.jpg", "b.jpg").value(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(files::moveWithoutReplacing("missing", "c.jpg").value(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(files::deleteFile("sub").value(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(files::deleteFile("missing").value(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(files::enterFolder(tree.path("missing")).value(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesWinTest, ANameWithAnUnpairedSurrogateSurvivesListingAndRenaming)
{
    // 0xD800 opens a surrogate pair, but a dot follows, so it stays unpaired. WTF-8 gives it three
    // bytes, which makes lone 1 + 3 + 4 = 8 bytes long.
    const std::string lone = widechar::toWtf8(std::u16string{u'x', char16_t(0xD800), u'.', u'j', u'p', u'g'});
    const HANDLE h = CreateFileW(wide(tree.path(lone)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "this file system cannot hold the name (Wine keeps names as UTF-8 on the Unix side)";
    CloseHandle(h);
    const auto seen = attributesListed();
    ASSERT_EQ(seen.size(), 1u);
    const std::string name = seen.begin()->first;
    EXPECT_EQ(name, lone);
    // The name as listed goes back in, first as the source and then as the target, so both
    // arguments must carry the surrogate.
    EXPECT_FALSE(files::moveWithoutReplacing(name, "y.jpg"));
    EXPECT_FALSE(files::moveWithoutReplacing("y.jpg", name));
    EXPECT_EQ(attributesListed().begin()->first, lone);
    EXPECT_FALSE(files::deleteFile(name));
    EXPECT_TRUE(attributesListed().empty());
}
