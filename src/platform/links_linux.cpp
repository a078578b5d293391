#include "platform/links_linux.h"

#include "platform/fd_linux.h"

#include <algorithm>
#include <climits>
#include <vector>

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

// Puts the components of path before the rest still to walk, which holds the next one last.
// Empty components and "." name the folder they stand in and are left out.
void putInFront(std::vector<std::string>& rest, const std::string& path)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && path.compare(start, end - start, ".") != 0)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    rest.insert(rest.end(), names.rbegin(), names.rend());
}

// name inside folder; an empty folder is the current one.
std::string inFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool othersMayWrite(const struct stat& folder, uid_t user)
{
    // The sticky bit does not help: a folder of mode 1777 counts as writable by others.
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != user && folder.st_uid != 0);
}

bool mayFollow(const struct stat& link, const struct stat& folder, uid_t user)
{
    return link.st_uid == user || link.st_uid == 0 || !othersMayWrite(folder, user);
}

// The path is walked one component at a time, as the kernel walks it, so that a link standing
// for a folder on the way meets the rule as well as the last one: the part walked holds no
// link, and each link met is replaced by its text before the walk goes on.
Target resolve(const std::string& path)
{
    const uid_t user = ::geteuid();
    std::string walked = path.starts_with('/') ? "/" : "";
    std::vector<std::string> rest;
    putInFront(rest, path);
    for (int followed = 0; !rest.empty();) {
        std::string at = inFolder(walked, rest.back());
        rest.pop_back();
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0) {
            if (errno != ENOENT)
                return {at, platform::lastError()};
            // Missing: a write makes the file there, or fails on the missing folder.
            for (auto name = rest.rbegin(); name != rest.rend(); ++name)
                at = inFolder(at, *name);
            return {at, {}};
        }
        if (!S_ISLNK(link.st_mode)) {
            walked = std::move(at);
            continue;
        }
        if (++followed > maxLinks)
            return {at, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
        struct stat folderStatus {};
        if (::stat(walked.empty() ? "." : walked.c_str(), &folderStatus) != 0)
            return {at, platform::lastError()};
        if (!mayFollow(link, folderStatus, user))
            return {at, std::make_error_code(std::errc::permission_denied)};
        std::string text;
        if (const std::error_code unreadable = readLink(at, text))
            return {at, unreadable};
        if (text.front() == '/')
            walked = "/";
        putInFront(rest, text);
    }
    return {walked, {}};
}

}  // namespace links
