// The windows the program opens over the main window (the help viewer, the info window, the
// start-number dialog, the message boxes) lie wholly on the screen, title bar included, as a
// window manager (openbox) frames them on a real X server, and where none runs. ctest runs it
// on a virtual 1280 x 800 screen, at 100 % and at 200 %.

#include "form1_fixture.h"

#include "forms/info.h"
#include "forms/placement.h"
#include "forms/zahl.h"
#include "platform/helpviewer.h"
#include "support/desktop.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The parameter: whether a window manager runs.
class WindowsOnScreenTest : public Form1Test, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        const std::string missing = GetParam() ? desktop::missingForXServer(true, {"wmctrl", "openbox"})
                                               : desktop::missingForXServer(true);
        if (!missing.empty())
            GTEST_SKIP() << missing;
        if (GetParam()) {
            openbox = std::make_unique<desktop::WindowManager>();
            ASSERT_TRUE(openbox->ready());
        }
        Form1Test::SetUp();
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }

    // The main window at a place of its frame, shown, framed and active.
    void showMainAt(QPoint place)
    {
        form->move(place);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        mainFrame = frameOf(form.get());
    }

    // A window's frame lies wholly on the screen, centred on the main window's as far as the
    // screen allows (within the few pixels by which its frame may differ from the main
    // window's, which it was taken to have before it was framed).
    void expectOnScreenOverMain(const QRect& frame) const
    {
        EXPECT_TRUE(area.contains(frame)) << text(frame) << " on " << text(area);
        const QPoint off = frame.center() - placement::frameOverParent(frame.size(), mainFrame, {area}).center();
        EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), 4)
            << text(frame) << " over " << text(mainFrame) << " on " << text(area);
    }

    // A window's frame once it is on the screen, as the window system reports it: framed and
    // put in place where a window manager runs.
    QRect frameOf(QWidget* window) const
    {
        const QWindow* shown = window->windowHandle();
        EXPECT_TRUE(shown && QTest::qWaitFor([&] { return shown->isExposed() && (!openbox || shown->frameMargins().top() > 0); }))
            << "it did not come framed: " << window->objectName().toStdString();
        QTest::qWait(200);
        return shown ? shown->frameGeometry() : QRect();
    }

    // The frame of the modal window that open() shows, taken while it is open; then it is closed.
    QRect frameOfModal(const std::function<void()>& open) const
    {
        QRect frame;
        QTimer::singleShot(0, [&] {
            QWidget* modal = nullptr;
            if (QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) && modal->isVisible(); })) {
                frame = frameOf(modal);
                modal->close();
            }
        });
        open();
        return frame;
    }

    static std::string text(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    }

    std::unique_ptr<desktop::WindowManager> openbox;
    QRect area;
    QRect mainFrame;
};

}  // namespace

// Centred on a main window near the top, the viewer's title bar would lie above the screen;
// near the right and the bottom edges, its side.
TEST_P(WindowsOnScreenTest, TheHelpViewerOpensWhollyOnTheScreen)
{
    for (const QPoint main : {QPoint(4, 45), QPoint(4, 0), QPoint(area.right() - 500, 45),
                              QPoint(area.right() - 675, area.bottom() - 306)}) {
        SCOPED_TRACE(text(QRect(main, QSize())));
        showMainAt(main);
        showHelpContents(form.get(), QStringLiteral(ZIMRO_HELP_FILE));
        auto* viewer = form->findChild<HelpViewer*>();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        expectOnScreenOverMain(frameOf(viewer));
        viewer->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->findChild<HelpViewer*>(); }));
    }
}

// Over a main window that hangs over the bottom left corner of the screen, each centred on it
// would lie partly off the screen.
TEST_P(WindowsOnScreenTest, TheDialogsAndMessageBoxesOpenWhollyOnTheScreen)
{
    showMainAt(QPoint(area.left() - 300, area.bottom() - 150));
    TForm2 info(form->Ton1, form.get());
    TForm3 number(form->MaskEdit1, form->RxSlider1, form.get());
    dialogs::stopAnswering();
    const struct
    {
        const char* what;
        std::function<QRect()> frame;  // opens the window and gives its frame
    } windows[] = {
        {"info window", [&] { return frameOfModal([&] { info.exec(); }); }},
        {"start-number dialog", [&] { return frameOfModal([&] { number.exec(); }); }},
        {"message box", [&] { return frameOfModal([] { dialogs::plainMessage(QStringLiteral("Fertig")); }); }},
        {"the help viewer's message", [&] {
             showHelpContents(form.get(), QString::fromStdString(tree.path("fehlt.HLP")));
             auto* box = form->findChild<QWidget*>(QStringLiteral("HelpViewerMessage"));
             if (!box || !QTest::qWaitForWindowExposed(box))
                 return QRect();
             const QRect frame = frameOf(box);
             box->close();
             return frame;
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        const QRect frame = w.frame();
        ASSERT_FALSE(frame.isNull()) << "it did not open";
        expectOnScreenOverMain(frame);
    }
    dialogs::answerAll(dialogs::Ok);
}

INSTANTIATE_TEST_SUITE_P(Desktop, WindowsOnScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithWindowManager" : "WithoutWindowManager";
                         });
