// The main window, a hint bubble and both dialogs as clients of a real Wayland compositor
// (weston, started by wayland_test.sh), shown through the program's own handlers since no
// pointer can be moved from outside. Screenshots go to ZIMRO_SCREENSHOTS.

#include "form1_fixture.h"

#include "forms/info.h"
#include "forms/zahl.h"
#include "widgets/bubblehint.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

// The pixels of two screenshots that differ, outside the panel at the top (its clock ticks).
QRect changed(const QImage& before, const QImage& after)
{
    QRect box;
    for (int y = 40; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

int pixelsOf(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

class WaylandTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            GTEST_SKIP() << "needs a Wayland compositor (run by ctest through wayland_test.sh)";
        folder = qEnvironmentVariable("ZIMRO_SCREENSHOTS");
        ASSERT_FALSE(folder.isEmpty());
        Form1Test::SetUp();
        background = screenshot("background");
        form2 = std::make_unique<TForm2>(form->Ton1, form.get());
        form3 = std::make_unique<TForm3>(form->MaskEdit1, form->RxSlider1, form.get());
        form->setDialogs(form2.get(), form3.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 20000));
        QTest::qWait(500);
    }

    void TearDown() override
    {
        if (form)
            form->setDialogs(nullptr, nullptr);
        form3.reset();
        form2.reset();
        Form1Test::TearDown();
    }

    // The whole output as the compositor shows it, kept as <name>.png.
    QImage screenshot(const QString& name)
    {
        QTest::qWait(300);  // the last frame on screen
        QDir dir(folder);
        for (const QString& old : dir.entryList({"wayland-screenshot-*.png"}))
            dir.remove(old);
        QProcess shooter;
        shooter.setWorkingDirectory(folder);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        EXPECT_TRUE(shooter.waitForStarted());
        while (shooter.state() != QProcess::NotRunning)
            QTest::qWait(20);
        const QStringList shots = dir.entryList({"wayland-screenshot-*.png"});
        EXPECT_EQ(shots.size(), 1) << shooter.readAllStandardError().toStdString();
        if (shots.size() != 1)
            return {};
        dir.remove(name + ".png");
        dir.rename(shots.front(), name + ".png");
        return QImage(dir.filePath(name + ".png")).convertToFormat(QImage::Format_RGB32);
    }

    // A screenshot that shows what ready() looks for; the compositor may take a few frames
    // to show a new window on a busy machine.
    QImage screenshotShowing(const QString& name, const std::function<bool(const QImage&)>& ready)
    {
        QImage shot;
        for (int attempt = 0; attempt < 20; ++attempt) {
            shot = screenshot(name);
            if (shot.isNull() || ready(shot))
                break;
            QTest::qWait(250);
        }
        return shot;
    }

    // Runs a handler that shows a modal dialog, and check while it is open.
    void whileOpen(const std::function<void()>& handler, QDialog* dialog, const std::function<void()>& check)
    {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 20000));
            check();
            dialog->done(QDialog::Accepted);
        });
        handler();
    }

    QString folder;
    QImage background;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

// The bubble is a popup of the main window, so the compositor puts it where it belongs: its
// trail ends at the pointer's place over the button, above and to the right of it.
TEST_F(WaylandTest, TheBubbleStandsBesideItsControl)
{
    const QImage main = screenshotShowing("main", [&](const QImage& shot) {
        return changed(background, shot).width() >= form->frameGeometry().width() - 10;
    });
    const QRect window = changed(background, main);
    ASSERT_FALSE(window.isEmpty()) << "the main window is not on the screen";

    QToolButton* button = form->SpeedButton8;
    const QPoint pointer = button->mapToGlobal(QPoint(12, 12));
    form->DFHint1->showBubble(button->toolTip(), pointer, button);
    QWidget* bubble = form->DFHint1->visibleBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bubble, 20000));
    EXPECT_EQ(bubble->windowHandle()->transientParent(), form->windowHandle());

    const QImage shown = screenshotShowing("bubble", [](const QImage& shot) { return pixelsOf(shot, Qt::yellow) > 1000; });
    EXPECT_GT(pixelsOf(shown, Qt::yellow), 1000) << "no yellow bubble on the screen";
    const QRect drawn = changed(main, shown);
    // Where the pointer is on the screen: the main window's place there plus its place in it.
    const QPoint onScreen = window.topLeft() + (pointer - form->frameGeometry().topLeft());
    const QRect nearPointer(onScreen - QPoint(12, 12), QSize(24, 24));
    EXPECT_TRUE(drawn.intersects(nearPointer)) << "bubble drawn at " << drawn.x() << "," << drawn.y() << " "
                                               << drawn.width() << "x" << drawn.height() << ", pointer at "
                                               << onScreen.x() << "," << onScreen.y();
    EXPECT_LT(drawn.top(), onScreen.y()) << "above the pointer";
    EXPECT_GT(drawn.right(), onScreen.x()) << "to its right";
    form->DFHint1->hideBubble();
}

// Both dialogs are transient children of the main window: the compositor keeps them with it.
TEST_F(WaylandTest, TheDialogsBelongToTheMainWindow)
{
    whileOpen([&] { form->SpeedButton8Click(); }, form3.get(), [&] {
        EXPECT_EQ(form3->windowHandle()->transientParent(), form->windowHandle());
        screenshot("zahl");
    });
    whileOpen([&] { form->SpeedButton5Click(); }, form2.get(), [&] {
        EXPECT_EQ(form2->windowHandle()->transientParent(), form->windowHandle());
        const QImage info =
            screenshotShowing("info", [](const QImage& shot) { return pixelsOf(shot, QColor(0, 255, 0)) > 200; });
        EXPECT_GT(pixelsOf(info, QColor(0, 255, 0)), 200) << "the info window's LCD is not on the screen";
    });
}

}  // namespace
