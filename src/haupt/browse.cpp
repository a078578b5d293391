// The folder tree, the file list, the extension field, the extension filter and the re-reads.

#include "haupt/haupt.h"

#include "forms/dirtree.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "widgets/filelistbox.h"
#include "widgets/filtercombobox.h"
#include "widgets/progressbar.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>

std::string extensionOf(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos
        || std::any_of(name.begin() + long(dot), name.end(), [](char c) { return c == ':' || paths::isSeparator(c); }))
        return {};
    return name.substr(dot);
}

QString filterTextFor(const QString& extension) { return extension + QStringLiteral("|;*") + extension; }
QString allFilesFilterText() { return QStringLiteral("Alle Dateien|;*.*"); }

void TForm1::updateExtensionField()
{
    extensionFilled_ = extensionOf(FileListBox1->fileName());
    const QString extension = files::displayName(extensionFilled_);
    // Setting an edit's text costs a layout even when nothing changes; marking a long list sets
    // it once per entry.
    if (Edit2->text() != extension)
        Edit2->setText(extension);
}

void TForm1::dirClick()
{
    // A folder that cannot be shown goes to the error box, without the cue: the user must know
    // which folder the list shows (the list itself sees to it that it shows no other).
    FileListBox1->setFileName(dir->Directory());
    cue("Wave_3");
}

void TForm1::FileListBox1Click()
{
    updateExtensionField();
    cue("Wave_8");
}

void TForm1::Dateifilterein1Click()
{
    cue("Wave_5");
    QString text;
    if (!Dateifilterein1->isChecked()) {
        text = filterTextFor(Edit2->text());
        FilterComboBox1->setFilter(text);
        Dateifilterein1->setChecked(true);
        setTag(Dateifilterein1, 1);
    }
    if (Dateifilterein1->isChecked() && tagOf(Dateifilterein1) == 0) {
        text = allFilesFilterText();
        Dateifilterein1->setChecked(false);
    }
    FilterComboBox1->setFilter(text);
    setTag(Dateifilterein1, 0);
}

void TForm1::FilterComboBox1Change()
{
    FileListBox1->setMask(FilterComboBox1->mask());
}

void TForm1::AuswahlClick()
{
    cue("Wave_5");
    const int n = FileListBox1->count();
    for (int i = 0; i < n; ++i) {
        ProgressBar1->setMax(FileListBox1->count());
        ProgressBar1->advance(1);
        FileListBox1->setSelected(i, true);
        updateExtensionField();
    }
    ProgressBar1->setPosition(0);
}

void TForm1::SpeedButton2Click()
{
    cue("Wave_3");
    Dateifilterein1Click();
    AuswahlClick();
}

void TForm1::SpeedButton1Click()
{
    cue("Wave_3");
    dir->RereadFolders();
    FileListBox1->reread();
}

void TForm1::Verzeichnisneueinlesen1Click()
{
    cue("Wave_5");
    FileListBox1->reread();
}

void TForm1::SpeedButton3Click()
{
    cue("Wave_3");
    Edit2->clear();
}
