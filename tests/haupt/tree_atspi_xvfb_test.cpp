// The folder tree as assistive technology sees it in the real window: found over the
// accessibility bus (AT-SPI) by name, its entries opened and pressed by a client of one thread,
// as a screen reader acts on them. ctest runs it on a virtual X server with a session bus of its
// own and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

#include "form1_fixture.h"

#include "forms/dirtree.h"
#include "support/desktop.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

class TreeOverAtspiTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {}); !missing.empty())
            GTEST_SKIP() << missing;
        // Qt's bridge comes up once it has reached the accessibility bus.
        QDeadlineTimer bridge(10000);
        while (!QAccessible::isActive() && !bridge.hasExpired())
            QTest::qWait(50);
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QAccessible::isActive())
            GTEST_SKIP() << "needs a session bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";
        Form1Test::SetUp();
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

    // Runs the script's steps while our event loop goes on (it answers the accessibility bus's
    // questions and runs what the actions started); returns its output's lines.
    QStringList atspi(const QStringList& steps)
    {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(ATSPI_TREE_SCRIPT), QString::number(QCoreApplication::applicationPid())}
                          + steps);
        EXPECT_TRUE(process.waitForStarted());
        loop.exec();
        QCoreApplication::processEvents();
        if (process.exitCode() == 77)
            throw std::runtime_error("skip");
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    try {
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
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "needs python3-gi and gir1.2-atspi-2.0";
    }
}

// A folder gone since the tree showed it: the press opens the error box, which the same client,
// which had its answer at once, reads and closes. The list stays as it was, without the cue.
TEST_F(TreeOverAtspiTest, TheBoxAPressOpensIsAnsweredByTheSameClient)
{
    try {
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
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "needs python3-gi and gir1.2-atspi-2.0";
    }
}
