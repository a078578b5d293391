// The rename and delete batches on an ordinary folder, on either system (batch_linux_test.cpp
// has the cases that need Linux's file systems and names).

#include "form1_fixture.h"

#include "platform/files.h"
#include "widgets/progressbar.h"

#include <QSignalSpy>

#include <cstdio>
#include <filesystem>
#include <map>

using Names = std::vector<std::string>;

// The numbers follow the list, not the order of creation: A.jpg is created second but listed
// first, so it gets 7, b.jpg 8 and c.jpg 9, and 10 is left for the next batch.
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
    // 32766 is the last number used. The step after it sets the prefix to "Serie 2" and the number
    // to 1, so the second file becomes "Serie 2" + "00001" + ".e", and after the third file the
    // number stands at 3.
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
    // Setting 5 over 5 is no change, so the typed prefix must survive.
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
    // A sorted map, because directory_iterator gives the entries in no defined order.
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(tree.path(folder))) {
        const std::string name = entry.path().filename().string();
        // The folder must end in a slash, since the name is simply appended to it.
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
    // With the batch going on, a takes X00001, b fails at the taken X00002 and keeps its name, and
    // c takes X00003. The number ends at 4.
    const Disk goneOn = {{"X00001", "a"}, {"b", "b"}, {"X00002", "taken"}, {"X00003", "c"}};
    const struct
    {
        int answer;
        Disk disk;
        Names shown;
        int marked;
        // A refused name uses up its number too: after "&Ja" it stands at 3, although only X00001
        // was given out.
        const char* number;
    } cases[] = {
        {dialogs::Yes, {{"X00001", "a"}, {"b", "b"}, {"c", "c"}, {"X00002", "taken"}}, {"a", "b", "c", "X00002"}, 3, "00003"},
        {dialogs::Ignore, goneOn, {"b", "X00001", "X00002", "X00003"}, 0, "00004"},
        {dialogs::Cancel, goneOn, {"b", "X00001", "X00002", "X00003"}, 0, "00004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Repeats the fixture's own steps by hand, because all cases run in one test. Each round
        // relies on the number starting at 1 again and on no box being left over from the round
        // before.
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
        // The bar must be back at the start even when the batch was stopped halfway.
        EXPECT_EQ(form->ProgressBar1->position(), 0);
        ASSERT_EQ(dialogs::recorded().size(), 1);
        EXPECT_EQ(dialogs::recorded()[0].kind, "question");
        EXPECT_EQ(dialogs::recorded()[0].caption, "Warnung");
        EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei b nicht umbenennen .Abbrechen ?");
    }
}

// Where the file system ignores the case of names (Windows; on Linux the camera card of
// batch_linux_test.cpp), a name taken in another case is asked about and kept.
TEST_F(Form1Test, ANameTakenInAnotherCaseIsAskedAboutAndKept)
{
    tree.file("case-probe");
    if (!tree.exists("CASE-PROBE"))
        GTEST_SKIP() << "the temporary folder's file system tells names apart by case";
    std::remove(tree.path("case-probe").c_str());
    tree.file("DSC01.JPG", "1");
    tree.file("DSC02.JPG", "2");
    tree.file("urlaub 00002.jpg", "taken");
    showFolder();
    mark({"DSC01.JPG", "DSC02.JPG"});
    form->Edit1->setText("Urlaub ");
    form->Edit2->setText(".jpg");
    dialogs::answerNext(dialogs::Ignore);

    form->Image1DragDrop();

    EXPECT_EQ(tree.read("DSC02.JPG"), "2");
    EXPECT_EQ(tree.read("urlaub 00002.jpg"), "taken");
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].text, "Kann Datei DSC02.JPG nicht umbenennen .Abbrechen ?");
    EXPECT_EQ(entries(), (Names{"DSC02.JPG", "Urlaub 00001.jpg", "urlaub 00002.jpg"}));
}

TEST_F(Form1Test, APrefixWithAFolderPartMovesRelativeToTheListedFolder)
{
    tree.file("photo.jpg", "p");
    tree.folder("sub");
    showFolder();
    mark({"photo.jpg"});
    // The new name is "sub/x00001.jpg", so the rename moves the file into sub, which has to exist
    // already.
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
    // Both names fail, 300 letters plus five digits being over the 255 bytes Linux allows.
    // Ignoring the first question lets the batch reach b, hence two boxes.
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
#ifdef _WIN32
    const std::string extension = " . x";  // Windows drops a name's trailing dots
#else
    const std::string extension = " . x.";
#endif
    form->Edit1->clear();
    form->Edit2->setText(QString::fromStdString(extension));
    form->Image1DragDrop();
    EXPECT_EQ(entries(), (Names{"00001" + extension, "00002" + extension}));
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
    // The failed b is missing as well, because the list was read again after the batch.
    EXPECT_EQ(entries(), (Names{"keep"}));
}

TEST_F(Form1Test, WithNothingMarkedBothOnlySweepAndReread)
{
    tree.file("a");
    showFolder();
    // Created behind the list's back: it can only appear if the batch reads the folder again, even
    // with nothing to rename.
    tree.file("new");
    // valueChanged fires only on a real change, so one entry gives exactly two signals, the
    // maximum and then 0.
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

TEST(ExtensionForName, TheFilledBytesWhileTheFieldShowsThemElseTheTypedText)
{
#ifdef _WIN32
    const std::string undecodable = ".j\xED\xA0\x80g";  // a lone surrogate, which a Windows name may hold
#else
    const std::string undecodable = ".j\xE9g";  // not UTF-8, which a Linux name may be
#endif
    const QString shown = files::displayName(undecodable);
    const struct
    {
        QString field;
        std::string filled;
        std::string used;
    } cases[] = {
        {shown, undecodable, undecodable},                           // shown decoded, renamed with the bytes
        {QStringLiteral(".jpg"), undecodable, ".jpg"},               // edited: as typed
        {QString(), undecodable, ""},                                // emptied
        {QString::fromUtf8(".\xC3\xA4"), ".\xC3\xA4", ".\xC3\xA4"},  // UTF-8 stays as it is
        {QStringLiteral(".txt"), "", ".txt"},                        // typed without a file click
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionForName(c.field, c.filled), c.used) << c.field.toStdString();
}

