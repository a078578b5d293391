#pragma once

// The benchmark harness: every case measures our code ("ours") against a raw baseline
// ("base") that makes the same system calls in a plain loop, in the same run. The two run
// alternately for several repetitions and the medians are compared, so that the machine's
// noise hits both alike. Usage in a benchmark's main:
//
//   int main(int argc, char** argv)
//   {
//       const bench::Cases cases(argc, argv);       // argv[1], if given, is the case filter
//       if (cases.wanted("rename-100k")) {
//           bench::Scratch scratch;                 // a folder on tmpfs where there is one
//           bench::compare("rename-100k", 100000,
//                          [&] { ...ours... }, [&] { ...base... },
//                          {.prepare = [&] { ...untimed set-up before every run... }});
//       }
//   }
//
// compare prints   bench: <case> n=<N> ours=<s>s base=<s>s ratio=<ours/base>
// printPeak prints bench: <case> peak-rss=<MiB>MiB   (peakRssMiB measures one run's peak).
// printPerFile prints one family's cost per file at several sizes, so that a cost growing
// faster than the number of files shows:
//                  bench: <family>-per-file ours=10k:<ns>ns,... base=10k:<ns>ns,...

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The cases to run: those whose name contains the command line's first argument (all
// cases when there is none).
class Cases
{
public:
    Cases(int argc, char** argv) : filter_(argc > 1 ? argv[1] : "") {}
    bool wanted(std::string_view caseName) const { return caseName.find(filter_) != std::string_view::npos; }

private:
    std::string filter_;
};

struct Options
{
    int repetitions = 7;
    std::function<void()> prepare;  // runs, untimed, before every single run of either side
};

struct Figures
{
    double ours = 0;  // median seconds
    double base = 0;
};

// Like compare, for work that measures itself: ours and base return their own seconds (a
// start-up measured up to a child process's signal, not to its end).
Figures compareMeasured(std::string_view caseName, std::size_t n, const std::function<double()>& ours,
                        const std::function<double()>& base, const Options& options = {});

// Runs base and ours alternately, options.repetitions times each (after one untimed warm-up
// of each), prints the case's line and returns the medians.
Figures compare(std::string_view caseName, std::size_t n, const std::function<void()>& ours,
                const std::function<void()>& base, const Options& options = {});

// The peak resident memory in MiB while work runs (the process's peak is reset first).
double peakRssMiB(const std::function<void()>& work);
void printPeak(std::string_view caseName, double mib);

// Keeps a result alive so that the compiler cannot drop the work that made it.
inline void keep(std::size_t value) { asm volatile("" : : "g"(value) : "memory"); }

struct Point
{
    std::size_t n = 0;
    Figures figures;
};
void printPerFile(std::string_view family, const std::vector<Point>& points);

// A folder of n empty files IMG_0000000.jpg ... (ending in "/"), made once per bench/run:
// bench/run names a shared folder in BENCH_SHARED that every benchmark program reuses (a
// case that renames files puts their names back). Without it the folder lasts as long as
// the process.
const std::string& imageSet(std::size_t n);
std::string imageName(std::size_t i);

// A scratch folder for a case's files, on /dev/shm where it exists, removed at the end.
class Scratch
{
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The folder, ending in "/".
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
