#include "form1_fixture.h"

#include "support/exfat.h"

#include "support/isolation.h"
#include "widgets/progressbar.h"

#include <QSignalSpy>

#include <filesystem>
#include <map>

using Names = std::vector<std::string>;

TEST_F(Form1Test, RenamesMarkedFilesInListOrderAndAdvancesTheNumber)
{
    tree.file("b.jpg", "B");
    tree.file("A.jpg", "A");
    tree.file("c.jpg", "C");
    tree.file("keep.jpg", "K");
    showFolder();
    mark({"A.jpg", "b.jpg", "c.jpg"});
    form->Edit1->setText("A");
    form->RxSlider1->setValue(7);
    form->Edit2->setText(".txt");

    form->Image1DragDrop();

    EXPECT_EQ(tree.read("A00007.txt"), "A");
    EXPECT_EQ(tree.read("A00008.txt"), "B");
    EXPECT_EQ(tree.read("A00009.txt"), "C");
    EXPECT_EQ(tree.read("keep.jpg"), "K");
    EXPECT_EQ(numberText(), "00010");
    EXPECT_EQ(entries(), (Names{"A00007.txt", "A00008.txt", "A00009.txt", "keep.jpg"}));
    EXPECT_EQ(form->FileListBox1->selectedCount(), 0);
    EXPECT_EQ(form->ProgressBar1->position(), 0);
}

TEST_F(Form1Test, NumberRollsOverToTheSecondSeriesAndNeverNamesAFile32767)
{
    tree.file("1");
    tree.file("2");
    tree.file("3");
    showFolder();
    mark({"1", "2", "3"});
    form->Edit1->setText("P");
    form->RxSlider1->setValue(32766);
    form->Edit2->setText(".e");

    form->Image1DragDrop();

    EXPECT_EQ(entries(), (Names{"P32766.e", "Serie 200001.e", "Serie 200002.e"}));
    EXPECT_EQ(form->Edit1->text(), "Serie 2");
    EXPECT_EQ(numberText(), "00003");
}

TEST_F(Form1Test, NumberRuleRunsOnlyOnChangesAndRollsOverAtTheTop)
{
    form->RxSlider1->setValue(5);
    form->Edit1->setText("mine");
    form->RxSlider1->setValue(5);
    EXPECT_EQ(form->Edit1->text(), "mine");
    EXPECT_EQ(numberText(), "00005");

    form->RxSlider1->setValue(40000);
    EXPECT_EQ(form->Edit1->text(), "Serie 2");
    EXPECT_EQ(form->RxSlider1->value(), 1);
    EXPECT_EQ(numberText(), "00001");
}

// What is on disk in one folder of the tree: each file's name and content.
std::map<std::string, std::string> onDisk(const TempTree& tree, const std::string& folder)
{
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(tree.path(folder))) {
        const std::string name = entry.path().filename().string();
        seen.emplace(name, tree.read(folder + name));
    }
    return seen;
}

// The question about a name already taken, met by the second file after the first was
// renamed: a rename never overwrites, and each answer decides the rest of the batch. "&Ja"
// stops at once without re-reading, so the list still shows the renamed file under its old
// name; ignoring or closing the box goes on and leaves a gap in the numbers.
TEST_F(Form1Test, EachAnswerToATakenNameDecidesTheRestOfTheBatch)
{
    using Disk = std::map<std::string, std::string>;
    const Disk goneOn = {{"X00001", "a"}, {"b", "b"}, {"X00002", "taken"}, {"X00003", "c"}};
    const struct
    {
        int answer;
        Disk disk;
        Names shown;
        int marked;
        const char* number;
    } cases[] = {
        {dialogs::Yes, {{"X00001", "a"}, {"b", "b"}, {"c", "c"}, {"X00002", "taken"}}, {"a", "b", "c", "X00002"}, 3, "00003"},
        {dialogs::Ignore, goneOn, {"b", "X00001", "X00002", "X00003"}, 0, "00004"},
        {dialogs::Cancel, goneOn, {"b", "X00001", "X00002", "X00003"}, 0, "00004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();  // a fresh window, on a folder of its own
        const std::string folder = std::to_string(c.answer) + "/";
        for (const char* name : {"a", "b", "c"})
            tree.file(folder + name, name);
        tree.file(folder + "X00002", "taken");
        showFolder(folder);
        mark({"a", "b", "c"});
        form->Edit1->setText("X");
        form->Edit2->clear();
        dialogs::answerNext(c.answer);

        form->Image1DragDrop();

        EXPECT_EQ(onDisk(tree, folder), c.disk);
        EXPECT_EQ(entries(), c.shown);
        EXPECT_EQ(form->FileListBox1->selectedCount(), c.marked);
        EXPECT_EQ(numberText(), c.number);
        EXPECT_EQ(form->ProgressBar1->position(), 0);
        ASSERT_EQ(dialogs::recorded().size(), 1);
        EXPECT_EQ(dialogs::recorded()[0].kind, "question");
        EXPECT_EQ(dialogs::recorded()[0].caption, "Warnung");
        EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei b nicht umbenennen .Abbrechen ?");
    }
}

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

TEST_F(Form1Test, APrefixWithAFolderPartMovesRelativeToTheListedFolder)
{
    tree.file("photo.jpg", "p");
    tree.folder("sub");
    showFolder();
    mark({"photo.jpg"});
    form->Edit1->setText("sub/x");
    form->Edit2->setText(".jpg");

    form->Image1DragDrop();

    EXPECT_EQ(tree.read("sub/x00001.jpg"), "p");
}

TEST_F(Form1Test, BadNamesAreReportedAndLoseNothing)
{
    tree.file("a", "a");
    tree.file("b", "b");
    showFolder();
    mark({"a", "b"});
    form->Edit1->setText(QString(300, 'n'));   // the resulting name is too long
    form->Edit2->clear();
    dialogs::answerAll(dialogs::Ignore);

    form->Image1DragDrop();

    EXPECT_EQ(tree.read("a"), "a");
    EXPECT_EQ(tree.read("b"), "b");
    EXPECT_EQ(dialogs::recorded().size(), 2);
}

TEST_F(Form1Test, EmptyPrefixAndExtensionAndBlanksAreUsedAsTyped)
{
    tree.file("a");
    tree.file("b");
    showFolder();
    mark({"a", "b"});
    form->Edit1->clear();
    form->Edit2->setText(" . x.");
    form->Image1DragDrop();
    EXPECT_TRUE(tree.exists("00001 . x."));
    EXPECT_TRUE(tree.exists("00002 . x."));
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

TEST_F(Form1Test, DeletesMarkedFilesAndReportsFailuresAndGoesOn)
{
    tree.file("a");
    tree.file("b");
    tree.file("c");
    tree.file("keep");
    showFolder();
    mark({"a", "b", "c"});
    std::remove(tree.path("b").c_str());   // vanished after listing
    dialogs::answerAll(dialogs::Ok);

    form->Image2DragDrop();

    EXPECT_FALSE(tree.exists("a"));
    EXPECT_FALSE(tree.exists("c"));
    EXPECT_TRUE(tree.exists("keep"));
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].kind, "message");
    EXPECT_EQ(dialogs::recorded()[0].text, QString::fromUtf8("Konnte Datei b nicht löschen !"));
    EXPECT_EQ(entries(), (Names{"keep"}));
}

TEST_F(Form1Test, WithNothingMarkedBothOnlySweepAndReread)
{
    tree.file("a");
    showFolder();
    tree.file("new");
    QSignalSpy shown(form->ProgressBar1, &QProgressBar::valueChanged);
    form->Image1DragDrop();
    EXPECT_EQ(entries(), (Names{"a", "new"}));
    // The bar ran through the unmarked entry to its end and back to the start.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0][0].toInt(), form->ProgressBar1->maximum());
    EXPECT_EQ(shown[1][0].toInt(), 0);
    EXPECT_EQ(form->ProgressBar1->position(), 0);
    EXPECT_EQ(numberText(), "00001");
    tree.file("newer");
    form->Image2DragDrop();
    EXPECT_EQ(entries(), (Names{"a", "new", "newer"}));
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

TEST(ExtensionForName, TheFilledBytesWhileTheFieldShowsThemElseTheTypedText)
{
    const struct
    {
        const char* field;
        const char* filled;
        const char* used;
    } cases[] = {
        {".j\xEF\xBF\xBDg", ".j\xE9g", ".j\xE9g"},  // shown decoded, renamed with the bytes
        {".jpg", ".j\xE9g", ".jpg"},                // edited: as typed
        {"", ".j\xE9g", ""},                        // emptied
        {".\xC3\xA4", ".\xC3\xA4", ".\xC3\xA4"},    // UTF-8 stays as it is
        {".txt", "", ".txt"},                       // typed without a file click
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionForName(QString::fromUtf8(c.field), c.filled), c.used) << c.field;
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
