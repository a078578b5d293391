// The folder tree as assistive technology sees it in the real window: found over the
// accessibility bus (AT-SPI) by name, its entries opened and pressed by a client of one thread,
// as a screen reader acts on them. ctest runs it on a virtual X server with a session bus of its
// own and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

#include "atspi_fixture.h"

#include "forms/dirtree.h"

#include <QApplication>
#include <QFileInfo>

#include <filesystem>

namespace {

class TreeOverAtspiTest : public AtspiTest
{
protected:
    void SetUp() override
    {
        AtspiTest::SetUp();
        if (IsSkipped())
            return;
        tree.file("fotos/a.jpg");
        tree.file("fotos/b.jpg");
        tree.file("fotos/2024/c.jpg");
        tree.folder("weg");
        tree.file("notiz.txt");
        showFolder();
        form->dir->setDirectory(tree.root());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->dir->setFocus();
    }

    // The label of the tree's entry for the temporary folder.
    QString rootLabel() const { return QFileInfo(QString::fromStdString(tree.root()).chopped(1)).fileName(); }

    // atspi_tree.py's output lines for the steps.
    static QStringList atspi(const QStringList& steps)
    {
        return client("atspi_tree.py", steps).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The row the script printed for the entry named name, or -1, and the entry's states there.
    static int rowOf(const QStringList& rows, const QString& name)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].section(QLatin1Char('\t'), 0, 0) == name)
                return i;
        return -1;
    }
    static QString statesOf(const QStringList& rows, const QString& name)
    {
        const int row = rowOf(rows, name);
        return row < 0 ? QStringLiteral("?") : rows[row].section(QLatin1Char('\t'), 1);
    }

    std::string shownFolder(std::string_view relative) const
    {
        std::string path = tree.path(relative);
        path.pop_back();
        return path;
    }
};

}  // namespace

// Opening reads the subfolders of the folder opened; a press lists the folder with the click's
// cue. An entry says it is focused only while the tree has the focus.
TEST_F(TreeOverAtspiTest, AScreenReaderOpensFoldersAndPressesOneToListIt)
{
    const QStringList rows = atspi({"toggle", rootLabel(), "toggle", "fotos", "press", "fotos", "rows"});
    EXPECT_EQ(statesOf(rows, rootLabel()), "ex");
    EXPECT_EQ(statesOf(rows, "fotos"), "exsf");
    EXPECT_EQ(statesOf(rows, "2024"), "");
    EXPECT_EQ(statesOf(rows, "weg"), "");
    EXPECT_EQ(rowOf(rows, "2024"), rowOf(rows, "fotos") + 1);
    EXPECT_EQ(form->dir->Directory(), tree.path("fotos/"));
    EXPECT_EQ(form->FileListBox1->directory(), shownFolder("fotos/"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(cues, QStringList{"Wave_3"});

    form->FileListBox1->setFocus();
    EXPECT_EQ(statesOf(atspi({"rows"}), "fotos"), "exs");

    cues.clear();
    const QStringList closed = atspi({"toggle", "fotos", "rows"});
    EXPECT_EQ(statesOf(closed, "fotos"), "es");
    EXPECT_EQ(statesOf(closed, "2024"), "?");
    EXPECT_EQ(form->FileListBox1->directory(), shownFolder("fotos/"));
    EXPECT_TRUE(cues.isEmpty());
}

// A folder gone since the tree showed it: the press opens the error box, which the same client,
// which had its answer at once, reads and closes. The list stays as it was, without the cue.
TEST_F(TreeOverAtspiTest, TheBoxAPressOpensIsAnsweredByTheSameClient)
{
    atspi({"toggle", rootLabel()});
    std::filesystem::remove(tree.path("weg"));
    dialogs::stopAnswering();  // the real box
    const QStringList box = atspi({"press", "weg", "answer"});
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.join(' ').contains(QString::fromStdString(tree.path("weg"))
                                      + QStringLiteral(" kann nicht geöffnet werden")))
        << box.join(' ').toStdString();
    EXPECT_EQ(form->dir->Directory(), tree.path("weg/"));
    EXPECT_EQ(form->FileListBox1->directory(), shownFolder(""));
    EXPECT_TRUE(cues.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
