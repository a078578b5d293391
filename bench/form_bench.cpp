// The batches of the main window through its real handlers (offscreen): rename-10k,
// rename-100k, delete-100k, markall-100k and filter-100k, each against a plain loop making the
// same system calls; and rename-1m: a folder of 1,000,000 files listed with every 16th entry
// marked (62,500 files: no more than one batch can name before the numbers of "Serie 2" come
// round again), with rename-per-file, the cost per listed file of the same at 10k, 100k, 1M.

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

namespace {

std::vector<std::string> makeNames(std::size_t n)
{
    std::vector<std::string> names;
    char name[64];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, i % 2 ? "IMG_%06zu.JPG" : "bild %06zu.txt", i);
        names.emplace_back(name);
    }
    return names;
}

void clearFolder(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot open " + folder);
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ::unlinkat(dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
}

void makeFiles(const std::string& folder, const std::vector<std::string>& names)
{
    clearFolder(folder);
    for (const std::string& name : names) {
        const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + folder + name);
        ::close(fd);
    }
}

std::vector<std::string> readdirAndSort(const std::string& folder, const char* pattern = nullptr)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG
            && (!pattern || ::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The names a batch gives, in list order: the number runs to 32766, then "Serie 2" from 1.
std::vector<std::string> newNames(std::size_t n)
{
    std::vector<std::string> names;
    std::string prefix = "P";
    int number = 1;
    char digits[16];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%05d", number);
        names.push_back(prefix + digits + ".jpg");
        if (++number == 32767) {
            prefix = "Serie 2";
            number = 1;
        }
    }
    return names;
}

class Bench
{
public:
    explicit Bench(const bench::Scratch& scratch)
        : folder_(scratch.path() + "files/"), form_(std::make_unique<TForm1>(QString::fromStdString(scratch.path() + "ZIMRO.INI")))
    {
        ::mkdir(folder_.c_str(), 0755);
        TForm1::setTag(form_->Ton1, 1);   // sounds off: the audio device is not what is measured
        form_->Ton1->setChecked(false);
        dialogs::answerAll(dialogs::Ignore);
    }

    // A fresh folder of n files, listed, every entry marked, the number at 1.
    void prepareMarked(const std::vector<std::string>& names)
    {
        makeFiles(folder_, names);
        list().setDirectory(folder_);
        list().reread();
        for (int i = 0; i < list().count(); ++i)
            list().setSelected(i, true);
        form_->Edit1->setText("P");
        form_->Edit2->setText(".jpg");
        form_->RxSlider1->setValue(2);
        form_->RxSlider1->setValue(1);
    }

    // The folder listed, every 16th entry marked, the number at 1.
    void prepareSparse(const std::string& folder)
    {
        list().setDirectory(folder);
        list().reread();
        for (int i = 0; i < list().count(); i += 16)
            list().setSelected(i, true);
        form_->Edit1->setText("P");
        form_->Edit2->setText(".jpg");
        form_->RxSlider1->setValue(2);
        form_->RxSlider1->setValue(1);
    }

    FileListBox& list() { return *form_->FileListBox1; }
    TForm1& form() { return *form_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<TForm1> form_;
};

void renameCase(Bench& b, const char* caseName, std::size_t n)
{
    const auto names = makeNames(n);
    std::vector<std::string> listed = names;
    std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& c) {
        return QString::fromStdString(a).compare(QString::fromStdString(c), Qt::CaseInsensitive) < 0;
    });
    const auto targets = newNames(n);
    bench::compare(
        caseName, n, [&] { b.form().Image1DragDrop(); },
        [&] {
            ::chdir(b.folder().c_str());
            for (std::size_t i = 0; i < n; ++i)
                ::syscall(SYS_renameat2, AT_FDCWD, listed[i].c_str(), AT_FDCWD, targets[i].c_str(), RENAME_NOREPLACE);
            bench::keep(readdirAndSort(b.folder()).size());
        },
        {.repetitions = 5, .prepare = [&] { b.prepareMarked(names); }});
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
            ::chdir(folder.c_str());
            for (std::size_t k = 0; k < marked.size(); ++k)
                ::syscall(SYS_renameat2, AT_FDCWD, marked[k].c_str(), AT_FDCWD, targets[k].c_str(), RENAME_NOREPLACE);
            bench::keep(readdirAndSort(folder).size());
        },
        {.repetitions = 5, .prepare = [&] {
             putBack();
             b.prepareSparse(folder);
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
    const bool perFile = cases.wanted("rename-per-file");
    bench::Figures million;
    if (cases.wanted("rename-1m") || perFile) {
        const std::string& folder = bench::imageSet(1000000);  // made before the peak is measured
        bench::printPeak("rename-1m", bench::peakRssMiB([&] {
            b.prepareSparse(folder);
            b.form().Image1DragDrop();
        }));
        million = sparseRenameCase(b, "rename-1m", 1000000);
    }
    if (perFile) {
        std::vector<bench::Point> points;
        for (const std::size_t n : {std::size_t{10000}, std::size_t{100000}})
            points.push_back({n, sparseRenameCase(b, n == 10000 ? "rename-sparse-10k" : "rename-sparse-100k", n)});
        points.push_back({1000000, million});
        bench::printPerFile("rename", points);
    }
    if (cases.wanted("rename-10k"))
        renameCase(b, "rename-10k", 10000);
    if (cases.wanted("rename-100k"))
        renameCase(b, "rename-100k", 100000);

    const auto names = makeNames(100000);
    if (cases.wanted("delete-100k")) {
        bench::compare(
            "delete-100k", names.size(), [&] { b.form().Image2DragDrop(); },
            [&] {
                ::chdir(b.folder().c_str());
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
    dialogs::stopAnswering();
    return 0;
}
