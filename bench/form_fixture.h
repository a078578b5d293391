#pragma once

// What the form benchmarks share: a main window offscreen with its sounds off and every
// question answered "Ignorieren", folders of made-up files listed and marked, and the plain
// file-system calls the baselines use.

#include "haupt/haupt.h"
#include "platform/dialogs.h"
#include "widgets/filelistbox.h"
#include "widgets/rxslider.h"

#include "harness.h"

#include <QAction>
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
#include <sys/stat.h>
#include <unistd.h>

namespace formbench {

// The most files one batch gives distinct names: 1 to 32766, then "Serie 2" 1 to 32766.
inline constexpr std::size_t oneBatch = 2 * 32766;

inline std::vector<std::string> makeNames(std::size_t n)
{
    std::vector<std::string> names;
    char name[64];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, i % 2 ? "IMG_%06zu.JPG" : "bild %06zu.txt", i);
        names.emplace_back(name);
    }
    return names;
}

// The baselines stand in the folder as the program does; one that could not enter it would
// time the wrong folder.
inline void enterFolder(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        throw std::runtime_error("cannot enter " + folder);
}

inline void clearFolder(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot open " + folder);
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ::unlinkat(dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
}

inline void makeFiles(const std::string& folder, const std::vector<std::string>& names)
{
    clearFolder(folder);
    for (const std::string& name : names) {
        const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + folder + name);
        ::close(fd);
    }
}

inline std::vector<std::string> readdirAndSort(const std::string& folder, const char* pattern = nullptr)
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
inline std::vector<std::string> newNames(std::size_t n, const std::string& first = "P")
{
    std::vector<std::string> names;
    std::string prefix = first;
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

    // A fresh folder of n files (in the scratch folder unless another is given), listed, as
    // many entries marked from the first as one batch can name, the number at 1.
    void prepareMarked(const std::vector<std::string>& names, const std::string& folder = {})
    {
        makeFiles(folder.empty() ? folder_ : folder, names);
        markListed(folder.empty() ? folder_ : folder);
    }

    // The folder listed, every step-th entry marked up to what one batch can name, the number
    // at 1, the new names beginning with prefix.
    void markListed(const std::string& folder, int step = 1, const QString& prefix = "P")
    {
        list().setDirectory(folder);
        list().reread();
        for (int i = 0, marked = 0; i < list().count() && marked < int(oneBatch); i += step, ++marked)
            list().setSelected(i, true);
        form_->Edit1->setText(prefix);
        form_->Edit2->setText(".jpg");
        form_->RxSlider1->setValue(2);
        form_->RxSlider1->setValue(1);
    }

    // The names of the marked entries, in list order.
    std::vector<std::string> marked()
    {
        std::vector<std::string> names;
        for (int i = 0; i < list().count(); ++i)
            if (list().isSelected(i))
                names.push_back(list().item(i));
        return names;
    }

    FileListBox& list() { return *form_->FileListBox1; }
    TForm1& form() { return *form_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace formbench
