// Moving on file systems that refuse renameat2's RENAME_NOREPLACE and hard links: the new name
// is reserved with O_EXCL and the file renamed over the reservation. Tried with those two
// calls refused at the system-call boundary, and on a real exFAT card image through FUSE.

#include "platform/files.h"

#include "support/exfat.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

int refuseFlag(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}
int refuseLink(const char*, const char*)
{
    errno = EPERM;
    return -1;
}
int plainRename(const char* from, const char* to) { return std::rename(from, to); }

// Another program takes the new name between the reservation and the rename, which then fails.
int renameAfterAnotherTookTheName(const char*, const char* to)
{
    fs::remove(to);
    std::ofstream(to) << "theirs";
    errno = EIO;
    return -1;
}
// Another program writes into the reservation, which then is no longer an empty file of ours.
int renameAfterAnotherWroteIntoIt(const char*, const char* to)
{
    std::ofstream(to, std::ios::app) << "theirs";
    errno = EIO;
    return -1;
}

class RefusingFileSystem : public ::testing::Test
{
protected:
    RefusingFileSystem() : before_(files::currentFolder()) { EXPECT_FALSE(files::enterFolder(tree.root())); }
    ~RefusingFileSystem() override
    {
        files::setMoveCallsForTesting(nullptr);
        files::enterFolder(before_);
    }
    void refuse(int (*rename)(const char*, const char*) = plainRename)
    {
        calls_ = {refuseFlag, refuseLink, rename};
        files::setMoveCallsForTesting(&calls_);
    }
    std::size_t entries() const { return std::size_t(std::distance(fs::directory_iterator(tree.root()), fs::directory_iterator())); }

    TempTree tree;

private:
    std::string before_;
    files::MoveCalls calls_{};
};

TEST_F(RefusingFileSystem, TheNewNameIsReservedAndNeverReplaced)
{
    refuse();
    tree.file("a.jpg", "A");
    tree.file("b.jpg", "B");
    EXPECT_FALSE(files::moveWithoutReplacing("a.jpg", "001.jpg"));
    EXPECT_EQ(tree.read("001.jpg"), "A");
    EXPECT_FALSE(tree.exists("a.jpg"));

    EXPECT_EQ(files::moveWithoutReplacing("b.jpg", "001.jpg"), std::errc::file_exists);
    EXPECT_EQ(tree.read("001.jpg"), "A");
    EXPECT_EQ(tree.read("b.jpg"), "B");

    EXPECT_EQ(files::moveWithoutReplacing("gone.jpg", "002.jpg"), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(tree.exists("002.jpg")) << "the reservation of a failed move is removed";
    EXPECT_EQ(entries(), 2u);
}

TEST_F(RefusingFileSystem, AReservationNoLongerOursIsLeftAlone)
{
    tree.file("a.jpg", "A");
    refuse(renameAfterAnotherTookTheName);
    EXPECT_EQ(files::moveWithoutReplacing("a.jpg", "001.jpg"), std::errc::io_error);
    EXPECT_EQ(tree.read("001.jpg"), "theirs");
    refuse(renameAfterAnotherWroteIntoIt);
    EXPECT_EQ(files::moveWithoutReplacing("a.jpg", "002.jpg"), std::errc::io_error);
    EXPECT_EQ(tree.read("002.jpg"), "theirs");
    EXPECT_EQ(tree.read("a.jpg"), "A");
}

TEST(ExfatCard, MovesWithoutLinksAndNeverReplacesANameOfAnyCase)
{
    const ExfatImage card;
    if (!card.ok())
        GTEST_SKIP() << card.reason();
    const std::string before = files::currentFolder();
    ASSERT_FALSE(files::enterFolder(card.mountPoint()));
    std::ofstream("DSC01.JPG") << "1";
    std::ofstream("DSC02.JPG") << "2";
    std::ofstream("taken.jpg") << "T";

    EXPECT_FALSE(files::moveWithoutReplacing("DSC01.JPG", "Urlaub 00001.jpg"));
    EXPECT_EQ(files::moveWithoutReplacing("DSC02.JPG", "taken.jpg"), std::errc::file_exists);
    EXPECT_EQ(files::moveWithoutReplacing("DSC02.JPG", "TAKEN.JPG"), std::errc::file_exists);
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".", ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DSC02.JPG", "Urlaub 00001.jpg", "taken.jpg"}));
    std::ifstream taken("taken.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "T");
    files::enterFolder(before);
}

}  // namespace
