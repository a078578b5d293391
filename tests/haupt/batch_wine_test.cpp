// The rename batch of the real main window on Windows (run under Wine inside Xvfb), driven by
// the system's own input (SendInput): a folder click, marks with Ctrl, the rename button, and
// the question of the one collision answered "Ignorieren" with a click. The folder is prepared,
// and the result checked, on the Linux side of the disk (tests/windows/batch_wine_test.sh).

#include "form1_fixture.h"

#include "forms/dirtree.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <windows.h>

namespace {

// One left click at a point of the screen, with Ctrl held if asked, through the system's input.
void clickAt(QPoint global, bool ctrl = false)
{
    const double width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const double height = GetSystemMetrics(SM_CYSCREEN) - 1;
    std::vector<INPUT> inputs;
    const auto key = [&inputs](WORD vk, DWORD flags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
        inputs.push_back(in);
    };
    const auto mouse = [&](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = LONG(global.x() * 65535.0 / width);
        in.mi.dy = LONG(global.y() * 65535.0 / height);
        in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(in);
    };
    if (ctrl)
        key(VK_CONTROL, 0);
    mouse(MOUSEEVENTF_MOVE);
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    if (ctrl)
        key(VK_CONTROL, KEYEVENTF_KEYUP);
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

class BatchWineTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            GTEST_SKIP() << "needs the Windows platform (run by tests/windows/batch_wine_test.sh)";
        folder_ = qEnvironmentVariable("ZIMRO_BATCH_FOLDER").toStdString();
        if (folder_.empty())
            GTEST_SKIP() << "needs ZIMRO_BATCH_FOLDER, a folder prepared from outside";
        Form1Test::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void click(QWidget* widget, QPoint local, bool ctrl = false)
    {
        clickAt(widget->mapToGlobal(local), ctrl);
        QTest::qWait(300);
    }

    QPoint rowOf(const std::string& name) const
    {
        return form->FileListBox1->viewport()->mapTo(
            form->FileListBox1, QPoint(20, indexOf(name) * form->FileListBox1->itemHeight() + 6));
    }

    std::string folder_;
};

}  // namespace

TEST_F(BatchWineTest, RenamesTheMarkedFilesAndAsksAboutTheOneCollision)
{
    form->dir->setDirectory(folder_);
    const QRect selected = form->dir->visualRect(form->dir->currentIndex());
    click(form->dir, form->dir->viewport()->mapTo(form->dir, selected.center()));
    ASSERT_EQ(form->FileListBox1->count(), 4);
    form->Edit1->setText(QStringLiteral("Serie-"));

    click(form->FileListBox1, rowOf("a.jpg"));
    click(form->FileListBox1, rowOf("b.jpg"), true);
    click(form->FileListBox1, rowOf("c.jpg"), true);
    ASSERT_EQ(form->FileListBox1->selectedCount(), 3);
    ASSERT_EQ(form->Edit2->text(), ".jpg");

    // The real box: nothing answers it but a click on its button.
    dialogs::stopAnswering();
    QStringList asked;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        watcher.stop();
        asked << box->findChild<QLabel*>(QStringLiteral("text"))->text();
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Ignorieren"))
                clickAt(button->mapToGlobal(button->rect().center()));
    });
    watcher.start(200);
    click(form->SpeedButton7, QPoint(12, 12));
    QTest::qWait(500);

    EXPECT_EQ(asked, QStringList{QStringLiteral("Kann Datei b.jpg nicht umbenennen .Abbrechen ?")});
    EXPECT_EQ(entries(), (std::vector<std::string>{"b.jpg", "Serie-00001.jpg", "Serie-00002.jpg", "Serie-00003.jpg"}));
}

// The system's own platform: this test is about the real window.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
