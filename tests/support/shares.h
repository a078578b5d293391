#pragma once

// Real file servers on 127.0.0.1 and the network mounts of them, started by
// tests/support/shares.sh: for each kind of mount ("sshfs", "smbnetfs", "gvfs-smb",
// "gvfs-sftp") a shared folder as the program sees it through the mount, and the same folder on
// the server's side, where a test judges what really happened (a mount's caches may show
// otherwise). Shares reads a started set, PrivateShares starts one of a test's own, and
// RequestCount counts the requests a server received. A kind that cannot be had here (not root,
// no FUSE, a package missing) has a reason instead. Header only, so that tests and benchmarks
// can use it.

#include "support/tempdir.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

// One kind of mount of a started set.
struct ShareMount
{
    std::string kind;
    std::string mount;    // the shared folder through the mount, ending in "/"
    std::string backing;  // the same folder on the server's side, ending in "/"
    std::string log;      // the server's log of the requests it received (see RequestCount)
    pid_t server = 0;     // smbd or sshd
    pid_t client = 0;     // the mount's own process (sshfs, smbnetfs, gvfsd-smb, gvfsd-sftp)
    std::string reason;   // why the kind is not there; empty where it is

    bool ok() const { return reason.empty(); }
};

// The kinds, in the order of the env file; for tests that run once per kind.
inline const std::vector<std::string>& shareKinds()
{
    static const std::vector<std::string> kinds{"sshfs", "smbnetfs", "gvfs-smb", "gvfs-sftp"};
    return kinds;
}

// shares.sh COMMAND DIR ARGUMENTS, its output into DIR/COMMAND.log; false where it failed or
// ZIMRO_SHARES_SCRIPT (set by the zimro_shares wiring) does not name it.
inline bool sharesScript(const std::string& command, const std::string& dir, const std::string& arguments = {})
{
    const char* path = std::getenv("ZIMRO_SHARES_SCRIPT");
    if (path == nullptr || dir.empty())
        return false;
    const auto quoted = [](const std::string& s) { return "'" + s + "'"; };
    const std::string line = quoted(path) + " " + command + " " + quoted(dir) + " " + arguments + " >" +
                             quoted(dir + "/" + command + ".log") + " 2>&1 </dev/null";
    return std::system(line.c_str()) == 0;
}

// A set of servers and mounts started into a folder, as its env file (DIR/shares.env) names
// them.
class Shares
{
public:
    // The set in dir (its folder or its env file); where the file cannot be read, every kind
    // has unreadable as its reason.
    explicit Shares(std::string dir, std::string unreadable = {}) : dir_(folderOf(std::move(dir)))
    {
        read(unreadable.empty() ? "no " + dir_ + "/shares.env (shares.sh start not run?)" : unreadable);
    }

    // The set of the ctest fixture zimro_shares, whose folder ZIMRO_SHARES names.
    static Shares fromEnvironment()
    {
        const char* dir = std::getenv("ZIMRO_SHARES");
        if (dir == nullptr || *dir == '\0')
            return Shares({}, "ZIMRO_SHARES is not set: the test needs the ctest fixture zimro_shares");
        return Shares(dir);
    }

    // The set's folder (no "/" at its end).
    const std::string& dir() const { return dir_; }
    const std::vector<ShareMount>& mounts() const { return mounts_; }
    // A copy, so that it outlives a Shares read for the one call.
    ShareMount mount(std::string_view kind) const
    {
        for (const ShareMount& m : mounts_)
            if (m.kind == kind)
                return m;
        return ShareMount{std::string(kind), {}, {}, {}, 0, 0, "no such kind of mount"};
    }

    // What a program needs in its environment to reach the gvfs mounts (empty without gvfs).
    std::vector<std::pair<std::string, std::string>> gvfsEnvironment() const
    {
        std::vector<std::pair<std::string, std::string>> env;
        for (const char* name : {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
            if (const std::string value = value_of(std::string("GVFS_") + name); !value.empty())
                env.emplace_back(name, value);
        return env;
    }

    // Every process the env file names: servers, mount processes, gvfsd, gvfsd-fuse, the bus.
    std::vector<pid_t> pids() const
    {
        std::vector<pid_t> pids;
        for (const auto& [key, value] : values_)
            if (key.size() > 4 && key.compare(key.size() - 4, 4, "_PID") == 0 && !value.empty())
                pids.push_back(static_cast<pid_t>(std::stol(value)));
        return pids;
    }

    // Ends the server behind kind's mount at once, as a crash would; what becomes of the mount
    // is its own process's affair. False where shares.sh failed.
    bool stopServer(std::string_view kind) const { return sharesScript("stop-server", dir_, std::string(kind)); }

private:
    // The set's folder without a "/" at its end, as shares.sh names it.
    static std::string folderOf(std::string path)
    {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            path = std::filesystem::path(path).parent_path().string();
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    std::string value_of(const std::string& key) const
    {
        const auto found = values_.find(key);
        return found == values_.end() ? std::string() : found->second;
    }

    // KEY='VALUE' lines; the values hold no quotes.
    void read(const std::string& unreadable)
    {
        std::ifstream in;
        if (!dir_.empty())
            in.open(dir_ + "/shares.env");
        for (std::string line; std::getline(in, line);) {
            const auto equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            values_[line.substr(0, equals)] = value;
        }
        for (const std::string& kind : shareKinds())
            mounts_.push_back(mountOf(kind, in.is_open() ? std::string() : unreadable));
    }

    ShareMount mountOf(const std::string& kind, std::string reason) const
    {
        std::string key;
        for (char c : kind)
            key += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ShareMount m{kind, value_of(key + "_MOUNT"), value_of(key + "_BACKING"), value_of(key + "_LOG"),
                     0, 0, reason.empty() ? value_of(key + "_REASON") : reason};
        if (m.reason.empty() && m.mount.empty())
            m.reason = kind + " was not asked for (shares.sh start DIR without it)";
        if (m.ok()) {
            m.server = static_cast<pid_t>(std::atol(value_of(key + "_SERVER_PID").c_str()));
            m.client = static_cast<pid_t>(std::atol(value_of(key + "_CLIENT_PID").c_str()));
        }
        return m;
    }

    std::string dir_;
    std::map<std::string, std::string> values_;
    std::vector<ShareMount> mounts_;
};

// A set of servers and mounts of a test's own, in a temporary folder (for a test that stops a
// server in the middle of a batch). Everything ends, and is unmounted, when it goes, and also
// when the test's process is killed (shares.sh then watches it).
class PrivateShares
{
public:
    // kinds: those to start (every kind where empty).
    explicit PrivateShares(const std::vector<std::string>& kinds = {}) : shares_(start(kinds)) {}
    ~PrivateShares() { stop(); }
    PrivateShares(const PrivateShares&) = delete;
    PrivateShares& operator=(const PrivateShares&) = delete;

    const Shares& shares() const { return shares_; }
    ShareMount mount(std::string_view kind) const { return shares_.mount(kind); }
    bool stopServer(std::string_view kind) const { return shares_.stopServer(kind); }

    // Unmounts and ends everything now (the destructor does it otherwise); true where shares.sh
    // left nothing mounted.
    bool stop()
    {
        if (stopped_)
            return true;
        // A mount that the test's process stands in would only go lazily: away from it first.
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string() + "/";
        bool inside = ec || here.rfind(tree_.root(), 0) == 0;
        for (const auto& [name, value] : shares_.gvfsEnvironment())
            inside = inside || (name == "XDG_RUNTIME_DIR" && here.rfind(value + "/", 0) == 0);
        if (inside)
            std::filesystem::current_path("/", ec);
        stopped_ = sharesScript("stop", tree_.root());
        return stopped_;
    }

private:
    Shares start(const std::vector<std::string>& kinds)
    {
        if (std::getenv("ZIMRO_SHARES_SCRIPT") == nullptr)
            return Shares({}, "ZIMRO_SHARES_SCRIPT is not set: the test needs the zimro_shares wiring");
        std::string arguments = "--owner " + std::to_string(::getpid());
        for (const std::string& kind : kinds)
            arguments += " " + kind;
        if (!sharesScript("start", tree_.root(), arguments))
            return Shares(tree_.root(), "shares.sh start failed (see " + tree_.path("start.log") + ")");
        return Shares(tree_.root());
    }

    TempTree tree_;
    Shares shares_;
    bool stopped_ = false;
};

// Counts the requests that a mount's server received from a mark on: SMB2 operations from
// smbd's log ("SMB2_OP_CREATE", "SMB2_OP_SETINFO" for a rename...), SFTP requests from
// sftp-server's ("lstat", "open", "posix-rename"...).
class RequestCount
{
public:
    explicit RequestCount(const ShareMount& mount) : log_(mount.log) { mark(); }

    // From now on.
    void mark() { mark_ = size(); }

    // The requests since the mark, by name. A FUSE file system sends some requests after the
    // call that caused them returned (the close of a file), so this waits until the log has
    // been still for 200 ms (5 s at most).
    std::map<std::string, long> byName() const
    {
        settle();
        std::map<std::string, long> counts;
        std::ifstream in(log_);
        in.seekg(static_cast<std::streamoff>(mark_));
        for (std::string line; std::getline(in, line);)
            if (const std::string name = requestName(line); !name.empty())
                ++counts[name];
        return counts;
    }

    long total() const
    {
        long sum = 0;
        for (const auto& [name, count] : byName())
            sum += count;
        return sum;
    }

private:
    std::uintmax_t size() const
    {
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(log_, ec);
        return ec ? 0 : bytes;
    }

    void settle() const
    {
        std::uintmax_t last = size();
        for (int still = 0, waited = 0; still < 4 && waited < 100; ++waited) {
            ::usleep(50000);
            const std::uintmax_t now = size();
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }

    // "  smbd_smb2_request_dispatch: opcode[SMB2_OP_CREATE] mid = 7" or "debug3: request 7: open"
    // (ssh's log ends its lines in "\r\n"); the other lines of a request ("request 7: sent
    // status 0") name no request.
    static std::string requestName(std::string line)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        static const std::string smb = "smbd_smb2_request_dispatch: opcode[";
        if (const auto at = line.find(smb); at != std::string::npos) {
            const auto end = line.find(']', at + smb.size());
            return end == std::string::npos ? std::string() : line.substr(at + smb.size(), end - at - smb.size());
        }
        static const std::string sftp = "debug3: request ";
        if (line.rfind(sftp, 0) != 0)
            return {};
        const auto colon = line.find(": ", sftp.size());
        if (colon == std::string::npos || line.find(' ', colon + 2) != std::string::npos)
            return {};
        return line.substr(colon + 2);
    }

    std::string log_;
    std::uintmax_t mark_ = 0;
};
