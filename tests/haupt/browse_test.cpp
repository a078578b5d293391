// The folder tree, the file list, the extension and the filter on either system
// (browse_linux_test.cpp has the cases that need Linux's ways with folders).

#include "form1_fixture.h"

#include "forms/dirtree.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "widgets/filtercombobox.h"
#include "widgets/progressbar.h"

#include <filesystem>

using Names = std::vector<std::string>;

namespace {

// Paths compared by the system's rule: on Windows the tree shows them in upper case, and "/"
// is a separator too.
::testing::AssertionResult samePath(const std::string& a, const std::string& b)
{
    if (paths::same(a, b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " are different paths";
}

bool namesFolder(const QString& text, const std::string& folder)
{
    return text.contains(QString::fromStdString(folder), paths::foldsCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

}  // namespace

TEST(ExtensionRule, TakesTheLastDotUnlessAFolderSeparatorFollows)
{
    const struct
    {
        const char* name;
        const char* extension;
    } cases[] = {
        {"a.jpg", ".jpg"},       {"a.b.gz", ".gz"},         {"README", ""},
        {"a.", "."},             {".profile", ".profile"},  {"/x/dir.d/file", ""},
        {"/x/dir.d/f.TXT", ".TXT"}, {"c:name", ""},        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionOf(c.name), c.extension) << c.name;
}

class BrowseTest : public Form1Test
{
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        tree.file("one/a.jpg");
        tree.file("one/B.JPG");
        tree.file("one/c.txt");
        tree.file("one/README");
        tree.file("two/d.jpg");
        tree.file("two/e.png");
        tree.folder("one/sub");
        tree.folder("gone");
        tree.folder("empty");
    }

    // A click on a folder of the tree, as the tree reports it.
    void clickFolder(const std::string& relative)
    {
        form->dir->setDirectory(tree.path(relative));
        form->dirClick();
    }

    void clickFile(const char* name)
    {
        form->FileListBox1->setCaret(indexOf(name));
        form->FileListBox1->setSelected(indexOf(name), true);
        form->FileListBox1Click();
    }
};

TEST_F(BrowseTest, AFolderClickListsItsFilesAndAFileClickTakesItsExtension)
{
    clickFolder("one/");
    EXPECT_EQ(entries(), (Names{"a.jpg", "B.JPG", "c.txt", "README"}));
    EXPECT_TRUE(samePath(files::currentFolder(), tree.path("one/")));
    clickFile("B.JPG");
    EXPECT_EQ(form->Edit2->text(), ".JPG");
    clickFile("README");
    EXPECT_EQ(form->Edit2->text(), "");
    // The caret on an unmarked entry gives no extension.
    form->FileListBox1->setSelected(indexOf("README"), false);
    form->Edit2->setText("x");
    form->FileListBox1Click();
    EXPECT_EQ(form->Edit2->text(), "");
}

TEST_F(BrowseTest, TheFilterShowsOnlyTheExtensionAcrossFoldersAndOffShowsAll)
{
    clickFolder("one/");
    clickFile("a.jpg");
    form->Dateifilterein1Click();
    EXPECT_TRUE(form->Dateifilterein1->isChecked());
    EXPECT_EQ(TForm1::tagOf(form->Dateifilterein1), 0);
    EXPECT_EQ(entries(), (Names{"a.jpg", "B.JPG"}));
    EXPECT_EQ(form->FilterComboBox1->filter(), ".jpg|;*.jpg");

    clickFolder("two/");
    EXPECT_EQ(entries(), (Names{"d.jpg"}));

    form->Dateifilterein1Click();
    EXPECT_FALSE(form->Dateifilterein1->isChecked());
    EXPECT_EQ(entries(), (Names{"d.jpg", "e.png"}));
}

// The field's text goes into the filter as typed: the mask is what stands between its first
// two bars, a list of patterns split at ";".
TEST_F(BrowseTest, TheFilterWithAnEmptyOrOddFieldListsWhatMatchesAndNeverFails)
{
    const Names all{"a.jpg", "B.JPG", "c.txt", "README"};
    const struct
    {
        const char* field;
        Names shown;
    } cases[] = {
        {"", all},      // the pattern "*"
        {";", all},     // the patterns "" and "*"
        {"*", all},     // "**"
        {"|", {}},      // an empty mask
        {"/", {}},      // no name holds a separator
        {"a|b;c", {}},  // the patterns "b" and "c"
    };
    clickFolder("one/");
    for (const auto& c : cases) {
        form->Edit2->setText(c.field);
        form->Dateifilterein1Click();  // on with the field's text
        EXPECT_TRUE(form->Dateifilterein1->isChecked()) << c.field;
        EXPECT_EQ(entries(), c.shown) << c.field;
        form->Dateifilterein1Click();  // off again
        EXPECT_EQ(entries(), all) << c.field;
    }
}

TEST_F(BrowseTest, ClickingTheShownFolderDoesNotRereadButTheMenuDoes)
{
    clickFolder("one/");
    cues.clear();
    tree.file("one/new.txt");
    clickFolder("one/");
    EXPECT_EQ(indexOf("new.txt"), -1);
    EXPECT_EQ(cues, QStringList{"Wave_3"});
    form->Verzeichnisneueinlesen1Click();
    EXPECT_GE(indexOf("new.txt"), 0);
}

TEST_F(BrowseTest, AFolderThatCannotBeEnteredLeavesTheListAndSaysSo)
{
    clickFolder("one/");
    form->dir->setDirectory(tree.path("gone/"));
    std::filesystem::remove(tree.path("gone"));
    cues.clear();
    Q_EMIT form->dir->OnClick();
    EXPECT_TRUE(samePath(form->FileListBox1->directory() + "/", tree.path("one/")));
    EXPECT_TRUE(samePath(files::currentFolder(), tree.path("one/")));
    EXPECT_TRUE(cues.isEmpty());
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].kind, "error");
    EXPECT_TRUE(namesFolder(dialogs::recorded()[0].text, tree.path("gone"))) << dialogs::recorded()[0].text.toStdString();
}

TEST_F(BrowseTest, MarkAllMarksEveryEntryAndTakesTheCaretEntrysExtension)
{
    clickFolder("one/");
    form->AuswahlClick();
    EXPECT_EQ(form->FileListBox1->selectedCount(), 4);
    EXPECT_EQ(form->Edit2->text(), ".jpg");   // the caret stays on the first entry
    EXPECT_EQ(form->ProgressBar1->position(), 0);

    clickFolder("empty/");
    form->Edit2->setText(".keep");
    cues.clear();
    form->AuswahlClick();
    EXPECT_EQ(form->Edit2->text(), ".keep");
    EXPECT_EQ(cues, QStringList{"Wave_5"});
}

TEST_F(BrowseTest, FilterAndMarkAllDoesBothInOrder)
{
    clickFolder("one/");
    clickFile("c.txt");
    form->SpeedButton2Click();
    EXPECT_EQ(entries(), (Names{"c.txt"}));
    EXPECT_EQ(form->FileListBox1->selectedCount(), 1);
    EXPECT_EQ(form->Edit2->text(), ".txt");
}

TEST_F(BrowseTest, RereadAfterARenameShowsTheNewNamesUnmarked)
{
    clickFolder("two/");
    form->AuswahlClick();
    form->Edit1->setText("n");
    form->Edit2->setText(".x");
    form->Image1DragDrop();
    form->Verzeichnisneueinlesen1Click();
    EXPECT_EQ(entries(), (Names{"n00001.x", "n00002.x"}));
    EXPECT_EQ(form->FileListBox1->selectedCount(), 0);
}
