// The folder tree and the file list where Linux lets a folder go while it is the current one,
// and where its access rights refuse what a click needs.

#include "form1_fixture.h"

#include "forms/dirtree.h"
#include "platform/dialogs.h"
#include "support/isolation.h"

#include <QToolButton>

#include <filesystem>

// The listed folder x has gone when the user clicks a folder y that can be entered but not
// read. The click is reported and the list shows nothing, so the batches that follow act on
// nothing: y keeps every file. As an ordinary user, since root reads every folder.
TEST_F(Form1Test, AfterAFailedClickTheBatchesActOnNothingTheUserDidNotSee)
{
    tree.file("x/a");
    tree.file("x/b");
    tree.file("x/c");
    tree.file("y/a", "A");
    tree.file("y/b", "B");
    tree.file("y/c", "C");
    const auto user = ordinaryUserOwning(tree.root());
    if (user && !user->ok())
        GTEST_SKIP() << user->reason();
    form->dir->setDirectory(tree.path("x/"));
    form->dirClick();
    form->AuswahlClick();
    ASSERT_EQ(form->FileListBox1->selectedCount(), 3);
    std::filesystem::remove_all(tree.path("x"));
    ::chmod(tree.path("y").c_str(), 0300);

    dialogs::clearRecorded();
    form->dir->setDirectory(tree.path("y/"));
    Q_EMIT form->dir->OnClick();
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].kind, "error");
    EXPECT_TRUE(dialogs::recorded()[0].text.contains(QString::fromStdString(tree.path("y"))));
    EXPECT_EQ(form->FileListBox1->count(), 0);
    EXPECT_EQ(form->FileListBox1->selectedCount(), 0);

    // Each batch ends with a re-read of y, which fails and is reported like the click.
    dialogs::clearRecorded();
    dialogs::runShowingErrors([this] { form->Image2DragDrop(); });
    dialogs::runShowingErrors([this] { form->Image1DragDrop(); });
    ASSERT_EQ(dialogs::recorded().size(), 2);
    for (const dialogs::Recorded& box : dialogs::recorded())
        EXPECT_EQ(box.kind, "error") << box.text.toStdString();
    ::chmod(tree.path("y").c_str(), 0700);
    EXPECT_EQ(tree.read("y/a"), "A");
    EXPECT_EQ(tree.read("y/b"), "B");
    EXPECT_EQ(tree.read("y/c"), "C");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("y")), std::filesystem::directory_iterator()), 3);
}

// Linux removes a folder that is the current one (Windows refuses to): the list keeps showing
// it, and the tree, reread, selects another and reports the one that went.
TEST_F(Form1Test, RereadingFoldersAfterTheShownFolderVanishedReselectsAndReports)
{
    tree.folder("one/sub");
    form->dir->setDirectory(tree.path("one/sub/"));
    form->dirClick();
    std::filesystem::remove(tree.path("one/sub"));
    form->SpeedButton1->click();   // the error escapes the handler into the error box
    EXPECT_NE(form->dir->Directory(), tree.path("one/sub/"));
    EXPECT_EQ(form->FileListBox1->directory() + "/", tree.path("one/sub/"));
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].kind, "error");
    EXPECT_TRUE(dialogs::recorded()[0].text.contains(QString::fromStdString(tree.path("one/sub"))))
        << dialogs::recorded()[0].text.toStdString();
}
