// The file list and the folder tree show names in one order, by the system locale's rules with
// case ignored. ctest runs this under LANG=C.UTF-8 and under LANG=de_DE.UTF-8.

#include "forms/dirtree.h"
#include "widgets/filelistbox.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

TEST(SortOrder, TheListAndTheTreeShowOneOrderWithUmlautsAmongTheirLetters)
{
    // The run really is under the locale it was started with.
    const QString lang = qEnvironmentVariable("LANG");
    ASSERT_FALSE(lang.isEmpty());
    EXPECT_EQ(QLocale::system().name(), lang.startsWith(QStringLiteral("de_DE")) ? QStringLiteral("de_DE") : QStringLiteral("C"));

    const QStringList names = {"Zebra", "apfel", "Ärger", "Apfel", "10", "9", "_x", "b", "Bär", "öl", "Ober"};
    // Both locales: "_" and the digits first (digit by digit), Ä with the A's, Ö with the O's,
    // case ignored, names alike in all but case in the order of their bytes.
    const QStringList expected = {"_x", "10", "9", "Apfel", "apfel", "Ärger", "b", "Bär", "Ober", "öl", "Zebra"};

    TempTree files;
    TempTree folders;
    for (const QString& name : names) {
        files.file(name.toStdString());
        folders.folder(name.toStdString());
    }

    FileListBox list;
    list.setDirectory(files.root());
    QStringList listed;
    for (int i = 0; i < list.count(); ++i)
        listed << QString::fromStdString(list.item(i));
    EXPECT_EQ(listed, expected);

    Tdirtree dir;
    dir.setFastLoad(true);  // the machine's other roots stay untouched
    dir.setDirectory(folders.root());
    QTreeWidgetItem* entry = dir.currentItem();
    ASSERT_NE(entry, nullptr);
    QStringList shown;
    for (int i = 0; i < entry->childCount(); ++i)
        shown << entry->child(i)->text(0);
    EXPECT_EQ(shown, expected);
}
