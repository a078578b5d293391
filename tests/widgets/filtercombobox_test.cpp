#include "widgets/filtercombobox.h"

#include "widgets/filelistbox.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(FilterText, DescriptionAndMask)
{
    struct Case { const char* filter; const char* description; const char* mask; };
    // Fields past the second are ignored, and without a bar the whole text is the description and
    // the mask stays empty.
    const Case cases[] = {
        {".jpg|;*.jpg", ".jpg", ";*.jpg"},
        {"Alle Dateien|;*.*", "Alle Dateien", ";*.*"},
        {"|;*", "", ";*"},
        {"nothing", "nothing", ""},
        {"a|b|c|d", "a", "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filterbox::descriptionOf(QString::fromUtf8(c.filter)), QString::fromUtf8(c.description)) << c.filter;
        EXPECT_EQ(filterbox::maskOf(QString::fromUtf8(c.filter)), QString::fromUtf8(c.mask)) << c.filter;
    }
}

TEST(FilterComboBox, NewFilterReachesTheListAndEqualOneDoesNothing)
{
    TempTree tree;
    tree.file("A.JPG");
    tree.file("b.jpg");
    tree.file("c.png");
    FileListBox list;
    list.setDirectory(tree.root());
    FilterComboBox box;
    box.setFileList(&list);
    EXPECT_EQ(list.mask(), "*.*");
    EXPECT_EQ(list.count(), 3);
    QSignalSpy changes(&box, &FilterComboBox::changed);

    box.setFilter(".jpg|;*.jpg");
    EXPECT_EQ(box.filter(), ".jpg|;*.jpg");
    EXPECT_EQ(box.mask(), ";*.jpg");
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), ".jpg");
    EXPECT_EQ(list.mask(), ";*.jpg");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(changes.count(), 1);

    tree.file("d.jpg");
    box.setFilter(".JPG|;*.JPG");  // equal without regard to case
    EXPECT_EQ(box.filter(), ".jpg|;*.jpg");
    EXPECT_EQ(list.mask(), ";*.jpg");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(changes.count(), 1);

    box.setFilter("Alle Dateien|;*.*");
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), "Alle Dateien");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(changes.count(), 2);

    box.setFilter("|;*");  // an empty extension field: every file
    EXPECT_EQ(list.count(), 4);
}
