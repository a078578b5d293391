#pragma once

// Ways for a test to make the file system refuse a write even to root: the immutable flag on
// a file or folder, a child process with its own mount table for read-only and full file
// systems, and acting as an ordinary user for a while. Header only, so that any test can use it.

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Sets the immutable flag of a file or folder for its lifetime. Where the file system or the
// user may not set it, ok() is false and reason() says why.
class ImmutableFlag
{
public:
    explicit ImmutableFlag(const std::string& path) : path_(path)
    {
        if (!setFlag(true))
            reason_ = "cannot set the immutable flag on " + path + ": " + std::strerror(errno);
    }
    ~ImmutableFlag()
    {
        if (reason_.empty())
            setFlag(false);
    }
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

private:
    bool setFlag(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        return done;
    }

    std::string path_;
    std::string reason_;
};

// Runs body in a child process that has its own private mount table, so that it may mount
// what it likes (a tiny tmpfs, a read-only bind mount) without touching anything outside.
// body returns "" for success, a text beginning "skip: " when the check cannot be made here,
// or a description of the fault. The same comes back to the caller.
inline std::string inOwnMountNamespace(const std::function<std::string()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(out[0]);
        std::string result;
        if (::unshare(CLONE_NEWNS) != 0)
            result = std::string("skip: no own mount table here: ") + std::strerror(errno);
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            result = std::string("skip: cannot make the mounts private: ") + std::strerror(errno);
        else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
        }
        [[maybe_unused]] const ssize_t written = ::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process died";
    return result;
}

// Mounts a tmpfs of the given size on folder; "" on success, else a reason for skipping.
inline std::string mountTinyTmpfs(const std::string& folder, const std::string& size)
{
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
        return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
    return {};
}

// Makes folder a read-only view of itself; "" on success, else a reason for skipping.
inline std::string bindReadOnly(const std::string& folder)
{
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("skip: cannot make a read-only bind mount: ") + std::strerror(errno);
    return {};
}

// Acts as an ordinary user (effective user and group, no supplementary groups) for its
// lifetime, so that permission bits count as they do for a user of the program; root comes
// back when it goes. ok() is false where the process is not root or the user is unknown.
class AsUser
{
public:
    explicit AsUser(const char* name = "nobody")
    {
        const passwd* user = ::getpwnam(name);
        if (::geteuid() != 0 || !user) {
            reason_ = std::string("acting as ") + name + " needs root and that user";
            return;
        }
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        groups_ = ::getgroups(int(sizeof savedGroups_ / sizeof savedGroups_[0]), savedGroups_);
        if (groups_ < 0 || ::setgroups(0, nullptr) != 0 || ::setegid(gid_) != 0 || ::seteuid(uid_) != 0) {
            reason_ = std::string("cannot act as ") + name + ": " + std::strerror(errno);
            restore();
        }
    }
    ~AsUser()
    {
        if (reason_.empty())
            restore();
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

private:
    void restore()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(std::size_t(std::max(groups_, 0)), savedGroups_) != 0)
            throw std::runtime_error("cannot become root again");
    }

    uid_t uid_ = 0;
    gid_t gid_ = 0;
    gid_t savedGroups_[256] = {};
    int groups_ = 0;
    std::string reason_;
};

// Where the process is root: gives folder and everything in it to the user nobody and acts as
// nobody until the returned object goes (ok() false where there is no such user). Elsewhere the
// process already is an ordinary user: nothing changes and nullptr comes back.
inline std::unique_ptr<AsUser> ordinaryUserOwning(const std::string& folder)
{
    if (::geteuid() != 0)
        return nullptr;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        // A test that went on with root's files would fail for the wrong reason.
        const auto give = [&](const std::string& path, auto change) {
            if (change(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                throw std::runtime_error("cannot give " + path + " to nobody: " + std::strerror(errno));
        };
        std::error_code ec;
        give(folder, ::chown);
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            give(it->path().string(), ::lchown);
        ::chmod(folder.c_str(), 0777);
    }
    return std::make_unique<AsUser>("nobody");
}

// Passes the outcome of one of the above: "" passes, a "skip: " reason skips the test (the
// calling test goes on after a skip, so call this last), anything else is the failure.
inline void expectPassed(const std::string& result)
{
    if (result.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}
