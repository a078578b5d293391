// The hint bubbles on a real X server: under a window manager that composes nothing (openbox)
// the bubble is cut to its shape, and with a compositing manager (xcompmgr) it is translucent;
// either way nothing but the bubble is drawn over the main window. Run by ctest on a virtual X server.

#include "form1_fixture.h"

#include "platform/compositor.h"
#include "support/desktop.h"
#include "widgets/bubblehint.h"
#include "widgets/bubblewindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class BubbleOnScreen : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"openbox", "wmctrl"}); !missing.empty())
            GTEST_SKIP() << missing;
        // One window manager for all cases: a second one started at once after the first would
        // find its traces on the screen and could answer before it manages anything.
        if (!windowManager)
            windowManager = std::make_unique<desktop::WindowManager>();
        ASSERT_TRUE(windowManager->ready());
        Form1Test::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(300);
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    static QImage grab(const QRect& area)
    {
        QTest::qWait(300);   // the X server has drawn what was asked
        return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }

    // Shows the hint of the "Information" button and compares the screen around the bubble with
    // the screen without it: outside the bubble's shape (its body, trail and shadow, with a pixel
    // to spare for the edges), over the main window, nothing has changed and nothing is black.
    void expectOnlyTheBubbleDrawn(bool composed)
    {
        auto* button = form->findChild<QToolButton*>(QStringLiteral("SpeedButton5"));
        ASSERT_TRUE(button);
        const QPoint pointer = button->mapToGlobal(button->rect().center());
        form->DFHint1->showBubble(button->toolTip(), pointer);
        auto* bubble = static_cast<BubbleWindow*>(form->DFHint1->visibleBubble());
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->composed(), composed);
        const BubbleGeometry geometry = bubble->geometryOfBubble();
        const QRect area = geometry.window;
        const QImage with = grab(area);
        form->DFHint1->hideBubble();
        const QImage without = grab(area);

        QPainterPathStroker margin;
        margin.setWidth(4);
        const QPainterPath outline = bubbleOutline(geometry);
        QPainterPath shape = outline.united(margin.createStroke(outline));
        shape = shape.united(shape.translated(bubbleShadowDepth, bubbleShadowDepth));
        const QRect overForm = form->frameGeometry().intersected(area).translated(-area.topLeft());
        ASSERT_FALSE(overForm.isEmpty());
        int changed = 0, black = 0, checked = 0;
        for (int y = overForm.top(); y <= overForm.bottom(); ++y) {
            for (int x = overForm.left(); x <= overForm.right(); ++x) {
                if (shape.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                ++checked;
                const QRgb pixel = with.pixel(x, y);
                changed += pixel != without.pixel(x, y);
                black += qRed(pixel) < 48 && qGreen(pixel) < 48 && qBlue(pixel) < 48
                         && qGray(without.pixel(x, y)) > 96;
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(black, 0) << "black pixels outside the bubble";
        EXPECT_EQ(changed, 0) << "pixels changed outside the bubble";
        const QPoint inBody = geometry.body.center() + QPoint(0, geometry.body.height() / 2 - 4);
        EXPECT_EQ(with.pixelColor(inBody), QColor(Qt::yellow)) << "the bubble was drawn";
    }

    static inline std::unique_ptr<desktop::WindowManager> windowManager;
};

TEST_F(BubbleOnScreen, WithoutACompositorTheBubbleIsCutToItsShape)
{
    expectOnlyTheBubbleDrawn(false);
}

TEST_F(BubbleOnScreen, WithACompositorTheBubbleIsTranslucent)
{
    if (!desktop::have("xcompmgr"))
        GTEST_SKIP() << "needs xcompmgr";
    // xcompmgr takes the compositing selection once it draws.
    desktop::Helper compositor(QStringLiteral("xcompmgr"), {},
                               [this] { return compositingActive(form->windowHandle()); });
    ASSERT_TRUE(compositor.ready());
    expectOnlyTheBubbleDrawn(true);
}

}  // namespace
