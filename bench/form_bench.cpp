// The batches of the main window through its real handlers (offscreen): rename-10k,
// rename-100k, rename-taken-10k (every new name taken, each question answered "Ignorieren"),
// rename-exfat-10k (on an exFAT card through FUSE), delete-100k, markall-100k and filter-100k,
// each against a plain loop making the same system calls; and rename-1m: a folder of 1,000,000
// files listed with every 16th entry marked, with rename-per-file, the cost per listed file of
// the same at 10k, 100k, 1M. A rename case marks no more than one batch can name (2 × 32,766)
// before the numbers of "Serie 2" come round again.

#include "form_fixture.h"
#include "harness.h"

#include "haupt/haupt.h"
#include "platform/dialogs.h"
#include "widgets/filelistbox.h"
#include "widgets/rxslider.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace formbench;

namespace {

int renameNoReplace(const std::string& from, const std::string& to)
{
    return int(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

// n files, as many marked as one batch names.
void renameCase(Bench& b, const char* caseName, std::size_t n)
{
    const auto names = makeNames(n);
    b.prepareMarked(names);
    const auto listed = b.marked();
    const auto targets = newNames(listed.size());
    bench::compare(
        caseName, n, [&] { b.form().Image1DragDrop(); },
        [&] {
            enterFolder(b.folder());
            for (std::size_t i = 0; i < listed.size(); ++i)
                renameNoReplace(listed[i], targets[i]);
            bench::keep(readdirAndSort(b.folder()).size());
        },
        {.repetitions = 5, .prepare = [&] { b.prepareMarked(names); }});
}

// n files marked whose every new name is taken (the prefix leads into a folder holding them
// all): each move fails with EEXIST and its question is answered "Ignorieren".
void renameTakenCase(Bench& b, const bench::Scratch& scratch, std::size_t n)
{
    const std::string folder = scratch.path() + "taken-case/";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "taken").c_str(), 0755);
    const auto targets = newNames(n, "taken/P");
    makeFiles(folder + "taken/", newNames(n));
    makeFiles(folder, makeNames(n));
    const auto prepare = [&] {
        b.markListed(folder, 1, "taken/P");
        dialogs::clearRecorded();  // the seam records every question
    };
    prepare();
    const auto listed = b.marked();
    b.form().Image1DragDrop();
    if (const auto asked = std::size_t(dialogs::recorded().size()); asked != n)
        std::printf("bench: rename-taken-10k asked %zu questions, not %zu\n", asked, n);
    bench::compare(
        "rename-taken-10k", n, [&] { b.form().Image1DragDrop(); },
        [&] {
            enterFolder(folder);
            for (std::size_t i = 0; i < listed.size(); ++i)
                renameNoReplace(listed[i], targets[i]);
            bench::keep(readdirAndSort(folder).size());
        },
        {.repetitions = 5, .prepare = prepare});
    b.list().setDirectory(b.folder());
}

// The FUSE requests a file system logged (mount.exfat-fuse -d) from offset on, but FORGET,
// which the kernel sends when it drops a name from its cache, not when a call asks.
std::size_t requestsLogged(const std::string& log, std::streamoff& offset)
{
    std::ifstream in(log);
    in.seekg(offset);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find("opcode:") != std::string::npos && line.find("FORGET") == std::string::npos;
    in.clear();
    in.seekg(0, std::ios::end);
    offset = in.tellg();
    return count;
}

// The requests per file of one run on the logging card, after the file system has settled.
double requestsPerFile(const std::string& log, std::size_t n, const std::function<void()>& prepare,
                       const std::function<void()>& work)
{
    prepare();
    ::usleep(300000);
    std::streamoff offset = 0;
    requestsLogged(log, offset);
    work();
    ::usleep(300000);
    return double(requestsLogged(log, offset)) / double(n);
}

// n files marked on an exFAT card through FUSE (bench/run mounts one, and another whose file
// system logs its requests) against open(O_CREAT | O_EXCL) + close + rename for each.
void exfatCase(Bench& b, std::size_t n)
{
    const char* card = std::getenv("BENCH_EXFAT");
    if (!card) {
        const char* why = std::getenv("BENCH_EXFAT_SKIP");
        std::printf("bench: rename-exfat-10k skipped: %s\n", why ? why : "no exFAT card (bench/run makes one)");
        return;
    }
    const auto names = makeNames(n);
    const auto targets = newNames(n);
    const auto base = [&](const std::string& folder, const std::vector<std::string>& listed) {
        enterFolder(folder);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            ::close(::open(targets[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            ::rename(listed[i].c_str(), targets[i].c_str());
        }
        bench::keep(readdirAndSort(folder).size());
    };
    const std::string folder = std::string(card) + "/files/";
    ::mkdir(folder.c_str(), 0755);
    b.prepareMarked(names, folder);
    const auto listed = b.marked();
    bench::compare(
        "rename-exfat-10k", n, [&] { b.form().Image1DragDrop(); }, [&] { base(folder, listed); },
        {.repetitions = 5, .prepare = [&] { b.prepareMarked(names, folder); }});

    const char* counted = std::getenv("BENCH_EXFAT_COUNTED");
    const char* log = std::getenv("BENCH_EXFAT_LOG");
    if (counted && log) {
        const std::size_t few = 1000;
        const auto fewNames = makeNames(few);
        const std::string slow = std::string(counted) + "/files/";
        ::mkdir(slow.c_str(), 0755);
        const auto prepare = [&] { b.prepareMarked(fewNames, slow); };
        prepare();
        const auto fewListed = b.marked();
        const double ours = requestsPerFile(log, few, prepare, [&] { b.form().Image1DragDrop(); });
        const double theirs = requestsPerFile(log, few, prepare, [&] { base(slow, fewListed); });
        std::printf("bench: rename-exfat-10k fuse-requests-per-file ours=%.2f base=%.2f (%zu files, FORGET not counted)\n",
                    ours, theirs, few);
    }
    b.list().setDirectory(b.folder());
}

// Every 16th file of an image set renamed, in list order (the image names sort as they count).
bench::Figures sparseRenameCase(Bench& b, const char* caseName, std::size_t n)
{
    const std::string& folder = bench::imageSet(n);
    std::vector<std::string> marked;
    for (std::size_t i = 0; i < n; i += 16)
        marked.push_back(bench::imageName(i));
    const auto targets = newNames(marked.size());
    const auto putBack = [&] {
        for (std::size_t k = 0; k < marked.size(); ++k)
            ::rename((folder + targets[k]).c_str(), (folder + marked[k]).c_str());
    };
    const bench::Figures figures = bench::compare(
        caseName, n, [&] { b.form().Image1DragDrop(); },
        [&] {
            enterFolder(folder);
            for (std::size_t k = 0; k < marked.size(); ++k)
                ::syscall(SYS_renameat2, AT_FDCWD, marked[k].c_str(), AT_FDCWD, targets[k].c_str(), RENAME_NOREPLACE);
            bench::keep(readdirAndSort(folder).size());
        },
        {.repetitions = 5, .prepare = [&] {
             putBack();
             b.markListed(folder, 16);
         }});
    putBack();
    b.list().setDirectory(b.folder());  // the set stays as it was made, for the next program
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Cases cases(argc, argv);
    bench::Scratch scratch;
    Bench b(scratch);

    // The whole program's peak with 100,000 entries listed, marked and renamed, measured
    // before any other case has grown the heap.
    if (cases.wanted("rename-100k")) {
        bench::printPeak("rename-100k", bench::peakRssMiB([&] {
            b.prepareMarked(makeNames(100000));
            b.form().Image1DragDrop();
        }));
    }
    if (cases.wanted("rename-1m")) {
        const std::string& folder = bench::imageSet(1000000);  // made before the peak is measured
        bench::printPeak("rename-1m", bench::peakRssMiB([&] {
            b.markListed(folder, 16);
            b.form().Image1DragDrop();
        }));
    }
    if (cases.wanted("rename-10k"))
        renameCase(b, "rename-10k", 10000);
    if (cases.wanted("rename-100k"))
        renameCase(b, "rename-100k", 100000);
    if (cases.wanted("rename-taken-10k"))
        renameTakenCase(b, scratch, 10000);
    if (cases.wanted("rename-exfat-10k"))
        exfatCase(b, 10000);

    const auto names = makeNames(100000);
    if (cases.wanted("delete-100k")) {
        bench::compare(
            "delete-100k", names.size(), [&] { b.form().Image2DragDrop(); },
            [&] {
                enterFolder(b.folder());
                for (const std::string& name : names)
                    ::unlink(name.c_str());
                bench::keep(readdirAndSort(b.folder()).size());
            },
            {.repetitions = 5, .prepare = [&] { b.prepareMarked(names); }});
    }
    if (cases.wanted("markall-100k")) {
        b.prepareMarked(names);
        bench::compare(
            "markall-100k", names.size(), [&] { b.form().AuswahlClick(); },
            [&] { bench::keep(readdirAndSort(b.folder()).size()); },
            {.prepare = [&] { b.list().reread(); }});
    }
    if (cases.wanted("filter-100k")) {
        b.prepareMarked(names);
        bench::compare(
            "filter-100k", names.size(),
            [&] {
                b.form().Edit2->setText(".jpg");
                b.form().Dateifilterein1Click();
                b.form().Dateifilterein1Click();
            },
            [&] {
                bench::keep(readdirAndSort(b.folder(), "*.jpg").size());
                bench::keep(readdirAndSort(b.folder(), "*").size());
            });
    }
    // The million-file timings last, so that the 100,000-file ones run as they always have.
    const bool perFile = cases.wanted("rename-per-file");
    bench::Figures million;
    if (cases.wanted("rename-1m") || perFile)
        million = sparseRenameCase(b, "rename-1m", 1000000);
    if (perFile) {
        std::vector<bench::Point> points;
        for (const std::size_t n : {std::size_t{10000}, std::size_t{100000}})
            points.push_back({n, sparseRenameCase(b, n == 10000 ? "rename-sparse-10k" : "rename-sparse-100k", n)});
        points.push_back({1000000, million});
        bench::printPerFile("rename", points);
    }
    dialogs::stopAnswering();
    return 0;
}
