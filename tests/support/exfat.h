#pragma once

// An exFAT file system in a small image file, on a loop device, mounted through FUSE
// (mount.exfat-fuse), as a camera's card is: it refuses renameat2's RENAME_NOREPLACE and hard
// links, and it ignores the case of names. Made as root; where FUSE, loop devices or the tools
// are missing, ok() is false and reason() says why. Unmounted and removed when it goes.
// Header only, so that any test can use it.

#include "support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class ExfatImage
{
public:
    ExfatImage()
    {
        if (::geteuid() != 0)
            reason_ = "an exFAT image needs root (a loop device and a mount)";
        else if (::access("/dev/fuse", R_OK | W_OK) != 0)
            reason_ = "no FUSE here (/dev/fuse)";
        else if (!run("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup"))
            reason_ = "mkfs.exfat, mount.exfat-fuse or losetup missing (Debian exfatprogs, exfat-fuse)";
        else if (!run("truncate -s 16M " + quoted(image()) + " && mkfs.exfat " + quoted(image())))
            reason_ = "cannot make the exFAT image";
        else if (!loop())
            reason_ = "no loop device here";
        else if (!run("mkdir -p " + quoted(mountPoint()) + " && mount.exfat-fuse " + device_ + " " + quoted(mountPoint())))
            reason_ = "mount.exfat-fuse failed";
        else
            mounted_ = true;
    }
    ~ExfatImage()
    {
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string() + "/";
        // A mount in use would not go: away from it, also from a folder of it already removed.
        if (mounted_ && (ec || here.rfind(mountPoint(), 0) == 0))
            std::filesystem::current_path("/", ec);
        if (mounted_)
            run("umount " + quoted(mountPoint()));
        // The file system's own process lets go of the device a moment after the unmount.
        for (int attempt = 0; !device_.empty() && attempt < 50; ++attempt) {
            run("losetup -d " + device_);
            if (!run("losetup " + device_))
                break;
            ::usleep(50000);
        }
    }
    ExfatImage(const ExfatImage&) = delete;
    ExfatImage& operator=(const ExfatImage&) = delete;

    bool ok() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // The mounted file system's root, ending in "/".
    std::string mountPoint() const { return tree_.path("card/"); }

private:
    static std::string quoted(const std::string& s) { return "'" + s + "'"; }
    static bool run(const std::string& command, const std::string& output = "/dev/null")
    {
        return std::system((command + " >" + quoted(output) + " 2>/dev/null").c_str()) == 0;
    }
    std::string image() const { return tree_.path("card.img"); }

    bool loop()
    {
        const std::string out = tree_.path("loop");
        if (!run("losetup --find --show " + quoted(image()), out))
            return false;
        device_ = tree_.read("loop");
        while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' '))
            device_.pop_back();
        return !device_.empty();
    }

    TempTree tree_;
    std::string device_;
    std::string reason_;
    bool mounted_ = false;
};
