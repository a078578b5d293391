// A settings write keeps the file: its hard links, extended attributes, ACL, owner and mode,
// and on a full disk the old text. Checked with the system's own tools (ln, setfattr/getfattr,
// setfacl/getfacl), as a user would look at the file.

#include "platform/profile.h"

#include "support/isolation.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs a shell command; its standard output, or "failed: ..." when it exits with an error.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "failed: popen";
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : "failed: " + command + ": " + out;
}

// A path in single quotes for the shell (the test folders hold no quote). Built by appending:
// "'" + path + "'" trips a false -Wrestrict in GCC 12's optimiser.
std::string quoted(const std::string& path)
{
    std::string out(1, '\'');
    out += path;
    out += '\'';
    return out;
}

bool haveTools() { return run("command -v ln setfattr getfattr setfacl getfacl").find("failed") == std::string::npos; }

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

std::size_t entriesIn(const std::string& folder)
{
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

const std::string oldText = "; von Hand\n[WinPos]\nZIMRO_Top=1\n";
const std::string newText = "; von Hand\n[WinPos]\nZIMRO_Top=45\n";

TEST(SettingsWrite, HardLinkedFileIsRewrittenInPlaceAndKeepsItsLinks)
{
    if (!haveTools())
        GTEST_SKIP() << "needs ln, attr and acl";
    TempTree tree;
    tree.file("Z.INI", oldText);
    ASSERT_EQ(run("ln " + quoted(tree.path("Z.INI")) + " " + quoted(tree.path("other name"))), "");
    const struct stat before = statOf(tree.path("Z.INI"));

    ASSERT_FALSE(profile::writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    ASSERT_FALSE(profile::writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    EXPECT_EQ(tree.read("Z.INI"), newText);
    EXPECT_EQ(tree.read("other name"), newText);
    const struct stat after = statOf(tree.path("Z.INI"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(entriesIn(tree.root()), 2u) << "the temporary copy is gone";

    // Shorter than before: nothing of the old text is left at the end.
    ASSERT_FALSE(profile::writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Top", ""));
    EXPECT_EQ(tree.read("other name"), "; von Hand\n[WinPos]\nZIMRO_Top=\n");
}

TEST(SettingsWrite, AttributesAclOwnerAndModeSurviveTheReplace)
{
    if (!haveTools())
        GTEST_SKIP() << "needs ln, attr and acl";
    TempTree tree;
    tree.file("Z.INI", oldText);
    const std::string file = quoted(tree.path("Z.INI"));
    const std::string setUp = run("setfattr -n user.herkunft -v Kamera " + file + " && setfacl -m u:nobody:rw,g:daemon:r "
                                  + file + " && chown nobody:nogroup " + file + " && chmod 0640 " + file);
    if (setUp.find("Operation not supported") != std::string::npos)
        GTEST_SKIP() << "this file system keeps no extended attributes: " << setUp;
    ASSERT_EQ(setUp, "");
    const std::string attributes = run("getfattr -d " + file);
    const std::string acl = run("getfacl -c " + file);
    const struct stat before = statOf(tree.path("Z.INI"));

    ASSERT_FALSE(profile::writeString(tree.path("Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    EXPECT_EQ(tree.read("Z.INI"), newText);
    EXPECT_EQ(run("getfattr -d " + file), attributes);
    EXPECT_EQ(run("getfacl -c " + file), acl);
    const struct stat after = statOf(tree.path("Z.INI"));
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_NE(after.st_ino, before.st_ino) << "a single link keeps the atomic replace";
    EXPECT_EQ(entriesIn(tree.root()), 1u);
}

TEST(SettingsWrite, AFolderDefaultAclDoesNotCreepOntoTheFile)
{
    if (!haveTools())
        GTEST_SKIP() << "needs ln, attr and acl";
    TempTree tree;
    tree.file("dir/Z.INI", oldText);
    const std::string file = quoted(tree.path("dir/Z.INI"));
    const std::string acl = run("getfacl -c " + file);
    const std::string setUp = run("setfacl -d -m u:nobody:rwx " + quoted(tree.path("dir")));
    if (setUp.find("Operation not supported") != std::string::npos)
        GTEST_SKIP() << "this file system keeps no ACLs";
    ASSERT_EQ(setUp, "");

    ASSERT_FALSE(profile::writeString(tree.path("dir/Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    EXPECT_EQ(run("getfacl -c " + file), acl);
}

// A user who may write the file but not give a new file its owner: the file is rewritten in
// place and stays the owner's.
TEST(SettingsWrite, AnOwnerThatCannotBeCarriedOverKeepsTheFile)
{
    TempTree tree;
    tree.file("dir/Z.INI", oldText);
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    ::chmod(tree.root().c_str(), 0711);
    ASSERT_EQ(::chown(tree.path("dir").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ::chmod(tree.path("dir/Z.INI").c_str(), 0666);
    const struct stat before = statOf(tree.path("dir/Z.INI"));
    {
        const AsUser user;
        ASSERT_TRUE(user.ok()) << user.reason();
        EXPECT_FALSE(profile::writeString(tree.path("dir/Z.INI"), "WinPos", "ZIMRO_Top", "45"));
    }
    EXPECT_EQ(tree.read("dir/Z.INI"), newText);
    const struct stat after = statOf(tree.path("dir/Z.INI"));
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entriesIn(tree.path("dir")), 1u);
}

// On a full disk the hard-linked file keeps its old text whole, both when the new text does
// not fit beside it and when it fits beside it but the file could not grow to hold it.
TEST(SettingsWrite, FullDiskLeavesAHardLinkedFileWhole)
{
    TempTree tree;
    tree.folder("tiny");
    const std::string folder = tree.path("tiny");
    expectPassed(inOwnMountNamespace([&]() -> std::string {
        if (std::string skip = mountTinyTmpfs(folder, "64k"); !skip.empty())
            return skip;
        const struct
        {
            const char* what;
            std::size_t oldSize;
            std::size_t valueSize;
        } cases[] = {{"no room for the copy", 40 * 1024, 1}, {"room for the copy, not to grow", 15 * 1024, 24 * 1024}};
        for (const auto& c : cases) {
            TempTree inside(folder);
            const std::string old = "[WinPos]\nZIMRO_Top=1\n; " + std::string(c.oldSize, 'x') + "\n";
            inside.file("Z.INI", old);
            if (::link(inside.path("Z.INI").c_str(), inside.path("link").c_str()) != 0)
                return "cannot link";
            const std::error_code error =
                profile::writeString(inside.path("Z.INI"), "WinPos", "ZIMRO_Top", std::string(c.valueSize, '4'));
            if (error != std::errc::no_space_on_device)
                return std::string(c.what) + ": expected the full-disk error, got: " + error.message();
            if (inside.read("Z.INI") != old || inside.read("link") != old)
                return std::string(c.what) + ": the old text was changed";
            if (entriesIn(inside.root()) != 2)
                return std::string(c.what) + ": a temporary file was left behind";
        }
        return "";
    }));
}

}  // namespace
