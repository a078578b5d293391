#include "widgets/bubblehint.h"
#include "widgets/bubblewindow.h"
#include "widgets/designedfont.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Gives the side as text, so that a failed comparison names it instead of printing a number.
const char* sideName(BubbleSide side)
{
    switch (side) {
    case BubbleSide::AboveRight: return "above-right";
    case BubbleSide::AboveLeft: return "above-left";
    case BubbleSide::BelowRight: return "below-right";
    case BubbleSide::BelowLeft: return "below-left";
    }
    return "?";
}

qreal distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A second screen to the right of the first, so that a placement that forgets the screen's
// origin shows.
const QRect screen(1920, 100, 800, 600);
const QSize body(120, 40);

}  // namespace

TEST(BubblePlacement, ChoosesTheSideWithRoomAndTrailsToThePointer)
{
    struct Case
    {
        const char* what;
        QPoint pointer;
        BubbleSide side;
    };
    // The screen covers x 1920 to 2719 and y 100 to 699. Above-right is the first choice; at x
    // 2700 only 19 pixels remain to the right for a body 120 wide, so it goes left, and at y 120
    // only 20 remain above for one 40 high, so it goes below.
    const Case cases[] = {
        {"room above-right", {2300, 400}, BubbleSide::AboveRight},
        {"close to the left edge", {1925, 400}, BubbleSide::AboveRight},
        {"at the right edge", {2700, 400}, BubbleSide::AboveLeft},
        {"at the top", {2300, 120}, BubbleSide::BelowRight},
        {"at the top-right corner", {2700, 105}, BubbleSide::BelowLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BubbleGeometry g = placeBubble(c.pointer, body, screen);
        EXPECT_STREQ(sideName(g.side), sideName(c.side));
        EXPECT_TRUE(screen.contains(g.window)) << g.window.x() << "," << g.window.y();
        EXPECT_EQ(g.body.size(), body);
        // g.pointer counts from the window's corner, so adding that corner must give back the
        // pointer on the screen.
        EXPECT_EQ(g.window.topLeft() + g.pointer, c.pointer);

        // The body also counts from the window's corner and is moved to screen coordinates before
        // it is compared with the pointer.
        const QRect onScreen = g.body.translated(g.window.topLeft());
        const bool right = c.side == BubbleSide::AboveRight || c.side == BubbleSide::BelowRight;
        const bool above = c.side == BubbleSide::AboveRight || c.side == BubbleSide::AboveLeft;
        EXPECT_TRUE(right ? onScreen.left() > c.pointer.x() : onScreen.right() < c.pointer.x());
        EXPECT_TRUE(above ? onScreen.bottom() < c.pointer.y() : onScreen.top() > c.pointer.y());
        // Room for the shadow below and to the right of the body.
        EXPECT_GE(g.window.width() - g.body.right() - 1, bubbleShadowDepth);
        // QRect's bottom() is the last row inside, hence the further 1: a body ending at row 39 in
        // a window 50 high leaves 50 - 39 - 1 = 10 rows.
        EXPECT_GE(g.window.height() - g.body.bottom() - 1, bubbleShadowDepth);

        // Three circles between pointer and body, growing towards the body.
        const auto trail = bubbleTrail(g);
        // The circles are ordered from the pointer outwards, so each one is compared with the one
        // before it.
        for (std::size_t i = 0; i < trail.size(); ++i) {
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(g.window.size())).contains(trail[i]));
            EXPECT_FALSE(QRectF(g.body).intersects(trail[i]));
            if (i > 0) {
                EXPECT_GT(trail[i].width(), trail[i - 1].width());
                EXPECT_GT(distance(trail[i].center(), g.pointer), distance(trail[i - 1].center(), g.pointer));
            }
        }
    }
}

TEST(BubblePlacement, StaysOnAScreenTooSmallForIt)
{
    // The body is 120 wide and the screen 100, so no side has room. The window must then start at
    // the screen's corner, and what does not fit is lost at the right or the bottom.
    const QRect tiny(0, 0, 100, 50);
    const BubbleGeometry g = placeBubble({50, 25}, body, tiny);
    EXPECT_EQ(g.window.topLeft(), tiny.topLeft());
}

// Laid out in the bubble's own font, whatever face the system gives it: lines are counted
// against the height the same layout gives a text of so many lines.
TEST(BubbleText, CarriageReturnsBreakLinesAndLongTextWraps)
{
    EXPECT_EQ(bubbleText("Zeile eins\rZeile zwei"), "Zeile eins\nZeile zwei");
    EXPECT_EQ(bubbleText("eins\r\nzwei\ndrei"), "eins\nzwei\ndrei");

    const BubbleWindow bubble;
    const QFontMetrics fm(bubble.font());
    const auto size = [&](const char* text) { return bubbleTextSize(bubbleText(QString::fromUtf8(text)), fm, bubbleTextWidth); };
    const auto lines = [&](QSize block) {
        QString text = QStringLiteral("x");
        for (int n = 1; n <= 20; ++n, text += QStringLiteral("\nx"))
            if (bubbleTextSize(text, fm, bubbleTextWidth).height() == block.height())
                return n;
        return 0;
    };

    EXPECT_EQ(lines(size("Ende")), 1);
    // Each line whole, broken where the carriage return is and nowhere else.
    const QSize broken = size("Zeile eins\rZeile zwei");
    EXPECT_EQ(lines(broken), 2);
    EXPECT_EQ(broken.width(), std::max(size("Zeile eins").width(), size("Zeile zwei").width()));
    EXPECT_EQ(lines(size("eins\r\nzwei")), 2);

    // Wrapped within the width, onto as many lines as its length needs at least.
    const char* const sentence =
        "Nur bestimmte Dateien auswählen und alle Dateien markieren, so dass sie gleich umbenannt werden können";
    const QSize wrapped = size(sentence);
    EXPECT_LE(wrapped.width(), bubbleTextWidth);
    const int advance = fm.horizontalAdvance(QString::fromUtf8(sentence));
    EXPECT_GE(lines(wrapped), (advance + bubbleTextWidth - 1) / bubbleTextWidth);
    EXPECT_LT(lines(wrapped), QString::fromUtf8(sentence).count(QLatin1Char(' ')) + 1);

    // A word longer than the width stays whole on its line and widens the block.
    const QSize word = size("Einwortohnejedeleerstelledasnichtumbrochenwerdenkannundbreiteristalsderplatz");
    EXPECT_EQ(lines(word), 1);
    EXPECT_GT(word.width(), bubbleTextWidth);

    const QSize body = bubbleBodySize(wrapped);
    EXPECT_GT(body.width(), wrapped.width());
    EXPECT_GT(body.height(), wrapped.height());
}

// The hints are set in the windows' own font, the only place the bubble's font is named.
TEST(BubbleText, SetInTheDesignedFont)
{
    const BubbleWindow bubble;
    EXPECT_EQ(bubble.font(), designedFont());
    EXPECT_EQ(bubble.font().pixelSize(), designedFontPixels);
}

// A real window with hints, the pointer moved over it the way the platform moves it.
class BubbleHintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(200, 200, 300, 200);
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton("Knopf", &window);
        button->setToolTip("Verzeichnisse\rneu einlesen");
        // The frame has a hint and the label inside it has none, while neither plain nor the
        // window around it has one: this gives the cases for an inherited hint and for no hint at
        // all.
        frame = new QWidget(&window);
        frame->setToolTip("Hinweis des Rahmens");
        auto* inner = new QVBoxLayout(frame);
        label = new QLabel("Beschriftung", frame);
        inner->addWidget(label);
        plain = new QLabel("Ohne Hinweis", &window);
        layout->addWidget(button);
        layout->addWidget(frame);
        layout->addWidget(plain);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The pointer is parked on a control without a hint before the hints become active, so
        // that restOver() makes a real move and starts its own pause.
        QTest::mouseMove(plain, QPoint(2, 2));
        hint.setActive(true);
    }

    // Rests the pointer over widget and waits (bounded) for the bubble.
    bool restOver(QWidget* widget, QPoint at = {})
    {
        // A null point stands for the widget's centre, so the corner (0, 0) itself cannot be asked
        // for.
        QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
        // The limit must stay above the 800 ms pause, or a bubble that is due would be missed and
        // the cases expecting none would prove nothing.
        return QTest::qWaitFor([&] { return hint.visibleBubble() != nullptr; }, 1500);
    }

    QWidget window;
    QPushButton* button = nullptr;
    QWidget* frame = nullptr;
    QLabel* label = nullptr;
    QLabel* plain = nullptr;
    // Declared last and so destroyed first, before the window that its bubble may belong to. The
    // controls are children of that window and go with it.
    BubbleHint hint{nullptr};
};

TEST_F(BubbleHintTest, ShowsTheHintAfterThePauseInsteadOfTheTooltip)
{
    // The waits in these cases are chosen for these two values; when a default changes, they must
    // change too.
    EXPECT_EQ(hint.hintPause(), 800);
    EXPECT_EQ(hint.hideAfter(), 2500);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(restOver(button));
    // Leaves 50 ms below the pause for an inexact timer.
    EXPECT_GE(clock.elapsed(), 750);
    EXPECT_FALSE(QToolTip::isVisible());

    QWidget* bubble = hint.visibleBubble();
    const QPoint pointer = button->mapToGlobal(button->rect().center());
    EXPECT_GT(bubble->x(), pointer.x() - 1);
    // The window's lower edge may pass the pointer, but by less than the shadow's depth.
    EXPECT_LT(bubble->y() + bubble->height() - bubbleShadowDepth, pointer.y());
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(bubble->windowFlags().testFlag(Qt::ToolTip));
    // A popup of the control's window, which a compositor places relative to that window.
    ASSERT_NE(bubble->windowHandle(), nullptr);
    EXPECT_EQ(bubble->windowHandle()->transientParent(), window.windowHandle());
    // Painting it offscreen must hold up too.
    EXPECT_FALSE(bubble->grab().isNull());
}

TEST_F(BubbleHintTest, AControlWithoutItsOwnHintShowsItsParentsAndNoneShowsNothing)
{
    ASSERT_TRUE(restOver(label));
    // A bubble still standing could end the next wait at once and pass for one shown by plain.
    hint.hideBubble();
    EXPECT_FALSE(restOver(plain, {5, 5}));
}

TEST_F(BubbleHintTest, GoesOnMoveKeyOrButtonPress)
{
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"pointer moves", [&] { QTest::mouseMove(button, button->rect().center() + QPoint(3, 0)); }},
        {"key press", [&] { QTest::keyClick(button, Qt::Key_Shift); }},
        {"button press", [&] { QTest::mouseClick(button, Qt::RightButton); }},
    };
    int step = 0;
    for (const auto& [what, act] : actions) {
        SCOPED_TRACE(what);
        // Each round rests at another point, 4, 8 and then 12 pixels left of the centre, because a
        // pointer that does not move brings no new bubble.
        ASSERT_TRUE(restOver(button, button->rect().center() - QPoint(++step * 4, 0)));
        act();
        // Lets events still in the queue arrive before the bubble is looked for.
        QCoreApplication::processEvents();
        EXPECT_EQ(hint.visibleBubble(), nullptr);
    }
}

TEST_F(BubbleHintTest, GoesByItselfAfterTheShowTime)
{
    ASSERT_TRUE(restOver(button));
    // At 2000 ms the bubble is still 500 ms short of its show time; the next wait runs to about
    // 3500 ms, well past it.
    QTest::qWait(2000);
    EXPECT_NE(hint.visibleBubble(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint.visibleBubble() == nullptr; }, 1500));
    // Resting on, the pointer brings no new bubble until it moves.
    QTest::qWait(1000);
    // The second just waited is longer than the 800 ms pause, so a pause started anew would have
    // shown a bubble by now.
    EXPECT_EQ(hint.visibleBubble(), nullptr);
}

TEST_F(BubbleHintTest, InactiveShowsNoBubble)
{
    hint.setActive(false);
    // Waits the full 1500 ms, almost twice the pause.
    EXPECT_FALSE(restOver(button));
}

// Shown through the API for one window and then another, the bubble follows the control's
// window; the windows may go before the bubble does.
TEST_F(BubbleHintTest, TheBubbleBelongsToTheWindowOfTheControlItExplains)
{
    {
        QWidget other;
        auto* field = new QLabel("Feld", &other);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        // A direct call skips the pause: the bubble is expected at once, without a wait.
        hint.showBubble(QStringLiteral("Anderes"), field->mapToGlobal(QPoint(2, 2)), field);
        ASSERT_NE(hint.visibleBubble(), nullptr);
        EXPECT_EQ(hint.visibleBubble()->windowHandle()->transientParent(), other.windowHandle());
    }
    // The other window is gone while the bubble is still up, so the bubble must not be owned by it
    // and must have dropped it as its transient parent.
    EXPECT_EQ(hint.visibleBubble()->windowHandle()->transientParent(), nullptr);
    hint.showBubble(QStringLiteral("Knopf"), button->mapToGlobal(QPoint(2, 2)), button);
    EXPECT_EQ(hint.visibleBubble()->windowHandle()->transientParent(), window.windowHandle());
    // Without a control the parent left by the call before must be cleared, not kept.
    hint.showBubble(QStringLiteral("Niemandes"), QPoint(10, 10));
    EXPECT_EQ(hint.visibleBubble()->windowHandle()->transientParent(), nullptr);
}

TEST_F(BubbleHintTest, BubbleIsYellowWithABlackOutlineAndItsShadow)
{
    hint.showBubble(QStringLiteral("Hinweis"), window.mapToGlobal(QPoint(20, 150)));
    // visibleBubble() gives a plain widget; the cast is needed to reach the geometry the bubble
    // was drawn with.
    auto* bubble = qobject_cast<BubbleWindow*>(hint.visibleBubble());
    ASSERT_NE(bubble, nullptr);
    const QImage image = bubble->grab().toImage();
    // The body counts from the window's corner, as the grabbed image does, so its coordinates
    // serve as pixel positions as long as the device pixel ratio is 1.
    const QRect body = bubble->geometryOfBubble().body;
    const int y = body.center().y();
    // Four pixels in must lie past the outline and before the text, where only the fill shows.
    EXPECT_EQ(image.pixelColor(body.left() + 4, y), QColor(Qt::yellow));
    const QColor outline = image.pixelColor(body.left(), y);  // antialiased: nearly black
    EXPECT_LT(outline.red(), 64);
    EXPECT_GT(outline.alpha(), 128);
    // Beyond the body's right edge lies only its shadow, grey and half transparent.
    const QColor shadow = image.pixelColor(body.right() + bubbleShadowDepth / 2, y);
    EXPECT_GT(shadow.alpha(), 0);
    EXPECT_EQ(shadow.red(), shadow.blue());
}
