// The road of one rename and one delete in a real window on a real X server, driven by real
// mouse events (xdotool), run by ctest on a virtual X server.

#include "form1_fixture.h"

#include "support/desktop.h"

#include "forms/dirtree.h"
#include "widgets/droppicture.h"

#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

class RoadTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"xdotool"}); !missing.empty())
            GTEST_SKIP() << missing;
        Form1Test::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void xdotool(const QStringList& arguments)
    {
        ASSERT_EQ(desktop::runServing(QStringLiteral("xdotool"), arguments, 200), "");
    }

    static QStringList at(QWidget* widget, QPoint local)
    {
        const QPoint p = widget->mapToGlobal(local);
        return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    }

    void click(QWidget* widget, QPoint local)
    {
        xdotool(at(widget, local) + QStringList{"sleep", "0.1", "click", "1"});
    }

    // Presses on a point, moves in small steps to the target's middle and releases there.
    void drag(QWidget* from, QPoint local, QWidget* to)
    {
        QStringList steps = at(from, local) + QStringList{"sleep", "0.1", "mousedown", "1", "sleep", "0.1"};
        steps += at(from, local + QPoint(8, 8)) + QStringList{"sleep", "0.1"};
        steps += at(from, local + QPoint(16, 16)) + QStringList{"sleep", "0.1"};
        steps += at(to, QPoint(40, 40)) + QStringList{"sleep", "0.2"};
        steps += at(to, QPoint(50, 50)) + QStringList{"sleep", "0.2", "mouseup", "1"};
        xdotool(steps);
    }

    QPoint rowOf(const std::string& name) const
    {
        const int i = indexOf(name);
        return form->FileListBox1->viewport()->mapTo(form->FileListBox1,
                                                     QPoint(20, i * form->FileListBox1->itemHeight() + 6));
    }

    QPoint treeRow(const QString& text) const
    {
        QAbstractItemModel* model = form->dir->model();
        const auto hits = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                       Qt::MatchExactly | Qt::MatchRecursive);
        if (hits.isEmpty())
            return {};
        form->dir->scrollTo(hits.first());
        // On the label's start: a wide column reaches beyond the tree's view.
        const QRect r = form->dir->visualRect(hits.first());
        return form->dir->viewport()->mapTo(form->dir, QPoint(r.left() + 24, r.center().y()));
    }
};

}  // namespace

TEST_F(RoadTest, RenameThenDeleteWithRealMouseEvents)
{
    tree.file("fotos/b.jpg", "B");
    tree.file("fotos/a.jpg", "A");
    tree.file("fotos/notes.txt", "N");
    // Open the tree at the test's folder; the folder click below is a real one.
    form->dir->setDirectory(tree.root());
    form->dir->expand(form->dir->currentIndex());
    QTest::qWait(100);
    const QPoint fotos = treeRow(QStringLiteral("fotos"));
    ASSERT_FALSE(fotos.isNull());
    click(form->dir, fotos);
    ASSERT_EQ(form->FileListBox1->directory() + "/", tree.path("fotos/"));

    click(form->FileListBox1, rowOf("a.jpg"));
    ASSERT_EQ(form->Edit2->text(), ".jpg");
    click(form->SpeedButton2, QPoint(12, 12));
    ASSERT_EQ(form->FileListBox1->count(), 2);
    ASSERT_EQ(form->FileListBox1->selectedCount(), 2);

    const QString prefix = form->Edit1->text();
    drag(form->FileListBox1, rowOf("a.jpg"), form->Image1);
    const std::string first = (prefix + "00001.jpg").toStdString();
    const std::string second = (prefix + "00002.jpg").toStdString();
    EXPECT_EQ(tree.read("fotos/" + first), "A");
    EXPECT_EQ(tree.read("fotos/" + second), "B");
    EXPECT_TRUE(tree.exists("fotos/notes.txt"));

    click(form->FileListBox1, rowOf(first));
    ASSERT_EQ(form->FileListBox1->selectedCount(), 1);
    drag(form->FileListBox1, rowOf(first), form->Image2);
    EXPECT_FALSE(tree.exists("fotos/" + first));
    EXPECT_TRUE(tree.exists("fotos/" + second));

    // The delete picture is a drag source too: carried onto the rename picture, it renames.
    form->Dateifilterein1->trigger();   // the filter off again: all files
    click(form->FileListBox1, rowOf("notes.txt"));
    ASSERT_EQ(form->Edit2->text(), ".txt");
    drag(form->Image2, QPoint(50, 50), form->Image1);
    EXPECT_EQ(tree.read("fotos/" + (prefix + "00003.txt").toStdString()), "N");
    EXPECT_TRUE(tree.exists("fotos/" + second));
}
