// tree-open-10k: opening a tree entry with 10,000 subfolders through the real folder tree
// (read, admit, sort, probe each child, make the entries) against a plain loop making the
// same system calls.

#include "harness.h"

#include "forms/dirtree.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr std::size_t folderCount = 10000;

// Every other subfolder holds a folder of its own, so that half of the probes find one.
void makeFolder(const std::string& folder)
{
    mkdir(folder.c_str(), 0755);
    for (std::size_t i = 0; i < folderCount; ++i) {
        const std::string child = folder + (i % 3 ? "Ordner " : "ordner ") + std::to_string(i * 7919 % folderCount) + "/";
        mkdir(child.c_str(), 0755);
        if (i % 2)
            mkdir((child + "unter").c_str(), 0755);
    }
}

bool hasSubfolder(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_type == DT_DIR && std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::size_t base(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (entry->d_type == DT_DIR && name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    std::size_t withSubfolders = 0;
    for (const std::string& name : names)
        withSubfolders += hasSubfolder(folder + name + "/");
    return withSubfolders;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Cases cases(argc, argv);
    if (!cases.wanted("tree-open-10k"))
        return 0;
    const bench::Scratch scratch;
    const std::string folder = scratch.path() + "viele/";
    makeFolder(folder);

    // A fresh tree before every run, showing the scratch folder with "viele" not yet opened.
    std::unique_ptr<Tdirtree> tree;
    QTreeWidgetItem* entry = nullptr;
    const auto prepare = [&] {
        tree = std::make_unique<Tdirtree>();
        tree->setFastLoad(true);  // the other roots stay untouched
        tree->resize(300, 600);
        tree->show();
        tree->setDirectory(scratch.path());
        entry = tree->currentItem()->child(0);
        QApplication::processEvents();
    };
    const auto ours = [&] {
        entry->setExpanded(true);
        QApplication::processEvents();
        bench::keep(static_cast<std::size_t>(entry->childCount()));
    };
    bench::compare("tree-open-10k", folderCount, ours, [&] { bench::keep(base(folder)); }, {.prepare = prepare});
    return 0;
}
