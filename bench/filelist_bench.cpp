// reread-100k: re-reading the file list of a 100,000-file folder through the real widget
// (offscreen) against a plain chdir + readdir + sort of the same folder.
#include "harness.h"

#include "widgets/filelistbox.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t fileCount = 100000;

// The folder must end in "/", because the names are appended to it directly. Even numbers give
// "bild 000000.jpg", odd ones "IMG_000001.JPG".
void makeFiles(const std::string& folder)
{
    char name[64];
    for (std::size_t i = 0; i < fileCount; ++i) {
        // Mixed case, as photos from several cameras come.
        std::snprintf(name, sizeof name, i % 2 ? "IMG_%06zu.JPG" : "bild %06zu.jpg", i);
        const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + folder + name);
        ::close(fd);
    }
}

std::size_t readdirAndSort(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        return 0;
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        // An entry counts only if the file system reports DT_REG in d_type; DT_UNKNOWN is not
        // looked up with stat.
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Bytes are compared, so the "IMG_" names all come before the "bild" ones.
    std::sort(names.begin(), names.end());
    return names.size();
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Cases cases(argc, argv);
    if (!cases.wanted("reread-100k"))
        return 0;

    bench::Scratch scratch;
    makeFiles(scratch.path());

    // Runs before the second list exists, so that its entries do not add to the peak.
    const double peak = bench::peakRssMiB([&] {
        FileListBox list;
        list.setDirectory(scratch.path());
        bench::keep(static_cast<std::size_t>(list.count()));
    });

    FileListBox list;
    list.resize(152, 200);
    list.show();
    list.setDirectory(scratch.path());
    // A list short of entries would make the reread look faster than it is, so a wrong count ends
    // the run before compare starts.
    if (static_cast<std::size_t>(list.count()) != fileCount)
        throw std::runtime_error("the list holds " + std::to_string(list.count()) + " entries");
    bench::compare(
        "reread-100k", fileCount, [&] { list.reread(); bench::keep(static_cast<std::size_t>(list.count())); },
        [&] { bench::keep(readdirAndSort(scratch.path())); });
    bench::printPeak("reread-100k", peak);
    return 0;
}
