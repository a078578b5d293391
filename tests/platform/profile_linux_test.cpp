// Profile files as only Linux keeps them: the mode and the links of a file written through, a
// link planted by another user, the immutable flag, a read-only mount, a full disk.

#include "platform/profile.h"

#include "support/isolation.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;
using profile::readString;
using profile::writeString;

namespace {

// Both writes name the link Z.INI, while bytes and mode are checked on real.ini, the file it leads
// to. Top is changed in place, so " ZIMRO_Top = 1 " becomes " ZIMRO_Top = 45 " with its blanks.
// Width has no line yet and is added after the section's last key, ending in CR LF although the
// other lines end in a bare LF.
TEST(ProfileFileLinux, ExistingFileKeepsItsBytesModeAndLink)
{
    TempTree tree;
    const std::string before = "; Einstellungen\n[Other]\nfoo = \"bar\"\n\n[WinPos]\n ZIMRO_Top = 1 \nzimro_left=2\n";
    tree.file("real.ini", before);
    ::chmod(tree.path("real.ini").c_str(), 0640);
    tree.symlink("real.ini", "Z.INI");

    // writeString returns a std::error_code, which is false when the write succeeded.
    ASSERT_FALSE(writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    ASSERT_FALSE(writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Width", "675"));
    EXPECT_EQ(tree.read("real.ini"),
              "; Einstellungen\n[Other]\nfoo = \"bar\"\n\n[WinPos]\n ZIMRO_Top = 45 \nzimro_left=2\nZIMRO_Width=675\r\n");
    EXPECT_TRUE(fs::is_symlink(tree.path("Z.INI")));
    EXPECT_EQ(fs::status(tree.path("real.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A dangling link, near or into another folder, is written through: the file it names is
// made, and the link stays a link.
TEST(ProfileFileLinux, ADanglingLinkMakesItsTargetAndStays)
{
    TempTree tree;
    tree.folder("kept");
    tree.symlink("real.ini", "near.ini");
    tree.symlink(tree.path("kept/zimro.ini"), "far.ini");
    // near.ini holds a relative target, which counts from the link's own folder and not from the
    // current one; far.ini holds a full path.
    for (const auto& [link, target] : {std::pair{"near.ini", "real.ini"}, std::pair{"far.ini", "kept/zimro.ini"}}) {
        ASSERT_FALSE(writeString(tree.path(link), "Ton", "AnAus", "1")) << link;
        EXPECT_TRUE(fs::is_symlink(tree.path(link))) << link;
        EXPECT_EQ(tree.read(target), "[Ton]\r\nAnAus=1\r\n") << link;
        EXPECT_EQ(readString(tree.path(link), "Ton", "AnAus"), "1") << link;
    }
}

// Another user's link in a folder others may write, to a file of the victim's: neither read nor
// written through, and the file it points to stays as it was.
TEST(ProfileFileLinux, APlantedLinkLeavesTheFileItPointsToAlone)
{
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    tree.file("private/secret", "[Ton]\nAnAus=1\n");
    tree.folder("shared");
    ::chmod(tree.path("shared").c_str(), 01777);
    {
        // The link must belong to someone who neither follows it nor owns the folder, so it is
        // made in this block and the calls under test come after it.
        AsUser nobody;
        if (!nobody.ok())
            GTEST_SKIP() << nobody.reason();
        ASSERT_EQ(::symlink(tree.path("private/secret").c_str(), tree.path("shared/Z.INI").c_str()), 0);
    }
    // The write names its refusal, while the read gives the same empty result as for a missing
    // file.
    EXPECT_EQ(writeString(tree.path("shared/Z.INI"), "Ton", "AnAus", "0"), std::errc::permission_denied);
    EXPECT_EQ(readString(tree.path("shared/Z.INI"), "Ton", "AnAus"), std::nullopt);
    EXPECT_EQ(tree.read("private/secret"), "[Ton]\nAnAus=1\n");
    EXPECT_TRUE(fs::is_symlink(tree.path("shared/Z.INI")));
}

TEST(ProfileFileLinux, ImmutableFileOrFolderIsNotReplaced)
{
    TempTree tree;
    tree.file("file/Z.INI", "[Ton]\nAnAus=0\n");
    tree.file("folder/Z.INI", "[Ton]\nAnAus=0\n");
    // The flags come after the files because an immutable folder takes no new entries; declared
    // after the tree, they are destroyed before it.
    const ImmutableFlag file(tree.path("file/Z.INI"));
    const ImmutableFlag folder(tree.path("folder"));
    if (!file.ok() || !folder.ok())
        GTEST_SKIP() << file.reason() << folder.reason();

    EXPECT_TRUE(writeString(tree.path("file/Z.INI"), "Ton", "AnAus", "1"));
    // This file is not immutable itself and could be overwritten where it lies; the expected error
    // shows that a write needs a new file in the folder even then.
    EXPECT_TRUE(writeString(tree.path("folder/Z.INI"), "Ton", "AnAus", "1")) << "the folder takes no new file";
    EXPECT_TRUE(writeString(tree.path("folder/NEW.INI"), "Ton", "AnAus", "1"));
    EXPECT_EQ(tree.read("file/Z.INI"), "[Ton]\nAnAus=0\n");
    EXPECT_EQ(tree.read("folder/Z.INI"), "[Ton]\nAnAus=0\n");
    // file/ itself still takes new files, so a temporary could have been left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.path("file")), fs::directory_iterator()), 1);
}

TEST(ProfileFileLinux, ReadOnlyMountGivesTheError)
{
    TempTree tree;
    tree.file("ro/Z.INI", "[Ton]\nAnAus=0\n");
    const std::string folder = tree.path("ro");
    // The body reports by its string: empty when the checks held, otherwise the reason.
    expectPassed(inOwnMountNamespace([&]() -> std::string {
        if (std::string skip = bindReadOnly(folder); !skip.empty())
            return skip;
        const std::error_code error = writeString(folder + "/Z.INI", "Ton", "AnAus", "1");
        if (error != std::errc::read_only_file_system)
            return "expected the read-only error, got: " + error.message();
        return "";
    }));
    EXPECT_EQ(tree.read("ro/Z.INI"), "[Ton]\nAnAus=0\n");
}

TEST(ProfileFileLinux, FullDiskLeavesTheOldFileWhole)
{
    TempTree tree;
    tree.folder("tiny");
    const std::string folder = tree.path("tiny");
    expectPassed(inOwnMountNamespace([&]() -> std::string {
        if (std::string skip = mountTinyTmpfs(folder, "64k"); !skip.empty())
            return skip;
        // The old file takes 40984 bytes and the new text one more. Together they exceed the 65536
        // bytes of the file system, so a second copy cannot fit beside the first.
        const std::string old = "[WinPos]\nZIMRO_Top=1\n; " + std::string(40 * 1024, 'x') + "\n";
        // Made after the mount, so that its files lie on the small file system.
        TempTree inside(folder);
        inside.file("Z.INI", old);
        const std::error_code error = writeString(inside.path("Z.INI"), "WinPos", "ZIMRO_Top", "45");
        if (error != std::errc::no_space_on_device)
            return "expected the full-disk error, got: " + error.message();
        if (inside.read("Z.INI") != old)
            return "the old file was changed";
        if (std::distance(fs::directory_iterator(inside.root()), fs::directory_iterator()) != 1)
            return "a temporary file was left behind";
        return "";
    }));
}

}  // namespace
