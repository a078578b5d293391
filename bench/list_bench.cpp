// The file list's reading of a folder with its rules (hidden entries and non-files left out,
// in the program's order of names) against readdir and one std::sort:
//   list-100k      100,000 files of mixed names, hidden files, folders and a FIFO
//   list-1m        1,000,000 files IMG_0000000.jpg ...
//   list-per-file  the cost per file at 10k, 100k and 1M of those

#include "harness.h"

#include "platform/files.h"
#include "widgets/filelistbox.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t fileCount = 100000;

// Names of mixed case and length, plus a few hidden files, folders and a FIFO to leave out.
void makeFolder(const std::string& folder)
{
    unsigned seed = 12345;
    char name[64];
    for (std::size_t i = 0; i < fileCount; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::snprintf(name, sizeof name, "%s_%05u_%zu.%s", (seed >> 16) % 2 ? "Bild" : "urlaub", (seed >> 8) % 100000, i,
                      (seed >> 4) % 3 ? "jpg" : "JPG");
        const int fd = open((folder + name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            close(fd);
    }
    for (int i = 0; i < 10; ++i) {
        close(open((folder + ".hidden" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
        mkdir((folder + "ordner" + std::to_string(i)).c_str(), 0755);
    }
    mkfifo((folder + "fifo").c_str(), 0644);
}

std::size_t ours(const std::string& folder)
{
    std::error_code error;
    return filelist::listedNames(files::readFolder(folder, error), QStringLiteral("*.*")).size();
}

std::size_t base(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_type == DT_REG && entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names.size();
}

bench::Figures listCase(const char* caseName, std::size_t n, const std::string& folder)
{
    const bench::Figures figures = bench::compare(caseName, n, [&] { bench::keep(ours(folder)); },
                                                  [&] { bench::keep(base(folder)); });
    const double baseMiB = bench::peakRssMiB([&] { bench::keep(base(folder)); });
    const double oursMiB = bench::peakRssMiB([&] { bench::keep(ours(folder)); });
    bench::printPeak(caseName, oursMiB);
    std::printf("bench: %s base-peak-rss=%.1fMiB\n", caseName, baseMiB);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::Cases cases(argc, argv);
    if (cases.wanted("list-100k")) {
        const bench::Scratch scratch;
        makeFolder(scratch.path());
        listCase("list-100k", fileCount, scratch.path());
    }
    const bool perFile = cases.wanted("list-per-file");
    bench::Figures million;
    if (cases.wanted("list-1m") || perFile)
        million = listCase("list-1m", 1000000, bench::imageSet(1000000));
    if (perFile) {
        std::vector<bench::Point> points;
        for (const std::size_t n : {std::size_t{10000}, std::size_t{100000}})
            points.push_back({n, listCase(n == 10000 ? "list-10k" : "list-100k-images", n, bench::imageSet(n))});
        points.push_back({1000000, million});
        bench::printPerFile("list", points);
    }
    return 0;
}
