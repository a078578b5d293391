#include "platform/profile.h"

#include "platform/fd_linux.h"
#include "platform/filewrite_linux.h"
#include "platform/links_linux.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reading the file on disk and giving it its new text (platform/filewrite says how the file is
// kept whole).

namespace profile {
namespace {

using platform::Fd;
using platform::lastError;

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

}  // namespace

std::optional<std::string> readString(const std::string& file, std::string_view section, std::string_view key)
{
    const links::Target target = links::resolve(file);
    if (target.error)
        return std::nullopt;
    const Fd fd(::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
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
    // A link is written through, so that it stays a link; a dangling one makes its target.
    const links::Target target = links::resolve(file);
    if (target.error)
        return target.error;
    const std::string& path = target.path;
    // A link put in the target's place meanwhile is refused (ELOOP), not followed unchecked.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) {
        if (errno != ENOENT)
            return lastError();
        return filewrite::createFile(path, withValue({}, section, key, value));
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
    return filewrite::replaceContent(path, st, withValue(text, section, key, value));
}

}  // namespace profile
