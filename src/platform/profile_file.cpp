#include "platform/profile.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reading and replacing the file on disk. A write builds the whole new file beside the old one
// and renames it over, so that the old file is either untouched or completely replaced.

namespace profile {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// An open file descriptor, closed when it goes.
class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that an error of the close (a delayed write error) is seen.
    std::error_code close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : lastError();
    }

private:
    int fd_;
};

std::error_code readAll(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return {};
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        out.append(buffer, std::size_t(n));
    }
}

std::error_code writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        data.remove_prefix(std::size_t(n));
    }
    return {};
}

// The path a write replaces: a symbolic link is followed, so that the link stays a link.
std::string targetOf(const std::string& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return file;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : file;
}

// Whether this user may change the open file: permission, read-only mount, immutable flag.
std::error_code checkWritable(const std::string& path, int fd)
{
    if (::access(path.c_str(), W_OK) != 0)
        return lastError();
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
        return std::make_error_code(std::errc::operation_not_permitted);
    return {};
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new temporary file beside path; its name is returned in name.
int createBeside(const std::string& path, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    const std::string prefix = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "."
                               + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes content to a new file beside path and renames it over path. old: the replaced
// file's status (its mode and owner go to the new file), or nullptr for a new file.
std::error_code replace(const std::string& path, std::string_view content, const struct stat* old)
{
    std::string temp;
    Fd fd(createBeside(path, temp));
    if (!fd.valid())
        return lastError();
    std::error_code error = writeAll(fd.get(), content);
    if (!error && old) {
        // The owner is kept where we may set it; the mode always.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old->st_uid, old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0)
            error = lastError();
    }
    if (!error && ::fsync(fd.get()) != 0)
        error = lastError();
    if (const std::error_code closed = fd.close(); !error)
        error = closed;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0)
        error = lastError();
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    const Fd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());  // the rename itself on disk; a failure here loses nothing
    return {};
}

}  // namespace

std::optional<std::string> readString(const std::string& file, std::string_view section, std::string_view key)
{
    const Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::string text;
    if (readAll(fd.get(), text))
        return std::nullopt;
    return findValue(text, section, key);
}

std::error_code writeString(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view value)
{
    if (const std::error_code invalid = checkEntry(section, key, value))
        return invalid;
    const std::string path = targetOf(file);
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno != ENOENT)
            return lastError();
        return replace(path, withValue({}, section, key, value), nullptr);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    if (const std::error_code denied = checkWritable(path, fd.get()))
        return denied;
    std::string text;
    if (const std::error_code unreadable = readAll(fd.get(), text))
        return unreadable;
    return replace(path, withValue(text, section, key, value), &st);
}

}  // namespace profile
