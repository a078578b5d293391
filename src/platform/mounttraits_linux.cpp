#include "platform/mounttraits_linux.h"

#include "platform/systemcall.h"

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

std::string readWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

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

std::string mountTypeIn(std::string_view mountinfo, unsigned major, unsigned minor)
{
    const std::string device = std::to_string(major) + ':' + std::to_string(minor);
    std::string type;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // "36 35 0:52 / /mnt/nas rw,nosuid - fuse.sshfs anna@nas:/ rw": the device is the third
        // field, the type the first after the lone "-".
        std::istringstream fields(line);
        std::string id, parent, numbers, field;
        if (!(fields >> id >> parent >> numbers) || numbers != device)
            continue;
        while (fields >> field && field != "-") {}
        if (fields >> field)
            type = field;
    }
    return type;
}

MountTraits traitsOfFolder(const std::string& folder)
{
    struct statfs volume {};
    struct stat st {};
    if (platform::holdsNul(folder) || ::statfs(folder.c_str(), &volume) != 0 || !worthAsking(static_cast<long>(volume.f_type)))
        return {};
    if (::stat(folder.c_str(), &st) != 0)
        return {};
    return traitsOfType(mountTypeIn(readWhole("/proc/self/mountinfo"), major(st.st_dev), minor(st.st_dev)));
}

}  // namespace files
