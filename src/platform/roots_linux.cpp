#include "platform/roots_linux.h"

#include "platform/mounttraits_linux.h"
#include "platform/paths.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include <dirent.h>

namespace files {

namespace {

// The names in a folder, without a stat: an entry of gvfs's folder is a share, and asking the
// share for its type would wait for its server.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    while (const dirent* entry = dir ? readdir(dir.get()) : nullptr) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    return names;
}

// Calls visit(device, mount point, type) for each line of a mount table, its fields unescaped.
void forEachMount(std::string_view mountsText,
                  const std::function<void(const std::string&, const std::string&, const std::string&)>& visit)
{
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (fields >> device >> point >> type)
            visit(unescapeMountField(device), unescapeMountField(point), type);
    }
}

bool isRemovableBlock(const std::string& device)
{
    if (device.rfind("/dev/", 0) != 0)
        return false;
    char resolved[PATH_MAX];
    const std::string name = realpath(device.c_str(), resolved) ? std::string(resolved).substr(5) : device.substr(5);
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    const std::string base = "/sys/class/block/" + name;
    std::string flag = readWhole((base + "/removable").c_str());
    if (flag.empty())
        flag = readWhole((base + "/../removable").c_str());  // a partition: ask its disk
    return !flag.empty() && flag[0] == '1';
}

bool underVolumeFolder(std::string_view mountPoint)
{
    for (const std::string_view top : {"/media", "/run/media", "/mnt"}) {
        if (mountPoint.size() > top.size() && mountPoint.substr(0, top.size()) == top && mountPoint[top.size()] == '/')
            return true;
        if (top == "/mnt" && mountPoint == top)
            return true;
    }
    return false;
}

bool isNetworkType(std::string_view fsType)
{
    for (const std::string_view remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "sshfs", "fuse.sshfs",
                                          "fuse.smbnetfs", "fuse.gvfsd-fuse", "fuse.rclone", "fuse.curlftpfs",
                                          "fuse.s3fs"}) {
        if (fsType == remote)
            return true;
    }
    return false;
}

// What a user mounts in the home folder to reach a share: a network file system or FUSE
// (sshfs, rclone, smbnetfs, an encrypted vault).
bool isHomeShare(std::string_view fsType)
{
    return isNetworkType(fsType) || fsType == "fuse" || fsType == "fuseblk" || fsType.starts_with("fuse.");
}

// The volumes and, with a home folder other than "/", the shares mounted below it.
std::vector<Root> volumesOf(std::string_view mountsText, const std::string& home)
{
    std::vector<Root> volumes;
    forEachMount(mountsText, [&](const std::string& device, const std::string& point, const std::string& type) {
        const std::string path = paths::withSeparator(point);
        // A later mount on the same folder hides the earlier one, whatever it is.
        std::erase_if(volumes, [&path](const Root& r) { return r.path == path; });
        const bool belowHome = home.size() > 1 && path.size() > home.size() && path.starts_with(home);
        // gvfs's own mount is no volume: each of its entries is a share of its own.
        if (type != "fuse.gvfsd-fuse" && (underVolumeFolder(point) || (belowHome && isHomeShare(type))))
            volumes.push_back({path, kindOfVolume(device, type)});
    });
    return volumes;
}

// Whether a name in gvfs's folder has the form of its mounts, "scheme:key=value,…".
bool isGvfsMount(std::string_view entry)
{
    const std::size_t colon = entry.find(':');
    return colon != 0 && colon != std::string_view::npos
           && std::all_of(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
              });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// gvfs escapes each value as a URI does (a blank as %20, "," as %2C, "=" as %3D, "%" as %25),
// UTF-8 left as it is.
std::string percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The decoded value of key in a gvfs entry "scheme:key=value,key=value"; empty where missing.
std::string gvfsField(std::string_view entry, std::string_view key)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view rest = entry.substr(colon + 1);
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=')
            return percentDecoded(pair.substr(key.size() + 1));
        if (comma == std::string_view::npos)
            return {};
        rest.remove_prefix(comma + 1);
    }
}

// The first of the keys that entry holds a value for.
std::string firstField(std::string_view entry, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (std::string value = gvfsField(entry, key); !value.empty())
            return value;
    }
    return {};
}

}  // namespace

RootKind kindOfVolume(const std::string& device, std::string_view fsType)
{
    if (isNetworkType(fsType))
        return RootKind::Remote;
    if (fsType == "tmpfs" || fsType == "ramfs")
        return RootKind::Ram;
    if (fsType == "iso9660" || fsType == "udf" || device.rfind("/dev/sr", 0) == 0)
        return RootKind::Optical;
    return isRemovableBlock(device) ? RootKind::Removable : RootKind::Fixed;
}

std::vector<Root> mountedVolumes(std::string_view mountsText) { return volumesOf(mountsText, {}); }

std::vector<Root> rootsFrom(const RootSources& sources)
{
    std::vector<Root> list;
    const auto add = [&list](Root root) {
        if (std::none_of(list.begin(), list.end(), [&root](const Root& r) { return r.path == root.path; }))
            list.push_back(std::move(root));
    };
    add({sources.home, RootKind::Fixed});
    add({"/", RootKind::Fixed});
    for (Root& volume : volumesOf(sources.mounts, sources.home))
        add(std::move(volume));
    for (const std::string& entry : sources.gvfsEntries) {
        if (isGvfsMount(entry))
            add({paths::withSeparator(sources.gvfsFolder) + entry + '/', gvfsKind(entry)});
    }
    return list;
}

std::vector<Root> roots()
{
    const std::string mounts = readWhole("/proc/self/mounts");
    RootSources sources{mounts, homeFolder(), gvfsFolder(), {}};
    sources.gvfsEntries = namesIn(sources.gvfsFolder);
    return rootsFrom(sources);
}

std::string gvfsFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return paths::withSeparator(runtime) + "gvfs/";
    return homeFolder() + ".gvfs/";
}

RootKind gvfsKind(std::string_view entry)
{
    const std::string_view scheme = entry.substr(0, entry.find(':'));
    if (scheme == "mtp" || scheme == "gphoto2" || scheme == "afc")
        return RootKind::Removable;
    if (scheme == "cdda")
        return RootKind::Optical;
    if (scheme == "archive")
        return RootKind::Fixed;
    return RootKind::Remote;
}

QString gvfsShareName(std::string_view entry)
{
    const std::string server = firstField(entry, {"server", "host"});
    if (server.empty())
        return displayName(entry);
    const std::string place = firstField(entry, {"share", "volume", "user"});
    if (place.empty())
        return displayName(server);
    return displayName(place) + QStringLiteral(" auf ") + displayName(server);
}

}  // namespace files
