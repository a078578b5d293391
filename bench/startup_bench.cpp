// The program's start, from the process's start to its event loop, measured on a child
// process (the real main with a probe that reports the first turn of the loop):
//   startup-small  a home folder of 200 files, against a bare QApplication + QMainWindow
//   startup-small-text  the same against that window with one menu, which needs the fonts
//   startup-1m     a home folder of 1,000,000 files, against readdir + strcasecmp sort
//   startup-per-file  the cost per file at 10k, 100k and 1M files
// Each prints the peak memory of both sides (the children's maximum resident size).

#include "harness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome
{
    double seconds = 0;  // to the probe's report
    double peakMiB = 0;
};

// Runs a probe with the given home folder; the clock stops at its report on descriptor 3.
Outcome runProbe(const char* probe, const std::string& home)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ready[1], 3);  // dup2 clears close-on-exec on the copy
        ::setenv("HOME", home.c_str(), 1);
        ::execl(probe, probe, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool reported = ::read(ready[0], &byte, 1) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(ready[0]);
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(probe) + " did not reach its event loop");
    return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

const std::string probes = ZIMRO_BENCH_PROBES;
const std::string program = probes + "/probe_zimro";

bench::Figures startCase(const char* caseName, std::size_t n, const std::string& home, const std::string& baseline)
{
    Outcome lastOurs, lastBase;
    const bench::Figures figures = bench::compareMeasured(
        caseName, n, [&] { return (lastOurs = runProbe(program.c_str(), home)).seconds; },
        [&] { return (lastBase = runProbe(baseline.c_str(), home)).seconds; });
    bench::printPeak(caseName, lastOurs.peakMiB);
    std::printf("bench: %s base-peak-rss=%.1fMiB\n", caseName, lastBase.peakMiB);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::Cases cases(argc, argv);
    const bool perFile = cases.wanted("startup-per-file");
    bench::Figures million;
    if (cases.wanted("startup-small")) {
        bench::Scratch home;
        for (std::size_t i = 0; i < 200; ++i)
            ::close(::open((home.path() + bench::imageName(i)).c_str(), O_CREAT | O_WRONLY, 0644));
        startCase("startup-small", 200, home.path(), probes + "/probe_bare_window");
        // The bare window never needs a font before its first frame; the same window with one
        // menu does, as every window with text does: that is the font system's start.
        startCase("startup-small-text", 200, home.path(), probes + "/probe_text_window");
    }
    if (cases.wanted("startup-1m") || perFile)
        million = startCase("startup-1m", 1000000, bench::imageSet(1000000), probes + "/probe_readdir_sort");
    if (perFile) {
        // At 10k files the program's fixed start dominates; what must not grow is the cost per
        // file from 100k to 1M.
        std::vector<bench::Point> points;
        for (const std::size_t n : {std::size_t{10000}, std::size_t{100000}}) {
            const std::string name = "startup-" + std::to_string(n / 1000) + "k";
            points.push_back({n, startCase(name.c_str(), n, bench::imageSet(n), probes + "/probe_readdir_sort")});
        }
        points.push_back({1000000, million});
        bench::printPerFile("startup", points);
    }
    return 0;
}
