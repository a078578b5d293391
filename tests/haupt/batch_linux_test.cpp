// The rename and delete batches where they need Linux's own file systems and names: a camera's
// exFAT card through FUSE, names that are not UTF-8 or hold control characters, and a file the
// immutable flag protects.

#include "form1_fixture.h"

#include "support/exfat.h"
#include "support/isolation.h"

#include <cstdio>

// A camera's card (exFAT through FUSE) refuses RENAME_NOREPLACE and hard links and ignores
// the case of names: the batch still numbers the photos, and a name taken in another case is
// asked about and kept.
TEST_F(Form1Test, TheBatchRenamesOnACameraCardAndAsksAboutATakenName)
{
    const ExfatImage card;
    if (!card.ok())
        GTEST_SKIP() << card.reason();
    TempTree onCard(card.mountPoint());
    onCard.file("DSC01.JPG", "1");
    onCard.file("DSC02.JPG", "2");
    onCard.file("DSC03.JPG", "3");
    onCard.file("urlaub 00002.jpg", "taken");
    form->FileListBox1->setDirectory(onCard.root());
    mark({"DSC01.JPG", "DSC02.JPG", "DSC03.JPG"});
    form->Edit1->setText("Urlaub ");
    form->Edit2->setText(".jpg");
    dialogs::answerNext(dialogs::Ignore);

    form->Image1DragDrop();

    EXPECT_EQ(onCard.read("Urlaub 00001.jpg"), "1");
    EXPECT_EQ(onCard.read("DSC02.JPG"), "2");
    EXPECT_EQ(onCard.read("urlaub 00002.jpg"), "taken");
    EXPECT_EQ(onCard.read("Urlaub 00003.jpg"), "3");
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei DSC02.JPG nicht umbenennen .Abbrechen ?");
    EXPECT_EQ(entries(), (std::vector<std::string>{"DSC02.JPG", "Urlaub 00001.jpg", "urlaub 00002.jpg", "Urlaub 00003.jpg"}));
}

TEST_F(Form1Test, NamesThatAreNotUtf8AreRenamedAndDeletedAndShownReadably)
{
    const std::string odd = "bad\xff.jpg";
    tree.file(odd, "x");
    tree.file("other\xfe");
    showFolder();
    mark({odd.c_str()});
    form->Edit1->setText("R");
    form->Edit2->setText(".jpg");
    form->Image1DragDrop();
    EXPECT_EQ(tree.read("R00001.jpg"), "x");
    EXPECT_FALSE(tree.exists(odd));

    mark({"other\xfe"});
    form->Image2DragDrop();
    EXPECT_FALSE(tree.exists("other\xfe"));

    // A message about such a name shows it readably.
    tree.file("gone\xff");
    form->Verzeichnisneueinlesen1Click();
    mark({"gone\xff"});
    std::remove(tree.path("gone\xff").c_str());
    dialogs::answerNext(dialogs::Ok);
    form->Image2DragDrop();
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, QString::fromUtf8("Konnte Datei gone\uFFFD nicht löschen !"));

    // And a name with a line feed or an escape as the list draws it, on one line.
    tree.file("line\nfeed\x1b");
    form->Verzeichnisneueinlesen1Click();
    mark({"line\nfeed\x1b"});
    std::remove(tree.path("line\nfeed\x1b").c_str());
    dialogs::clearRecorded();
    dialogs::answerNext(dialogs::Ok);
    form->Image2DragDrop();
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, QString::fromUtf8("Konnte Datei line feed\uFFFD nicht löschen !"));
}

TEST_F(Form1Test, AnImmutableFileIsNeitherRenamedNorDeletedAndBothSayWhy)
{
    tree.file("locked.jpg", "L");
    tree.file("free.jpg", "F");
    ImmutableFlag flag(tree.path("locked.jpg"));
    if (!flag.ok())
        GTEST_SKIP() << flag.reason();
    showFolder();
    mark({"locked.jpg", "free.jpg"});
    form->Edit1->setText("I");
    form->Edit2->setText(".jpg");
    dialogs::answerAll(dialogs::Ignore);

    form->Image1DragDrop();

    EXPECT_EQ(tree.read("locked.jpg"), "L");
    EXPECT_EQ(tree.read("I00001.jpg"), "F");   // the list order: free.jpg first
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei locked.jpg nicht umbenennen .Abbrechen ?");

    mark({"locked.jpg"});
    dialogs::clearRecorded();
    form->Image2DragDrop();
    EXPECT_EQ(tree.read("locked.jpg"), "L");
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, QString::fromUtf8("Konnte Datei locked.jpg nicht löschen !"));
}

TEST_F(Form1Test, AnExtensionThatIsNotUtf8KeepsItsBytesUntilTheFieldIsEdited)
{
    tree.file("pic.j\xE9g", "P");
    tree.file("other.j\xE9g", "O");
    showFolder();
    form->Edit1->setText("R");
    const int pic = indexOf("pic.j\xE9g");
    form->FileListBox1->setCaret(pic);
    form->FileListBox1->setSelected(pic, true);
    form->FileListBox1Click();
    EXPECT_EQ(form->Edit2->text(), QString::fromUtf8(".j\xEF\xBF\xBDg"));

    form->Image1DragDrop();
    EXPECT_EQ(tree.read("R00001.j\xE9g"), "P");

    // Once the user edits the field, its text is used as typed.
    mark({"other.j\xE9g"});
    form->Edit2->setText(QString::fromUtf8(".j\xC3\xA9g"));
    form->Image1DragDrop();
    EXPECT_EQ(tree.read("R00002.j\xC3\xA9g"), "O");
}
