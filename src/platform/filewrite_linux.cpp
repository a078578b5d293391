#include "platform/filewrite_linux.h"

#include "platform/fd_linux.h"
#include "platform/links_linux.h"
#include "platform/paths.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace filewrite {
namespace {

using platform::Fd;
using platform::lastError;

std::error_code writeAll(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        data.remove_prefix(std::size_t(n));
        offset += n;
    }
    return {};
}

// Puts a rename or removal in the folder on disk; a failure here loses nothing.
void syncFolderOf(const std::string& path)
{
    const Fd folder(::open(paths::folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

// A new file beside path, for the new content; removed again when it goes unless kept.
class TempCopy
{
public:
    TempCopy(const std::string& path, mode_t mode) : fd_(create(path, mode, name_))
    {
        if (!fd_.valid())
            error_ = lastError();
    }
    ~TempCopy()
    {
        if (!error_ && !kept_)
            ::unlink(name_.c_str());
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;

    // The error of creating it, or of writing and flushing content to it.
    std::error_code fill(std::string_view content)
    {
        if (error_)
            return error_;
        if (std::error_code e = writeAll(fd_.get(), content, 0))
            return e;
        return ::fsync(fd_.get()) == 0 ? std::error_code() : lastError();
    }
    int fd() const { return fd_.get(); }
    const std::string& name() const { return name_; }
    std::error_code close() { return fd_.close(); }
    // The file stays: it has been renamed, or it holds the only whole copy of the new text.
    void keep() { kept_ = true; }

private:
    static int create(const std::string& path, mode_t mode, std::string& name)
    {
        const std::size_t slash = path.rfind('/');
        const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
        const std::string prefix = path.substr(0, base) + "." + path.substr(base) + ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    std::string name_;  // before fd_: create() fills it
    Fd fd_;
    std::error_code error_;
    bool kept_ = false;
};

// The names of a file's extended attributes (ACLs among them); none where the file system
// has none.
bool attributeNames(int fd, std::vector<std::string>& names)
{
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        list.resize(std::size_t(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        names.push_back(name);
    }
    return true;
}

bool copyAttribute(int from, int to, const std::string& name)
{
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(std::size_t(size));
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    return ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
}

// Makes to's extended attributes those of from: copied over, and the ones to got on its own
// (a folder's default ACL) removed.
bool copyAttributes(int from, int to)
{
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!attributeNames(from, wanted) || !attributeNames(to, present))
        return false;
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& name) { return copyAttribute(from, to, name); });
}

// Gives to the owner, attributes and mode of from. The mode goes last: a change of owner
// clears the set-user-ID bits.
bool carryOver(int from, const struct stat& old, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    return copyAttributes(from, to) && ::fchmod(to, old.st_mode & 07777) == 0;
}

// Rewrites the open file with content, its space reserved first, and flushes it.
// touched tells whether the file was changed before an error.
std::error_code rewriteInPlace(int fd, std::string_view content, bool& touched)
{
    touched = false;
    if (!content.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(content.size())) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        return lastError();
    touched = true;
    if (std::error_code e = writeAll(fd, content, 0))
        return e;
    if (::ftruncate(fd, off_t(content.size())) != 0 || ::fsync(fd) != 0)
        return lastError();
    return {};
}

// Puts the filled temporary file in the place of path, in one rename.
std::error_code moveIntoPlace(TempCopy& temp, const std::string& path)
{
    if (std::error_code e = temp.close())
        return e;
    if (::rename(temp.name().c_str(), path.c_str()) != 0)
        return lastError();
    temp.keep();
    syncFolderOf(path);
    return {};
}

}  // namespace

std::error_code createFile(const std::string& path, std::string_view content)
{
    TempCopy temp(path, 0666);
    if (std::error_code e = temp.fill(content))
        return e;
    return moveIntoPlace(temp, path);
}

std::error_code replaceContent(const std::string& path, const struct stat& old, std::string_view content)
{
    const Fd file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0)
        return lastError();
    if (st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        return std::make_error_code(std::errc::resource_unavailable_try_again);  // replaced meanwhile

    TempCopy temp(path, 0600);
    if (std::error_code e = temp.fill(content))
        return e;
    if (st.st_nlink == 1 && carryOver(file.get(), st, temp.fd()))
        return moveIntoPlace(temp, path);
    bool touched = false;
    if (std::error_code e = rewriteInPlace(file.get(), content, touched)) {
        if (touched)
            temp.keep();  // the only whole copy of the new text
        return e;
    }
    temp.close();  // and removed as it goes, now that the file itself holds the new text
    return {};
}

}  // namespace filewrite
