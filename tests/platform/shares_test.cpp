// The file servers and network mounts that the share tests stand on (support/shares.h): each
// kind of mount shows the server's files and writes onto the server, and a set ends with
// nothing of it mounted or running, also where its servers went first and a process still
// stands in a mount.

#include "support/shares.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return in ? content.str() : "(unreadable)";
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}

std::set<std::string> names(const std::string& folder)
{
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename().string());
    return found;
}

// The mount points of this process's mount table that lie under one of the folders.
std::vector<std::string> mountsUnder(const std::vector<std::string>& folders)
{
    std::vector<std::string> found;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string point;
        for (int field = 0; field < 5; ++field)
            fields >> point;
        for (const std::string& folder : folders)
            if ((point + "/").rfind(folder, 0) == 0)
                found.push_back(point);
    }
    return found;
}

// Whether folder lies in a file system mounted under one of the folders.
bool mountedUnder(const std::string& folder, const std::vector<std::string>& folders)
{
    const std::vector<std::string> points = mountsUnder(folders);
    return std::any_of(points.begin(), points.end(),
                       [&](const std::string& point) { return folder.rfind(point + "/", 0) == 0; });
}

bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") != 0;
}

// The processes that still carry a set's mark in their environment (shares.sh gives every
// process it starts ZIMRO_SHARES_OF=<its folder>).
std::vector<pid_t> marked(const std::string& mark)
{
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::istringstream environment(readFile(entry.path().string() + "/environ"));
        for (std::string variable; std::getline(environment, variable, '\0');)
            if (variable == mark && running(std::stoi(name)))
                found.push_back(std::stoi(name));
    }
    return found;
}

class ShareMounts : public testing::TestWithParam<std::string>
{
};

TEST_P(ShareMounts, ShowTheServersFilesAndWriteOntoTheServer)
{
    const Shares shares = Shares::fromEnvironment();
    const ShareMount& share = shares.mount(GetParam());
    if (!share.ok())
        GTEST_SKIP() << share.reason;
    // A folder of this test's own; a name of UTF-8 with a blank, as the program's own are.
    const std::string folder = "shares_test " + std::to_string(::getpid()) + "/";
    fs::create_directory(share.backing + folder);
    const std::string name = "Größe 1.txt";
    writeFile(share.backing + folder + "server " + name, "from the server\n");
    EXPECT_EQ(readFile(share.mount + folder + "server " + name), "from the server\n");
    writeFile(share.mount + folder + "mount " + name, "through the mount\n");
    EXPECT_EQ(readFile(share.backing + folder + "mount " + name), "through the mount\n");
    EXPECT_EQ(names(share.mount + folder), (std::set<std::string>{"mount " + name, "server " + name}));
    fs::remove_all(share.backing + folder);
}

TEST_P(ShareMounts, CountTheRequestsTheServerReceivedSinceTheMark)
{
    const ShareMount& share = Shares::fromEnvironment().mount(GetParam());
    if (!share.ok())
        GTEST_SKIP() << share.reason;
    // The request each mount turns a rename into.
    const std::map<std::string, std::string> renameRequest{{"sshfs", "posix-rename"},
                                                           {"smbnetfs", "SMB2_OP_SETINFO"},
                                                           {"gvfs-smb", "SMB2_OP_SETINFO"},
                                                           {"gvfs-sftp", "rename"}};
    const std::string name = "shares_test count " + std::to_string(::getpid());
    writeFile(share.backing + name, "moved\n");
    RequestCount count(share);
    EXPECT_EQ(count.total(), 0);
    ASSERT_EQ(std::rename((share.mount + name).c_str(), (share.mount + name + " moved").c_str()), 0);
    EXPECT_EQ(readFile(share.backing + name + " moved"), "moved\n");
    const std::map<std::string, long> requests = count.byName();
    EXPECT_EQ(requests.count(renameRequest.at(GetParam())) ? requests.at(renameRequest.at(GetParam())) : 0, 1);
    count.mark();
    EXPECT_EQ(count.total(), 0);
    fs::remove(share.backing + name + " moved");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShareMounts, testing::ValuesIn(shareKinds()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// What a set leaves to look for once it has ended: its folders (where its mounts lie), the
// processes its env file names, and the mark of all its processes.
struct Traces
{
    std::vector<std::string> folders;
    std::vector<pid_t> pids;
    std::string mark;
};

Traces tracesOf(const Shares& set)
{
    Traces traces{{set.dir() + "/"}, set.pids(), "ZIMRO_SHARES_OF=" + fs::canonical(set.dir()).string()};
    for (const auto& [name, value] : set.gvfsEnvironment())
        if (name == "XDG_RUNTIME_DIR")
            traces.folders.push_back(value + "/");
    for (pid_t pid : traces.pids)
        EXPECT_TRUE(running(pid)) << pid;
    for (const ShareMount& m : set.mounts())
        EXPECT_TRUE(!m.ok() || mountedUnder(m.mount, traces.folders)) << m.kind;
    return traces;
}

void expectNothingLeft(const Traces& traces)
{
    EXPECT_EQ(mountsUnder(traces.folders), std::vector<std::string>{});
    for (pid_t pid : traces.pids)
        EXPECT_FALSE(running(pid)) << pid;
    EXPECT_EQ(marked(traces.mark), std::vector<pid_t>{});
}

// A child process that waits to be killed.
pid_t idleChild()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(1);
    }
    return child;
}

void endChild(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(PrivateShares, EndWithNothingMountedOrRunningAlsoAfterTheirServersAndWithAProcessInAMount)
{
    Traces traces;
    pid_t holder = -1;
    {
        PrivateShares set;
        std::vector<ShareMount> up;
        for (const ShareMount& m : set.shares().mounts())
            if (m.ok())
                up.push_back(m);
        if (up.empty())
            GTEST_SKIP() << set.mount("sshfs").reason;
        traces = tracesOf(set.shares());

        // What a crash leaves: a process that holds every mount open, the servers and the
        // mounts' own processes gone under it (the mounts of sshfs and smbnetfs then stay
        // behind, dead and busy).
        std::vector<int> open;
        for (const ShareMount& m : up)
            open.push_back(::open(m.mount.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        holder = idleChild();
        for (int fd : open)
            EXPECT_EQ(::close(fd), 0);
        for (const ShareMount& m : up) {
            EXPECT_TRUE(set.stopServer(m.kind)) << m.kind;
            EXPECT_FALSE(running(m.server)) << m.kind;
            if (m.client > 0)
                ::kill(m.client, SIGKILL);
        }
        EXPECT_TRUE(set.stop());
    }
    EXPECT_TRUE(running(holder)) << "the process holding the mounts is the test's, not the set's";
    endChild(holder);
    expectNothingLeft(traces);
}

TEST(PrivateShares, EndWithTheProcessThatOwnsThemAlsoWhereItIsKilled)
{
    TempTree tree;
    tree.folder("set");
    const pid_t owner = idleChild();
    const bool started = sharesScript("start", tree.path("set"), "--owner " + std::to_string(owner));
    const Shares set(tree.path("set"));
    if (!started || !set.mount("sshfs").ok()) {
        endChild(owner);
        GTEST_SKIP() << (started ? set.mount("sshfs").reason : "shares.sh start failed (or ZIMRO_SHARES_SCRIPT unset)");
    }
    const Traces traces = tracesOf(set);
    endChild(owner);
    // The watch looks once a second; the folder goes last.
    for (int tenth = 0; tenth < 150 && fs::exists(tree.path("set")); ++tenth)
        ::usleep(100000);
    EXPECT_FALSE(fs::exists(tree.path("set")));
    expectNothingLeft(traces);
}

}  // namespace
