#include "platform/links_linux.h"

#include "support/isolation.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t root = 0, me = 1000, other = 1001;

struct stat statusOf(uid_t owner, mode_t mode)
{
    struct stat st {};
    st.st_uid = owner;
    st.st_mode = mode;
    return st;
}

// A link is followed where nobody but the user and root could have put it there: the user's
// own and root's everywhere, anyone's in a folder that only the user or root may write.
TEST(LinkRule, FollowedOnlyWhereNobodyElseCouldHavePlantedIt)
{
    struct Case
    {
        uid_t linkOwner, folderOwner;
        mode_t folderMode;
        bool followed;
    };
    const Case cases[] = {
        {me, root, S_IFDIR | 01777, true},      // the user's own, in a shared folder
        {root, root, S_IFDIR | 01777, true},    // root's
        {other, root, S_IFDIR | 01777, false},  // another user's, in a shared folder
        {other, other, S_IFDIR | 01777, false}, // ... even in the planter's own shared folder
        {other, root, S_IFDIR | 0777, false},   // without the sticky bit, where the kernel follows
        {other, me, S_IFDIR | 0775, false},     // a folder the group may write
        {other, me, S_IFDIR | 0755, true},      // a folder of the user's own
        {other, root, S_IFDIR | 0755, true},    // a folder of root's
        {other, other, S_IFDIR | 0755, false},  // the other's own folder: the other put it there
    };
    for (const Case& c : cases)
        EXPECT_EQ(links::mayFollow(statusOf(c.linkOwner, S_IFLNK | 0777), statusOf(c.folderOwner, c.folderMode), me),
                  c.followed)
            << "link of " << c.linkOwner << " in a folder of " << c.folderOwner << " mode " << std::oct << c.folderMode;
    EXPECT_FALSE(links::mayFollow(statusOf(me, S_IFLNK | 0777), statusOf(me, S_IFDIR | 0755), root))
        << "root follows no other user's link in that user's folder";
}

TEST(LinkResolve, AChainEndsAtTheFileAWriteReaches)
{
    TempTree tree;
    tree.file("plain.ini");
    tree.folder("sub");
    tree.symlink("real.ini", "relative");
    tree.symlink(tree.path("sub/real.ini"), "absolute");
    tree.symlink("sub/hop", "chain");
    tree.symlink("../plain.ini", "sub/hop");
    tree.symlink("loop-b", "loop-a");
    tree.symlink("loop-a", "loop-b");
    const struct
    {
        const char* name;
        std::string reached;
    } cases[] = {
        {"plain.ini", tree.path("plain.ini")},
        {"missing.ini", tree.path("missing.ini")},
        {"relative", tree.path("real.ini")},  // dangling: the file a write creates
        {"absolute", tree.path("sub/real.ini")},
        {"chain", tree.path("sub/../plain.ini")},
    };
    for (const auto& c : cases) {
        const links::Target target = links::resolve(tree.path(c.name));
        EXPECT_FALSE(target.error) << c.name << ": " << target.error.message();
        EXPECT_EQ(target.path, c.reached) << c.name;
    }
    EXPECT_EQ(links::resolve(tree.path("loop-a")).error, std::errc::too_many_symbolic_link_levels);
}

// Root and nobody, each with links of their own and of the other's in a shared folder (1777),
// an open one (0777, where the kernel itself would follow) and a folder of nobody's.
TEST(LinkResolve, EachUserFollowsOnlyTheLinksTheRuleAllows)
{
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    tree.file("target.ini");
    tree.folder("shared");
    tree.folder("open");
    tree.folder("nobodys");
    ::chmod(tree.path("shared").c_str(), 01777);
    ::chmod(tree.path("open").c_str(), 0777);
    tree.symlink(tree.path("target.ini"), "shared/roots");
    {
        const std::unique_ptr<AsUser> nobody = ordinaryUserOwning(tree.path("nobodys"));
        if (!nobody || !nobody->ok())
            GTEST_SKIP() << "needs root and the user nobody";
        for (const char* link : {"shared/nobodys", "open/nobodys", "nobodys/nobodys"})
            ASSERT_EQ(::symlink(tree.path("target.ini").c_str(), tree.path(link).c_str()), 0) << link;
        for (const char* link : {"shared/nobodys", "shared/roots", "nobodys/nobodys"})
            EXPECT_FALSE(links::resolve(tree.path(link)).error) << "nobody follows " << link;
    }
    ::chmod(tree.path("nobodys").c_str(), 0755);
    EXPECT_FALSE(links::resolve(tree.path("shared/roots")).error) << "root follows its own";
    for (const char* link : {"shared/nobodys", "open/nobodys", "nobodys/nobodys"}) {
        const links::Target target = links::resolve(tree.path(link));
        EXPECT_EQ(target.error, std::errc::permission_denied) << "root follows " << link;
        EXPECT_EQ(target.path, tree.path(link));
    }
}

// A link standing for a folder on the way meets the rule as the last one does, in the path
// itself and in the text of every link of a chain: root's ZIMRO.INI names shared/sub/z.ini,
// and sub is nobody's link to a folder of nobody's choosing.
TEST(LinkResolve, ALinkStandingForAFolderMeetsTheRuleToo)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    tree.file("theirs/z.ini");
    const struct
    {
        const char* folder;
        mode_t mode;
        uid_t owner;
    } folders[] = {{"shared", 01777, 0}, {"open", 0777, 0}, {"nobodys", 0755, nobody->pw_uid}, {"mine", 0755, 0}};
    for (const auto& f : folders) {
        tree.folder(f.folder);
        ASSERT_EQ(::chmod(tree.path(f.folder).c_str(), f.mode), 0);
        ASSERT_EQ(::chown(tree.path(f.folder).c_str(), f.owner, nobody->pw_gid), 0);
        const std::string sub = std::string(f.folder) + "/sub";
        tree.symlink(tree.path("theirs"), sub);
        ASSERT_EQ(::lchown(tree.path(sub).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    tree.symlink("../theirs", "shared/roots");
    tree.symlink("shared/sub/z.ini", "ZIMRO.INI");
    tree.symlink("ZIMRO.INI", "hop");
    tree.symlink("mine/sub/z.ini", "mine.ini");
    tree.symlink("nobodys/sub/../sub/z.ini", "back.ini");
    const struct
    {
        const char* start;
        const char* refused;  // the link not followed, or null where the chain is followed
    } cases[] = {
        {"ZIMRO.INI", "shared/sub"},
        {"hop", "shared/sub"},                   // the second link of the chain
        {"shared/sub/z.ini", "shared/sub"},      // the path itself
        {"open/sub/z.ini", "open/sub"},          // no sticky bit
        {"nobodys/sub/z.ini", "nobodys/sub"},    // the planter's own folder
        {"back.ini", "nobodys/sub"},             // not even to step back out of it
        {"mine.ini", nullptr},                   // another's link in root's own folder
        {"shared/roots/z.ini", nullptr},         // root's link in the shared folder
    };
    for (const auto& c : cases) {
        const links::Target target = links::resolve(tree.path(c.start));
        if (c.refused) {
            EXPECT_EQ(target.error, std::errc::permission_denied) << c.start;
            EXPECT_EQ(target.path, tree.path(c.refused)) << c.start;
        } else {
            EXPECT_FALSE(target.error) << c.start << ": " << target.error.message();
            EXPECT_EQ(::access(target.path.c_str(), F_OK), 0) << c.start << " reached " << target.path;
        }
    }
}

}  // namespace
