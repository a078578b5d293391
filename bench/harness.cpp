/*
 * Times a piece of work against its baseline, measures the peak memory of a run, prints both as
 * "bench:" lines and supplies the folders the cases work in. compare wraps each side in a
 * stopwatch and hands over to compareMeasured, which does the repeating, the medians and the
 * printing. The resulting Figures can be collected into Points for printPerFile. Scratch owns a
 * temporary folder; imageSet holds one of its own and remembers for the whole process which sets
 * it has already made or found.
 */
#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

namespace bench {

namespace {

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one value, so Options::repetitions must be 1 or more. An even count averages the
// middle two: 1, 2, 4, 9 gives mid 2 and (2 + 4) / 2 = 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// VmHWM of /proc/self/status, in KiB.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // stol skips the blanks after the six characters of the label and stops before the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

}  // namespace

Figures compareMeasured(std::string_view caseName, std::size_t n, const std::function<double()>& ours,
                        const std::function<double()>& base, const Options& options)
{
    // prepare finishes before work starts its own clock, so set-up time is in neither figure.
    const auto run = [&options](const std::function<double()>& work) {
        if (options.prepare)
            options.prepare();
        return work();
    };
    run(base);
    run(ours);
    std::vector<double> oursTimes, baseTimes;
    for (int i = 0; i < options.repetitions; ++i) {
        baseTimes.push_back(run(base));
        oursTimes.push_back(run(ours));
    }
    const Figures figures{median(oursTimes), median(baseTimes)};
    std::printf("bench: %.*s n=%zu ours=%.6fs base=%.6fs ratio=%.2f\n", static_cast<int>(caseName.size()),
                caseName.data(), n, figures.ours, figures.base, figures.ours / figures.base);
    std::fflush(stdout);
    return figures;
}

Figures compare(std::string_view caseName, std::size_t n, const std::function<void()>& ours,
                const std::function<void()>& base, const Options& options)
{
    return compareMeasured(caseName, n, [&ours] { return seconds(ours); }, [&base] { return seconds(base); }, options);
}

double peakRssMiB(const std::function<void()>& work)
{
    // The heap's free memory goes back first, so that earlier cases weigh as little as they
    // can; writing 5 to clear_refs resets the peak to the present size (Linux 4.0 and later).
    malloc_trim(0);
    // The temporary stream is flushed and closed at the end of this statement, so the reset takes
    // effect before work starts. If the write fails, nothing reports it and the peak still covers
    // earlier work.
    std::ofstream("/proc/self/clear_refs") << "5";
    work();
    return static_cast<double>(peakKiB()) / 1024.0;
}

void printPeak(std::string_view caseName, double mib)
{
    std::printf("bench: %.*s peak-rss=%.1fMiB\n", static_cast<int>(caseName.size()), caseName.data(), mib);
    std::fflush(stdout);
}

void printPerFile(std::string_view family, const std::vector<Point>& points)
{
    const auto size = [](std::size_t n) {
        // Millions are tested first, since they divide by 1000 too: 1000000 gives "1m", 10000
        // gives "10k", 1500 stays "1500".
        return n % 1000000 == 0 ? std::to_string(n / 1000000) + "m"
             : n % 1000 == 0    ? std::to_string(n / 1000) + "k"
                                : std::to_string(n);
    };
    std::string ours, base;
    for (const Point& p : points) {
        const char* comma = ours.empty() ? "" : ",";
        char figure[64];
        // Seconds per file times 1e9: 0.05 s for 10000 files prints as "10k:5000ns".
        std::snprintf(figure, sizeof figure, "%s%s:%.0fns", comma, size(p.n).c_str(), p.figures.ours / double(p.n) * 1e9);
        ours += figure;
        std::snprintf(figure, sizeof figure, "%s%s:%.0fns", comma, size(p.n).c_str(), p.figures.base / double(p.n) * 1e9);
        base += figure;
    }
    std::printf("bench: %.*s-per-file ours=%s base=%s\n", static_cast<int>(family.size()), family.data(), ours.c_str(),
                base.c_str());
    std::fflush(stdout);
}

std::string imageName(std::size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%07zu.jpg", i);
    return name;
}

const std::string& imageSet(std::size_t n)
{
    static Scratch own;  // used only without a shared folder
    static std::map<std::size_t, std::string> made;
    // The returned reference stays valid across later calls, as a std::map does not move its
    // elements on insertion.
    if (const auto found = made.find(n); found != made.end())
        return found->second;
    const char* shared = std::getenv("BENCH_SHARED");
    const std::string folder = (shared && *shared ? std::string(shared) + "/" : own.path()) + "images-" + std::to_string(n) + "/";
    // The marker is written last, so a set cut short by an interrupted run is made again.
    const std::string marker = folder + ".complete";
    if (::access(marker.c_str(), F_OK) != 0) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < n; ++i) {
            const int fd = ::open((folder + imageName(i)).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0)
                throw std::runtime_error("cannot create a file in " + folder);
            ::close(fd);
        }
        ::close(::open(marker.c_str(), O_CREAT | O_WRONLY, 0644));
    }
    return made.emplace(n, folder).first->second;
}

Scratch::Scratch()
{
    namespace fs = std::filesystem;
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/zimro-bench-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + base);
    path_ = pattern + "/";
}

Scratch::~Scratch()
{
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
