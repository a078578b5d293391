#include "platform/mounttraits_linux.h"

#include "platform/systemcall.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace files {
namespace {

// The statfs magic numbers of the file systems whose mount entry is worth reading.
constexpr long fuseMagic = 0x65735546;
constexpr long nfsMagic = 0x6969;
constexpr long cifsMagic = 0xFF534D42;
constexpr long smb2Magic = 0xFE534D42;
constexpr long smbMagic = 0x517B;

bool worthAsking(long magic)
{
    return magic == fuseMagic || magic == nfsMagic || magic == cifsMagic || magic == smb2Magic || magic == smbMagic;
}

}  // namespace

std::string readWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string unescapeMountField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&field](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out.push_back(static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

MountTraits traitsOfType(std::string_view type)
{
    MountTraits traits;
    if (type == "cifs" || type == "smb3" || type == "smbfs" || type == "nfs" || type == "nfs4") {
        traits.remote = true;  // the kernel's clients: no-replace and inode numbers are the server's
    } else if (type == "fuse.sshfs") {
        // It refuses the flag; its links are real at the server, but its node numbers follow
        // paths, so the old name of a link can never be told from another file.
        traits = {true, false, true, true};
    } else if (type == "fuse.gvfsd-fuse" || type == "fuse.smbnetfs" || type == "fuse.rclone") {
        // gvfs takes the flag and checks before it renames; libsmbclient's rename deletes a
        // taken name and tries again; rclone's rename replaces. Node numbers follow paths.
        traits = {false, false, true, false};
    } else if (type == "fuseblk") {
        // A disk through FUSE (exFAT, NTFS): its own answers, but numbered by path by most.
        traits.stableIdentity = false;
    } else if (type.starts_with("fuse.")) {
        // FUSE's own library numbers nodes by path unless the file system brings its own
        // numbers, and the daemon may answer for anything behind it.
        traits = {true, false, true, false};
    }
    return traits;
}

MountTraits traitsOfGvfsShare(std::string_view scheme)
{
    // gvfs's SFTP no-replace move asks whether the name is taken, then sends SFTP's own rename,
    // which OpenSSH's server carries out as link + unlink: it refuses a taken name itself.
    // Over the reservation, gvfs would remove the taken name first and rename after.
    if (scheme == "sftp")
        return {true, false, true, false};
    return traitsOfType("fuse.gvfsd-fuse");
}

MountEntry mountIn(std::string_view mountinfo, unsigned major, unsigned minor)
{
    const std::string device = std::to_string(major) + ':' + std::to_string(minor);
    MountEntry found;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // "36 35 0:52 / /mnt/nas rw,nosuid - fuse.sshfs anna@nas:/ rw": the device is the third
        // field, the mount point the fifth, the type the first after the lone "-".
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point, field;
        if (!(fields >> id >> parent >> numbers >> root >> point) || numbers != device)
            continue;
        while (fields >> field && field != "-") {}
        if (fields >> field)
            found = {field, unescapeMountField(point)};
    }
    return found;
}

std::string gvfsSchemeOf(std::string_view path, std::string_view point)
{
    if (path.size() <= point.size() + 1 || path.substr(0, point.size()) != point || path[point.size()] != '/')
        return {};
    const std::string_view share = path.substr(point.size() + 1);
    const std::size_t colon = share.find(':');
    if (colon == std::string_view::npos || share.substr(0, colon).find('/') != std::string_view::npos)
        return {};
    return std::string(share.substr(0, colon));
}

MountTraits traitsOfFolder(const std::string& folder)
{
    struct statfs volume {};
    struct stat st {};
    if (platform::holdsNul(folder) || ::statfs(folder.c_str(), &volume) != 0 || !worthAsking(static_cast<long>(volume.f_type)))
        return {};
    if (::stat(folder.c_str(), &st) != 0)
        return {};
    const MountEntry mount = mountIn(readWhole("/proc/self/mountinfo"), major(st.st_dev), minor(st.st_dev));
    if (mount.type != "fuse.gvfsd-fuse")
        return traitsOfType(mount.type);
    char real[PATH_MAX];
    return traitsOfGvfsShare(::realpath(folder.c_str(), real) ? gvfsSchemeOf(real, mount.point) : std::string());
}

}  // namespace files
