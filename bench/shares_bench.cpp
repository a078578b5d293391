// The rename batch on network shares through its real handler: rename-sshfs-1k (sshfs),
// rename-smb-1k (smbnetfs) and rename-gvfs-smb-1k (gvfs), each against a plain loop of the
// same route on the same mount: the reservation (open(O_CREAT | O_EXCL) + close), the check that
// asks the server (on sshfs after opening the name, which makes sshfs ask), and the rename. A
// second line sets the batch against the same loop without the check, the cheapest sequence
// that refuses a taken name there, so that the check's own cost shows; a third gives the
// requests the server received per file. bench/run starts the servers and mounts
// (tests/support/shares.sh) and names them in BENCH_SHARES.

#include "form_fixture.h"
#include "harness.h"

#include "platform/mounttraits_linux.h"
#include "support/shares.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace formbench;

namespace {

void runShareCase(Bench& b, const ShareMount& share, const char* caseName, std::size_t n)
{
    const std::string folder = share.mount + caseName + "/";
    ::mkdir(folder.c_str(), 0755);
    const auto names = makeNames(n);
    const auto targets = newNames(n);
    // Made through the mount, so that its caches know every name the batch will meet.
    const auto prepare = [&] {
        makeFiles(folder, names);
        b.markListed(folder);
    };
    prepare();
    const auto listed = b.marked();
    const files::MountTraits traits = files::traitsOfFolder(folder);
    const auto loop = [&](bool checked) {
        enterFolder(folder);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const char* target = targets[i].c_str();
            ::close(::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (checked) {
                if (traits.cachesUntilOpened)
                    ::close(::open(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
                struct statx seen {};
                ::statx(AT_FDCWD, target, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &seen);
            }
            ::rename(listed[i].c_str(), target);
        }
        bench::keep(readdirAndSort(folder).size());
    };
    const auto base = [&] { loop(true); };
    const auto ours = [&] { b.form().Image1DragDrop(); };
    bench::compare(caseName, n, ours, base, {.repetitions = 3, .prepare = prepare});
    bench::compare(std::string(caseName) + "-unchecked", n, ours, [&] { loop(false); }, {.repetitions = 3, .prepare = prepare});

    const auto requestsPerFile = [&](const std::function<void()>& work) {
        prepare();
        RequestCount count(share);
        work();
        return double(count.total()) / double(n);
    };
    const double oursRequests = requestsPerFile(ours);
    const double baseRequests = requestsPerFile(base);
    std::printf("bench: %s server-requests-per-file ours=%.2f base=%.2f\n", caseName, oursRequests, baseRequests);
    clearFolder(folder);
    enterFolder("/");
}

void shareCase(Bench& b, const Shares& shares, const char* caseName, const char* kind, std::size_t n)
{
    const ShareMount share = shares.mount(kind);
    if (!share.ok()) {
        std::printf("bench: %s skipped: %s\n", caseName, share.reason.c_str());
        return;
    }
    // A share that went away in the middle ends its case, not the others.
    try {
        runShareCase(b, share, caseName, n);
    } catch (const std::runtime_error& error) {
        std::printf("bench: %s failed: %s\n", caseName, error.what());
        enterFolder("/");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // A line at a time: a child process that a mount's client forks must not print the
    // figures again from an inherited buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Cases cases(argc, argv);
    const char* dir = std::getenv("BENCH_SHARES");
    const char* why = std::getenv("BENCH_SHARES_SKIP");
    const Shares shares(dir ? dir : "", why ? why : "no shares (bench/run starts them)");
    bench::Scratch scratch;
    Bench b(scratch);
    const std::size_t n = 1000;
    if (cases.wanted("rename-sshfs-1k"))
        shareCase(b, shares, "rename-sshfs-1k", "sshfs", n);
    if (cases.wanted("rename-smb-1k"))
        shareCase(b, shares, "rename-smb-1k", "smbnetfs", n);
    if (cases.wanted("rename-gvfs-smb-1k"))
        shareCase(b, shares, "rename-gvfs-smb-1k", "gvfs-smb", n);
    dialogs::stopAnswering();
    return 0;
}
