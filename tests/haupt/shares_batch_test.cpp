// The rename and delete batches on real network shares (sshfs, smbnetfs and gvfs over a Samba
// server and an OpenSSH server on 127.0.0.1), judged by what the server's own folder holds:
// every file under exactly one name with its content, nothing another machine saved meanwhile
// lost or changed, a taken name asked about and never replaced.

#include "form1_fixture.h"

#include "support/movecalls.h"
#include "support/shares.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Folder = std::map<std::string, std::string>;

Folder contentsOf(const std::string& folder)
{
    Folder all;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

std::string numbered(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "P.%05d.jpg", n);
    return name;
}

// Another machine saving photos into the same folder: it makes the names just ahead of the
// batch's highest one with O_EXCL, as a second client or a sync tool does, until stopped.
class Racer
{
public:
    explicit Racer(std::string backing) : backing_(std::move(backing)), thread_([this] { run(); }) {}
    ~Racer() { stop(); }
    Racer(const Racer&) = delete;
    Racer& operator=(const Racer&) = delete;

    void stop()
    {
        stopped_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    const Folder& made() const { return made_; }

private:
    void run()
    {
        for (unsigned turn = 0; !stopped_; ++turn) {
            int highest = 0;
            for (int n = 1; fs::exists(backing_ + numbered(n)); ++n)
                highest = n;
            const std::string name = numbered(highest + 1 + int(turn % 2));
            const int fd = ::open((backing_ + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                const std::string content = "theirs " + name;
                EXPECT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
                ::close(fd);
                made_[name] = content;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500 + turn * 7919 % 3000));
        }
    }

    std::string backing_;
    std::atomic<bool> stopped_{false};
    Folder made_;
    std::thread thread_;
};

// One mount kind per case, each in a folder of its own on its share.
class SharesBatch : public Form1Test, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        share_ = Shares::fromEnvironment().mount(GetParam());
        if (!share_.ok())
            GTEST_SKIP() << share_.reason;
        // A folder never used before: sshfs remembers for a while what names held.
        std::string folder = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(folder.begin(), folder.end(), '/', '-');
        folder += "-" + std::to_string(::getpid()) + "/";
        fs::create_directory(share_.backing + folder);
        mount = share_.mount + folder;
        backing = share_.backing + folder;
    }
    void TearDown() override
    {
        files::enterFolder(tree.root());
        Form1Test::TearDown();
    }

    static void photos(const std::string& backing, int n)
    {
        for (int i = 1; i <= n; ++i)
            std::ofstream(backing + "src" + std::to_string(1000 + i) + ".jpg") << "photo " << i;
    }

    // Every file of the folder marked and renamed P.00001.jpg on; started, if given, once the
    // list is read and just before the drop.
    void renameAll(const std::string& folderPath, const std::function<void()>& started = {})
    {
        form->FileListBox1->setDirectory(folderPath);
        form->AuswahlClick();
        form->Edit1->setText("P.");
        form->RxSlider1->setValue(1);
        form->Edit2->setText(".jpg");
        if (started)
            started();
        form->Image1DragDrop();
    }

    // Every photo under exactly one name (a new one, or its old one where its new name was
    // taken and the question answered "Ignorieren"), and no reservation left behind; returns
    // how many kept their old names.
    static std::size_t eachPhotoOnce(const Folder& on, int n)
    {
        std::map<std::string, int> seen;
        std::size_t old = 0;
        for (const auto& [name, content] : on) {
            ++seen[content];
            old += name.rfind("src", 0) == 0;
            EXPECT_FALSE(content.empty()) << name << " is empty";
        }
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(seen["photo " + std::to_string(i)], 1) << "photo " << i;
        return old;
    }

    ShareMount share_;
    std::string mount;    // the test's folder through the mount
    std::string backing;  // the same folder at the server
};

// smbnetfs creates a file with O_TRUNC (it drops O_EXCL), so a file the server gets between the
// kernel's lookup and that create is emptied, and then renamed over: no client of smbnetfs can
// close that gap of about one round trip. There the racer's losses are counted, not failed.
bool createsAtTheServer(const std::string& kind) { return kind != "smbnetfs"; }

TEST_P(SharesBatch, EveryFileEndsUnderOneNewNameAndAnotherMachinesFilesSurvive)
{
    const int n = 60;
    photos(backing, n);
    dialogs::answerAll(dialogs::Ignore);
    std::unique_ptr<Racer> racer;
    renameAll(mount, [&] { racer = std::make_unique<Racer>(backing); });
    racer->stop();

    const Folder on = contentsOf(backing);
    const std::size_t kept = eachPhotoOnce(on, n);
    std::size_t lost = 0;
    for (const auto& [name, content] : racer->made()) {
        const auto found = on.find(name);
        const bool survived = found != on.end() && found->second == content;
        lost += !survived;
        if (createsAtTheServer(GetParam())) {
            EXPECT_TRUE(survived) << "the racer's " << name;
        }
    }
    if (lost > 0 && !createsAtTheServer(GetParam()))
        std::printf("%s: %zu of the racer's %zu files lost in the gap between lookup and create\n", GetParam().c_str(), lost,
                    racer->made().size());
    EXPECT_EQ(on.size(), std::size_t(n) + racer->made().size() - lost);
    EXPECT_EQ(dialogs::recorded().size(), kept) << "a question for each file whose new name the racer took first";
    EXPECT_LE(kept, racer->made().size());
}

TEST_P(SharesBatch, ATakenNameAsksAndOverwritesNothingAndItsOwnNameChangesNothing)
{
    std::ofstream(backing + "P.00002.jpg") << "theirs";
    photos(backing, 1);
    std::ofstream(backing + "P.00001.jpg") << "numbered";
    dialogs::answerAll(dialogs::Ignore);
    // In list order: P.00001.jpg and P.00002.jpg keep their own names, asking nothing, and the
    // photo meets P.00003.jpg free.
    renameAll(mount);
    EXPECT_EQ(contentsOf(backing), (Folder{{"P.00001.jpg", "numbered"}, {"P.00002.jpg", "theirs"}, {"P.00003.jpg", "photo 1"}}));
    EXPECT_TRUE(dialogs::recorded().empty());

    // Made through the mount: sshfs shows a folder as it listed it for up to 20 s.
    std::ofstream(mount + "src.jpg") << "mine";
    form->FileListBox1->reread();
    mark({"src.jpg"});
    form->RxSlider1->setValue(2);
    form->Image1DragDrop();
    ASSERT_EQ(dialogs::recorded().size(), 1u);
    EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei src.jpg nicht umbenennen .Abbrechen ?");
    EXPECT_EQ(contentsOf(backing),
              (Folder{{"P.00001.jpg", "numbered"}, {"P.00002.jpg", "theirs"}, {"P.00003.jpg", "photo 1"}, {"src.jpg", "mine"}}));
}

TEST_P(SharesBatch, DeleteRemovesTheMarkedFilesAtTheServer)
{
    photos(backing, 3);
    form->FileListBox1->setDirectory(mount);
    mark({"src1001.jpg", "src1003.jpg"});
    form->Image2DragDrop();
    EXPECT_EQ(contentsOf(backing), (Folder{{"src1002.jpg", "photo 2"}}));
    EXPECT_TRUE(dialogs::recorded().empty());
}

// libsmbclient renames over the reservation by deleting it and renaming again; a file another
// machine makes in between makes the second rename fail as taken. That file, empty as it is made
// and within the same second as the reservation (gvfs and SFTP give whole seconds), is not the
// reservation and stays.
std::string racedBacking;
int renameRacedAtTheServer(const char*, const char* to)
{
    const std::string there = racedBacking + to;
    std::filesystem::remove(there);
    ::close(::open(there.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    errno = EEXIST;
    return -1;
}

TEST_P(SharesBatch, AFileTheServerGetsWhileTheRenameRetriesIsKept)
{
    racedBacking = backing;
    const files::MoveCalls raced{refuseFlag, refuseLink, realReserve, renameRacedAtTheServer};
    files::setMoveCallsForTesting(&raced);
    std::ofstream(backing + "a.jpg") << "A";
    ASSERT_FALSE(files::enterFolder(mount));
    EXPECT_EQ(files::Mover().move("a.jpg", "P.00001.jpg"), std::errc::file_exists);
    files::setMoveCallsForTesting(nullptr);
    EXPECT_EQ(contentsOf(backing), (Folder{{"P.00001.jpg", ""}, {"a.jpg", "A"}}));
}

// The server goes away in the middle of a batch: every photo stays, under its old name or one
// new one. The reservation in flight when the server went can stay behind, empty.
TEST_P(SharesBatch, AServerStoppedMidBatchLosesNothing)
{
    PrivateShares own({GetParam()});
    const ShareMount& share = own.mount(GetParam());
    ASSERT_TRUE(share.ok()) << share.reason;
    const int n = 40;
    photos(share.backing, n);
    dialogs::answerAll(dialogs::Ignore);
    std::jthread puller;
    const auto pullAway = [&] {
        for (int tries = 0; tries < 5000 && !fs::exists(share.backing + "P.00005.jpg"); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        own.stopServer(GetParam());
    };
    try {
        renameAll(share.mount, [&] { puller = std::jthread(pullAway); });
    } catch (const files::IoError&) {
        // The list read again after the batch meets the server gone: the error box's case.
    }
    puller.join();
    files::enterFolder(tree.root());

    std::map<std::string, int> seen;
    for (const auto& [name, content] : contentsOf(share.backing))
        ++seen[content];
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(seen["photo " + std::to_string(i)], 1) << "photo " << i;
    EXPECT_LE(seen[""], 1) << "at most the reservation the server took with it";
    if (seen[""] > 0)
        std::printf("%s: the reservation in flight stayed behind, empty\n", GetParam().c_str());
    EXPECT_TRUE(own.stop());
}

INSTANTIATE_TEST_SUITE_P(Mounts, SharesBatch, ::testing::ValuesIn(shareKinds()),
                         [](const ::testing::TestParamInfo<std::string>& kind) {
                             std::string name = kind.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
