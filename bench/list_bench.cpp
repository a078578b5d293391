// list-100k: a folder of 100,000 files listed with the file list's rules (hidden entries and
// non-files left out, in the program's order of names) against readdir and one std::sort.

#include "harness.h"

#include "platform/collation.h"
#include "platform/files.h"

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
    std::vector<std::string> names = files::plainFileNames(folder, error);
    collation::sortNames(names);
    return names.size();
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

}  // namespace

int main(int argc, char** argv)
{
    const bench::Cases cases(argc, argv);
    if (!cases.wanted("list-100k"))
        return 0;
    const bench::Scratch scratch;
    makeFolder(scratch.path());
    bench::compare("list-100k", fileCount, [&] { bench::keep(ours(scratch.path())); },
                   [&] { bench::keep(base(scratch.path())); });
    const double baseMiB = bench::peakRssMiB([&] { bench::keep(base(scratch.path())); });
    const double oursMiB = bench::peakRssMiB([&] { bench::keep(ours(scratch.path())); });
    bench::printPeak("list-100k", oursMiB);
    std::printf("bench: list-100k base-peak-rss=%.1fMiB\n", baseMiB);
    return 0;
}
