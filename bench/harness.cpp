#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace bench {

namespace {

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

}  // namespace

Figures compare(std::string_view caseName, std::size_t n, const std::function<void()>& ours,
                const std::function<void()>& base, const Options& options)
{
    const auto run = [&options](const std::function<void()>& work) {
        if (options.prepare)
            options.prepare();
        return seconds(work);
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

double peakRssMiB(const std::function<void()>& work)
{
    // Writing 5 to clear_refs resets the peak to the present size (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
    work();
    return static_cast<double>(peakKiB()) / 1024.0;
}

void printPeak(std::string_view caseName, double mib)
{
    std::printf("bench: %.*s peak-rss=%.1fMiB\n", static_cast<int>(caseName.size()), caseName.data(), mib);
    std::fflush(stdout);
}

Scratch::Scratch()
{
    namespace fs = std::filesystem;
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/zimro-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + base);
    path_ = pattern + "/";
}

Scratch::~Scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
