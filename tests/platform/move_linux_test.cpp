// Moving on file systems that refuse renameat2's RENAME_NOREPLACE, hard links or both: with
// those calls refused at the system-call boundary on ext4 and tmpfs, and on a real exFAT card
// image through FUSE. Another program acting between the fallbacks' system calls (injected at
// that boundary) never loses a byte and never has a file replaced.

#include "platform/files.h"

#include "support/exfat.h"
#include "support/movecalls.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Folder = std::map<std::string, std::string>;

constexpr const char* source = "a.jpg";
constexpr const char* target = "001.jpg";


// Another program's ways of taking a name: saving as an editor does (a new file renamed over
// the old), and writing into the file that stands there (O_TRUNC, no O_EXCL).
void saveOver(const char* name, const char* content)
{
    std::ofstream(".racer.tmp") << content;
    std::rename(".racer.tmp", name);
}
void writeInto(const char* name, const char* content) { std::ofstream(name, std::ios::trunc) << content; }

// The real call, then the other program acts.
int linkThenSourceSaved(const char* from, const char* to)
{
    const int result = ::link(from, to);
    saveOver(from, "edited");
    return result;
}
int reserveThenSourceSaved(const char* name)
{
    const int fd = realReserve(name);
    saveOver(source, "edited");
    return fd;
}
int reserveThenSavedOver(const char* name)
{
    const int fd = realReserve(name);
    saveOver(name, "theirs");
    return fd;
}
int reserveThenWrittenInto(const char* name)
{
    const int fd = realReserve(name);
    writeInto(name, "theirs");
    return fd;
}
// The other program acts after the check, inside the rename, which then fails: the
// reservation it took is not removed.
int renameFailsAfterSavedOver(const char*, const char* to)
{
    saveOver(to, "theirs");
    errno = EIO;
    return -1;
}
int renameFailsAfterWrittenInto(const char*, const char* to)
{
    writeInto(to, "theirs");
    errno = EIO;
    return -1;
}

// One race: the calls the other program hooks (nullptr: the real call), and the folder after
// moving a.jpg ("A") to 001.jpg.
struct Race
{
    const char* what;
    int (*link)(const char*, const char*);  // set: the file system allows links
    int (*reserve)(const char*);
    int (*rename)(const char*, const char*);
    std::error_code result;
    Folder after;
};

const std::error_code taken = std::make_error_code(std::errc::file_exists);
const std::error_code ioError = std::make_error_code(std::errc::io_error);

const Race races[] = {
    {"link, then the source saved over", linkThenSourceSaved, nullptr, nullptr, {}, {{"001.jpg", "A"}, {"a.jpg", "edited"}}},
    {"reservation, then the source saved over", nullptr, reserveThenSourceSaved, nullptr, {}, {{"001.jpg", "edited"}}},
    {"reservation saved over", nullptr, reserveThenSavedOver, nullptr, taken, {{"001.jpg", "theirs"}, {"a.jpg", "A"}}},
    {"reservation written into", nullptr, reserveThenWrittenInto, nullptr, taken, {{"001.jpg", "theirs"}, {"a.jpg", "A"}}},
    {"failed rename, reservation saved over", nullptr, nullptr, renameFailsAfterSavedOver, ioError, {{"001.jpg", "theirs"}, {"a.jpg", "A"}}},
    {"failed rename, reservation written into", nullptr, nullptr, renameFailsAfterWrittenInto, ioError, {{"001.jpg", "theirs"}, {"a.jpg", "A"}}},
};

// Every entry of the current folder with its content.
Folder here()
{
    Folder folder;
    for (const auto& entry : fs::directory_iterator(".")) {
        std::ifstream in(entry.path(), std::ios::binary);
        folder[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return folder;
}

// The process stands in a folder for the test's time; the system's calls come back after it.
class InFolder
{
public:
    explicit InFolder(const std::string& folder) : before_(files::currentFolder()) { EXPECT_FALSE(files::enterFolder(folder)); }
    ~InFolder()
    {
        files::setMoveCallsForTesting(nullptr);
        files::enterFolder(before_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

    void use(const files::MoveCalls& calls)
    {
        calls_ = calls;
        files::setMoveCallsForTesting(&calls_);
    }

private:
    std::string before_;
    files::MoveCalls calls_{};
};

// refused: the file system refuses the no-replace flag and links at the seam (ext4, tmpfs);
// otherwise it does so itself (exFAT).
void runRaces(const std::string& folder, bool refused)
{
    InFolder in(folder);
    for (const Race& race : races) {
        if (race.link && !refused)
            continue;  // an exFAT card makes no links
        SCOPED_TRACE(race.what);
        for (const auto& entry : here())
            fs::remove(entry.first);
        std::ofstream(source) << "A";
        in.use({refused ? refuseFlag : realNoReplace, race.link ? race.link : refused ? refuseLink : realLink,
                race.reserve ? race.reserve : realReserve, race.rename ? race.rename : realRename});
        EXPECT_EQ(files::moveWithoutReplacing(source, target), race.result);
        EXPECT_EQ(here(), race.after);
    }
}

TEST(MoveRaces, AnotherProgramActingBetweenTheCallsLosesNothingOnExt4AndTmpfs)
{
    const TempTree ext4;
    runRaces(ext4.root(), true);
    const TempTree tmpfs("/dev/shm");
    runRaces(tmpfs.root(), true);
}

TEST(MoveRaces, AnotherProgramActingBetweenTheCallsLosesNothingOnAnExfatCard)
{
    const ExfatImage card;
    if (!card.ok())
        GTEST_SKIP() << card.reason();
    runRaces(card.mountPoint(), false);
}

class RefusingFileSystem : public ::testing::Test
{
protected:
    RefusingFileSystem() : in_(tree.root()) { in_.use({refuseFlag, refuseLink, realReserve, realRename}); }

    TempTree tree;

private:
    InFolder in_;
};

TEST_F(RefusingFileSystem, TheNewNameIsReservedAndNeverReplaced)
{
    tree.file("a.jpg", "A");
    tree.file("b.jpg", "B");
    EXPECT_FALSE(files::moveWithoutReplacing("a.jpg", "001.jpg"));
    EXPECT_EQ(files::moveWithoutReplacing("b.jpg", "001.jpg"), std::errc::file_exists);
    EXPECT_EQ(files::moveWithoutReplacing("gone.jpg", "002.jpg"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(here(), (Folder{{"001.jpg", "A"}, {"b.jpg", "B"}})) << "the reservation of a failed move is removed";
}

// The calls a batch makes, counted: the file system refuses the flag, and links where
// linksToo is set.
int flagAsked = 0, linkAsked = 0, reserved = 0;
bool linksToo = true;
int countedFlag(const char* from, const char* to)
{
    ++flagAsked;
    return refuseFlag(from, to);
}
int countedLink(const char* from, const char* to)
{
    ++linkAsked;
    return linksToo ? refuseLink(from, to) : ::link(from, to);
}
int countedReserve(const char* name)
{
    ++reserved;
    return realReserve(name);
}

TEST_F(RefusingFileSystem, WhatADeviceRefusedIsNotAskedAgainWithinTheBatch)
{
    const TempTree tmpfs("/dev/shm");
    struct stat a {}, b {};
    ASSERT_EQ(::stat(tree.root().c_str(), &a), 0);
    ASSERT_EQ(::stat(tmpfs.root().c_str(), &b), 0);
    ASSERT_NE(a.st_dev, b.st_dev) << "the test needs two devices";
    const files::MoveCalls counted{countedFlag, countedLink, countedReserve, realRename};
    files::setMoveCallsForTesting(&counted);
    for (const char* name : {"a", "b", "c", "d", "e"})
        tree.file(name, name);
    tmpfs.file("f", "f");

    files::Mover batch;
    EXPECT_FALSE(batch.move("a", "1"));
    EXPECT_FALSE(batch.move("b", "2"));
    EXPECT_FALSE(batch.move("c", "3"));
    EXPECT_EQ(batch.move("d", "1"), std::errc::file_exists);
    EXPECT_EQ(std::tuple(flagAsked, linkAsked, reserved), std::tuple(1, 1, 4));
    EXPECT_FALSE(batch.move(tmpfs.path("f"), tmpfs.path("6"))) << "another device";
    EXPECT_EQ(std::tuple(flagAsked, linkAsked, reserved), std::tuple(2, 2, 5));
    EXPECT_FALSE(files::Mover().move("e", "5")) << "another batch";
    EXPECT_EQ(std::tuple(flagAsked, linkAsked, reserved), std::tuple(3, 3, 6));
    EXPECT_EQ(here(), (Folder{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"5", "e"}, {"d", "d"}}));
    EXPECT_EQ(tmpfs.read("6"), "f");

    // A file system that takes links: the batch links from the second file on without asking
    // for the flag again.
    linksToo = false;
    flagAsked = linkAsked = reserved = 0;
    files::Mover linking;
    EXPECT_FALSE(linking.move("1", "x1"));
    EXPECT_FALSE(linking.move("2", "x2"));
    EXPECT_EQ(linking.move("3", "x1"), std::errc::file_exists);
    EXPECT_EQ(std::tuple(flagAsked, linkAsked, reserved), std::tuple(1, 3, 0));
    EXPECT_EQ(here(), (Folder{{"3", "c"}, {"5", "e"}, {"d", "d"}, {"x1", "a"}, {"x2", "b"}}));
}

TEST(ExfatCard, MovesWithoutLinksAndNeverReplacesANameOfAnyCase)
{
    const ExfatImage card;
    if (!card.ok())
        GTEST_SKIP() << card.reason();
    const InFolder in(card.mountPoint());
    std::ofstream("DSC01.JPG") << "1";
    std::ofstream("DSC02.JPG") << "2";
    std::ofstream("taken.jpg") << "T";

    files::Mover batch;
    EXPECT_FALSE(batch.move("DSC01.JPG", "Urlaub 00001.jpg"));
    EXPECT_EQ(batch.move("DSC02.JPG", "taken.jpg"), std::errc::file_exists);
    EXPECT_EQ(batch.move("DSC02.JPG", "TAKEN.JPG"), std::errc::file_exists);
    EXPECT_EQ(here(), (Folder{{"DSC02.JPG", "2"}, {"Urlaub 00001.jpg", "1"}, {"taken.jpg", "T"}}));
}

}  // namespace

namespace {

// A move onto the name the file already has changes nothing on every route; on a file system
// that ignores case, another spelling of the same name is a real rename to that spelling.
struct Route
{
    const char* what;
    files::MoveCalls calls;
};

TEST(MoveOntoItself, SucceedsAndChangesNothingOnEveryRoute)
{
    const Route routes[] = {
        {"no-replace flag", {realNoReplace, realLink, realReserve, realRename}},
        {"link", {refuseFlag, realLink, realReserve, realRename}},
        {"reservation", {refuseFlag, refuseLink, realReserve, realRename}},
    };
    const TempTree tree;
    InFolder in(tree.root());
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        in.use(route.calls);
        for (const auto& entry : here())
            fs::remove(entry.first);
        std::ofstream("001.jpg") << "1";
        std::ofstream("002.jpg") << "2";
        files::Mover batch;
        EXPECT_FALSE(batch.move("001.jpg", "001.jpg"));
        EXPECT_EQ(batch.move("002.jpg", "001.jpg"), std::errc::file_exists);
        EXPECT_EQ(batch.move("003.jpg", "003.jpg"), std::errc::no_such_file_or_directory);
        EXPECT_EQ(batch.move("002.JPG", "002.jpg"), std::errc::no_such_file_or_directory);
        EXPECT_EQ(here(), (Folder{{"001.jpg", "1"}, {"002.jpg", "2"}}));
    }
}

TEST(MoveOntoItself, AnotherCaseOnAnExfatCardRenamesAndNeverTakesAnotherFile)
{
    const ExfatImage card;
    if (!card.ok())
        GTEST_SKIP() << card.reason();
    const InFolder in(card.mountPoint());
    std::ofstream("30.12.26.00001.JPG") << "1";
    std::ofstream("30.12.26.00002.jpg") << "2";
    std::ofstream("other.jpg") << "O";

    files::Mover batch;
    EXPECT_FALSE(batch.move("30.12.26.00001.JPG", "30.12.26.00001.jpg"));
    EXPECT_FALSE(batch.move("30.12.26.00002.jpg", "30.12.26.00002.jpg"));
    EXPECT_EQ(batch.move("other.jpg", "30.12.26.00001.JPG"), std::errc::file_exists);
    EXPECT_EQ(here(), (Folder{{"30.12.26.00001.jpg", "1"}, {"30.12.26.00002.jpg", "2"}, {"other.jpg", "O"}}));
}

TEST(MountTraits, EachKindOfShareGetsTheRoutesItsAnswersAllow)
{
    struct Case
    {
        const char* type;
        bool trustsNoReplace, stableIdentity, remote, cachesUntilOpened;
    } const cases[] = {
        {"ext4", true, true, false, false},         {"tmpfs", true, true, false, false},
        {"fuseblk", true, false, false, false},      {"cifs", true, true, true, false},
        {"smb3", true, true, true, false},          {"nfs4", true, true, true, false},
        {"fuse.sshfs", true, false, true, true},    {"fuse.smbnetfs", false, false, true, false},
        {"fuse.gvfsd-fuse", false, false, true, false}, {"fuse.rclone", false, false, true, false},
        {"fuse.encfs", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const files::MountTraits t = files::traitsOfType(c.type);
        EXPECT_EQ(std::tuple(t.trustsNoReplace, t.stableIdentity, t.remote, t.cachesUntilOpened),
                  std::tuple(c.trustsNoReplace, c.stableIdentity, c.remote, c.cachesUntilOpened));
    }
}

TEST(MountTraits, TheMountIsTheLastOfTheDeviceAndAGvfsShareIsKnownByItsScheme)
{
    const std::string table =
        "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "50 22 0:44 / /home/anna/nas rw,nosuid,nodev,relatime shared:30 - fuse.sshfs anna@nas:/fotos rw,user_id=1000\n"
        "51 22 0:45 / /run/user/1000/gvfs rw,nosuid,nodev,relatime - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n"
        "52 50 0:44 / /mnt/my\\040nas rw - fuse.smbnetfs smbnetfs rw\n";
    EXPECT_EQ(files::mountIn(table, 254, 0).type, "ext4");
    EXPECT_EQ(files::mountIn(table, 0, 45).point, "/run/user/1000/gvfs");
    EXPECT_EQ(files::mountIn(table, 0, 44).type, "fuse.smbnetfs");
    EXPECT_EQ(files::mountIn(table, 0, 44).point, "/mnt/my nas");
    EXPECT_EQ(files::mountIn(table, 0, 4).type, "");
    EXPECT_EQ(files::mountIn("garbage\n\n1 2\n", 0, 44).type, "");

    const std::string gvfs = "/run/user/1000/gvfs";
    EXPECT_EQ(files::gvfsSchemeOf(gvfs + "/sftp:host=nas,user=anna/home/anna", gvfs), "sftp");
    EXPECT_EQ(files::gvfsSchemeOf(gvfs + "/smb-share:server=nas,share=fotos", gvfs), "smb-share");
    EXPECT_EQ(files::gvfsSchemeOf(gvfs, gvfs), "");
    EXPECT_EQ(files::gvfsSchemeOf(gvfs + "x/sftp:host=nas", gvfs), "");
    EXPECT_EQ(files::gvfsSchemeOf(gvfs + "/odd/sftp:host=nas", gvfs), "");
    // SFTP's own rename refuses a taken name at the server; over a reservation gvfs would
    // delete it first.
    EXPECT_TRUE(files::traitsOfGvfsShare("sftp").trustsNoReplace);
    EXPECT_FALSE(files::traitsOfGvfsShare("smb-share").trustsNoReplace);
    EXPECT_FALSE(files::traitsOfGvfsShare("ftp").trustsNoReplace);
}

}  // namespace
