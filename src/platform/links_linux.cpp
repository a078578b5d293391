/*
 * Finds the file at the end of a chain of symbolic links by walking it one link at a time, instead
 * of leaving that to the kernel, so that each link's owner and folder can be checked before it is
 * followed.
 */
#include "platform/links_linux.h"

#include "platform/fd_linux.h"

#include <climits>

#include <unistd.h>

namespace links {

namespace {

// As many links as the kernel follows in one path.
constexpr int maxLinks = 40;

// The text of the link at path. The kernel keeps no link longer than a path.
std::error_code readLink(const std::string& path, std::string& text)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0)
        return platform::lastError();
    // readlink cuts a long text without an error, so a full buffer counts as cut. Refusing an
    // empty text lets resolve call front() on it.
    if (n == 0 || std::size_t(n) == sizeof buffer)
        return std::make_error_code(n == 0 ? std::errc::no_such_file_or_directory : std::errc::filename_too_long);
    text.assign(buffer, std::size_t(n));
    return {};
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool othersMayWrite(const struct stat& folder, uid_t user)
{
    // The sticky bit does not help: a folder of mode 1777 counts as writable by others.
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != user && folder.st_uid != 0);
}

bool mayFollow(const struct stat& link, const struct stat& folder, uid_t user)
{
    return link.st_uid == user || link.st_uid == 0 || !othersMayWrite(folder, user);
}

Target resolve(const std::string& path)
{
    const uid_t user = ::geteuid();
    std::string at = path;
    // A chain of 40 links still resolves, as the last round looks at its end; a 41st link gives
    // the error.
    for (int followed = 0; followed <= maxLinks; ++followed) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0)
            return {at, errno == ENOENT ? std::error_code() : platform::lastError()};
        if (!S_ISLNK(link.st_mode))
            return {at, {}};
        const std::string folder = folderOf(at);
        struct stat folderStatus {};
        if (::stat(folder.c_str(), &folderStatus) != 0)
            return {at, platform::lastError()};
        if (!mayFollow(link, folderStatus, user))
            return {at, std::make_error_code(std::errc::permission_denied)};
        std::string text;
        if (const std::error_code unreadable = readLink(at, text))
            return {at, unreadable};
        // A relative text counts from the link's own folder: "/a/b" holding "c/d" leads to
        // "/a/c/d".
        at = text.front() == '/' ? text : folder + "/" + text;
    }
    return {at, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
}

}  // namespace links
