/*
 * Checks RxSlider from its arithmetic up to its use by mouse, keyboard and screen reader. The pure
 * rules clamp a number and convert between it and the thumb's distance from the low end of the
 * track. The widget tests then send real events and compare both the value and the list of
 * announced changes, since a change must be announced once per real change and not otherwise. With
 * about 137 numbers to a pixel, much of the mouse testing guards against the number being rounded
 * to the thumb's place.
 */
#include "widgets/rxslider.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

TEST(RxSliderRules, ClampsUpperBoundFirstThenLower)
{
    struct Case { int value, min, max, stored; };
    // For the crossed bounds, 7 is first cut to the upper bound 5 and then raised to the lower
    // bound 10.
    const Case cases[] = {
        {5, 1, 32767, 5},       {0, 1, 32767, 1},          {-7, 1, 32767, 1},
        {32767, 1, 32767, 32767}, {40000, 1, 32767, 32767}, {INT_MIN, 1, 32767, 1},
        {INT_MAX, 1, 32767, 32767},
        {7, 10, 5, 10},  // bounds crossed: the lower bound, applied last, wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(rxslider::clampValue(c.value, c.min, c.max), c.stored) << c.value << " in " << c.min << ".." << c.max;
}

TEST(RxSliderRules, ThumbPlaceGivesExactEndsAndProportionInBetween)
{
    const int travel = 239;  // the designed height of 260 pixels
    EXPECT_EQ(rxslider::valueAt(0, travel, 1, 32767), 1);
    EXPECT_EQ(rxslider::valueAt(travel, travel, 1, 32767), 32767);
    EXPECT_EQ(rxslider::valueAt(-50, travel, 1, 32767), 1);
    EXPECT_EQ(rxslider::valueAt(travel + 50, travel, 1, 32767), 32767);
    // The 32766 steps between the bounds spread over 239 pixels make about 137.1 for each.
    const int perPixel = rxslider::valueAt(1, travel, 1, 32767) - rxslider::valueAt(0, travel, 1, 32767);
    EXPECT_NEAR(perPixel, 137, 1);
    // Each thumb place must survive the way to a number and back. If the two roundings disagreed,
    // the thumb would shift by a pixel after a drag.
    for (int d = 0; d <= travel; ++d) {
        const int v = rxslider::valueAt(d, travel, 1, 32767);
        ASSERT_EQ(rxslider::distanceOf(v, travel, 1, 32767), d) << "distance " << d;
    }
    // Degenerate geometry or bounds give a stored value, never a division by zero.
    EXPECT_EQ(rxslider::valueAt(3, 0, 1, 32767), 1);
    EXPECT_EQ(rxslider::valueAt(3, 10, 5, 5), 5);
    EXPECT_EQ(rxslider::distanceOf(5, 10, 5, 5), 0);
    // The span between these bounds does not fit into an int, so the calculation has to be done in
    // a wider type.
    EXPECT_EQ(rxslider::valueAt(10, 10, INT_MIN, INT_MAX), INT_MAX);
}

// A slider on screen at its designed size, recording every value its change announces.
struct ShownSlider
{
    ShownSlider()
    {
        slider.resize(41, 260);
        // The lambda keeps a pointer to this object, so a ShownSlider must not be copied or moved.
        QObject::connect(&slider, &RxSlider::changed, [this] { seen.push_back(slider.value()); });
        slider.show();
        // An ASSERT macro returns from the function and cannot be used in a constructor, hence
        // EXPECT here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    RxSlider slider;
    std::vector<int> seen;
};

TEST(RxSlider, StartsAtOneAndAnnouncesOnlyRealChanges)
{
    RxSlider slider;
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(slider.minValue(), 1);
    EXPECT_EQ(slider.maxValue(), 32767);
    EXPECT_EQ(slider.increment(), 1);

    std::vector<int> seen;
    QObject::connect(&slider, &RxSlider::changed, [&] { seen.push_back(slider.value()); });
    // Starting at 1, the first assignment changes nothing. 5 is announced once, 40000 is stored as
    // 32767, the next two clamp to the same number, and 0 goes back to 1, where -3 and 1 add
    // nothing.
    for (const int v : {1, 5, 5, 40000, 32767, 99999, 0, -3, 1})
        slider.setValue(v);
    EXPECT_EQ(seen, (std::vector<int>{5, 32767, 1}));
}

TEST(RxSlider, AssignmentInsideTheChangeIsRunBeforeTheOuterOneReturns)
{
    RxSlider slider;
    std::vector<QString> log;
    // The new number has to be stored before the signal goes out, because the handler reads it and
    // assigns again. The inner assignment ends the recursion, as 1 does not meet the condition.
    QObject::connect(&slider, &RxSlider::changed, [&] {
        log.push_back(QStringLiteral("changed %1").arg(slider.value()));
        if (slider.value() == 32767)
            slider.setValue(1);
    });
    slider.setValue(32767);
    log.push_back(QStringLiteral("returned %1").arg(slider.value()));
    EXPECT_EQ(log, (std::vector<QString>{"changed 32767", "changed 1", "returned 1"}));
}

TEST(RxSlider, BoundsReclampTheValue)
{
    RxSlider slider;
    slider.setValue(500);
    slider.setMaxValue(100);
    EXPECT_EQ(slider.value(), 100);
    // The lower bound now lies above the upper one of 100, and as in clampValue the lower one
    // wins.
    slider.setMinValue(200);
    EXPECT_EQ(slider.value(), 200);
}

TEST(RxSlider, KeysStepOnlyWithoutModifiersAndKeepTheFocus)
{
    struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; int before, after; };
    // The keypad flag only says where the key sits, so it does not count as a modifier. Page keys
    // and the sideways arrows do nothing, yet they are still consumed.
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 100, 101},
        {Qt::Key_Down, Qt::NoModifier, 100, 99},
        {Qt::Key_Up, Qt::KeypadModifier, 100, 101},
        {Qt::Key_Up, Qt::ShiftModifier, 100, 100},
        {Qt::Key_Down, Qt::ControlModifier, 100, 100},
        {Qt::Key_Up, Qt::AltModifier, 100, 100},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, 100, 100},
        {Qt::Key_Down, Qt::NoModifier, 1, 1},
        {Qt::Key_Up, Qt::NoModifier, 32767, 32767},
        {Qt::Key_Home, Qt::NoModifier, 100, 1},
        {Qt::Key_End, Qt::NoModifier, 100, 32767},
        {Qt::Key_PageUp, Qt::NoModifier, 100, 100},
        {Qt::Key_PageDown, Qt::NoModifier, 100, 100},
        {Qt::Key_Left, Qt::NoModifier, 100, 100},
        {Qt::Key_Right, Qt::NoModifier, 100, 100},
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The line edits above and below could take the focus, so a key that moved it on would be
    // noticed.
    auto* before = new QLineEdit(&window);
    auto* slider = new RxSlider(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(slider);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    for (const Case& c : cases) {
        slider->setValue(c.before);
        slider->setFocus();
        QTest::keyClick(slider, c.key, c.modifiers);
        EXPECT_EQ(slider->value(), c.after) << "key " << c.key << " modifiers " << c.modifiers;
        EXPECT_TRUE(slider->hasFocus()) << "key " << c.key << " modifiers " << c.modifiers;
        // Ignored, the key would travel on to the window; the slider keeps every one of these.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // This second press may step the value again, so it comes after the value check; the next
        // case sets its own start.
        QApplication::sendEvent(slider, &press);
        EXPECT_TRUE(press.isAccepted()) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST(RxSlider, TrackPressStepsOnceTowardsThePointerWithoutJumping)
{
    ShownSlider s;
    s.slider.setValue(16000);
    // The rectangle can be kept for all three clicks, since a step of 1 is far less than the thumb
    // needs to move visibly.
    const QRect thumb = s.slider.thumbRect();
    // Large numbers are at the top, so a press above the thumb steps up and one below it steps
    // down.
    QTest::mouseClick(&s.slider, Qt::LeftButton, {}, QPoint(thumb.center().x(), 8));
    EXPECT_EQ(s.slider.value(), 16001);
    QTest::mouseClick(&s.slider, Qt::LeftButton, {}, QPoint(thumb.center().x(), 255));
    EXPECT_EQ(s.slider.value(), 16000);
    // A press beside the thumb, level with it, neither steps nor drags.
    QTest::mouseClick(&s.slider, Qt::LeftButton, {}, QPoint(1, thumb.center().y()));
    EXPECT_EQ(s.slider.value(), 16000);
    EXPECT_EQ(s.seen, (std::vector<int>{16000, 16001, 16000}));
}

TEST(RxSlider, HeldTrackPressRepeatsEvery400msWhileOnThatSide)
{
    ShownSlider s;
    s.slider.setValue(100);
    const int x = s.slider.thumbRect().center().x();
    QElapsedTimer clock;
    clock.start();
    // The press itself steps at once to 101, and the repeats at 400 and 800 ms make 102 and 103.
    QTest::mousePress(&s.slider, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(s.slider.value(), 101);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.slider.value() == 103; }, 3000));
    // The clock started before the press, so two full intervals must have passed; one millisecond
    // is allowed for rounding.
    EXPECT_GE(clock.elapsed(), 799);  // two repeats, none early
    QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, QPoint(x, 10));
    // Longer than one interval, so a timer still running after the release would be caught.
    QTest::qWait(500);
    EXPECT_EQ(s.slider.value(), 103);

    // Moving the held pointer to the other side of the thumb stops the stepping.
    QTest::mousePress(&s.slider, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(s.slider.value(), 104);
    // At 104 the thumb sits near the bottom, and 255 is the first row of the bottom margin, so the
    // pointer is now below it.
    QTest::mouseMove(&s.slider, QPoint(x, 255));
    QTest::qWait(900);
    EXPECT_EQ(s.slider.value(), 104);
    QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, QPoint(x, 255));
}

TEST(RxSlider, DraggingTheThumbReachesTheEndsExactly)
{
    ShownSlider s;
    s.slider.setValue(20000);
    const auto dragThumbBy = [&](int dy) {
        // The thumb's place is read anew for each drag, because the previous one moved it.
        const QPoint grab = s.slider.thumbRect().center();
        QTest::mousePress(&s.slider, Qt::LeftButton, {}, grab);
        QTest::mouseMove(&s.slider, grab + QPoint(0, dy / 2));
        QTest::mouseMove(&s.slider, grab + QPoint(0, dy));
        QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, grab + QPoint(0, dy));
    };
    const int toTop = 5 - s.slider.thumbRect().top();  // the thumb's top at the top margin
    dragThumbBy(toTop);
    EXPECT_EQ(s.slider.value(), 32767);
    dragThumbBy(1);
    EXPECT_LT(s.slider.value(), 32767);
    // One pixel is worth about 137, so the number drops to around 32630, just within the limit of
    // 140.
    EXPECT_GT(s.slider.value(), 32767 - 140);
    // QRect::bottom() is the last row inside the rectangle, so the target is row 254 and one more
    // has to be taken off.
    const int toBottom = 260 - 5 - s.slider.thumbRect().bottom() - 1;
    dragThumbBy(toBottom);
    EXPECT_EQ(s.slider.value(), 1);
    dragThumbBy(-400);  // beyond the top end
    EXPECT_EQ(s.slider.value(), 32767);
    dragThumbBy(400);
    EXPECT_EQ(s.slider.value(), 1);
}

// The thumb's place is coarser than the numbers (about 137 a pixel): a press on it that never
// moves must not round the number to its place.
TEST(RxSlider, PressAndReleaseOnTheThumbWithoutMovingKeepsTheNumber)
{
    ShownSlider s;
    // These numbers fall between thumb places. For example 8 lies between 1 and about 138, the
    // numbers of the two lowest places, so reading it back from the thumb would lose it.
    for (const int value : {10000, 8, 2, 137, 20001, 32766}) {
        s.slider.setValue(value);
        // Setting the start value announces a change of its own, which must not count.
        s.seen.clear();
        const QRect thumb = s.slider.thumbRect();
        for (const QPoint at : {thumb.center(), thumb.topLeft(), thumb.bottomRight()}) {
            QTest::mouseClick(&s.slider, Qt::LeftButton, {}, at);
            // Sideways only, the thumb's height stays where it was grabbed.
            QTest::mousePress(&s.slider, Qt::LeftButton, {}, at);
            QTest::mouseMove(&s.slider, QPoint(thumb.left() + 1, at.y()));
            QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, QPoint(thumb.left() + 1, at.y()));
        }
        EXPECT_EQ(s.slider.value(), value);
        EXPECT_TRUE(s.seen.empty()) << value;

        // Dragged away and back to where it was grabbed, it shows the number it had.
        const QPoint grab = s.slider.thumbRect().center();
        QTest::mousePress(&s.slider, Qt::LeftButton, {}, grab);
        // Moves away from the nearer end. Upwards from 32766 or downwards from 2 the drag would
        // run into the end and prove little.
        QTest::mouseMove(&s.slider, grab + QPoint(0, value > 16000 ? 3 : -3));
        EXPECT_NE(s.slider.value(), value);
        QTest::mouseMove(&s.slider, grab);
        QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, grab);
        EXPECT_EQ(s.slider.value(), value);
    }
}

TEST(RxSlider, DragHeldBeyondTheTopAnnouncesTheTopOnce)
{
    ShownSlider s;
    // The recording handler was connected first and Qt calls handlers in that order, so it notes
    // 32767 before this one sets 1. The other way round it would read 1 both times.
    QObject::connect(&s.slider, &RxSlider::changed, [&] {
        if (s.slider.value() == 32767)
            s.slider.setValue(1);
    });
    const QPoint grab = s.slider.thumbRect().center();
    QTest::mousePress(&s.slider, Qt::LeftButton, {}, grab);
    // Every one of these points means the top. After the handler's reset the later moves must not
    // set the top again, or the list would grow with each of them.
    for (const int y : {-20, -30, -40})
        QTest::mouseMove(&s.slider, QPoint(grab.x(), y));
    QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, QPoint(grab.x(), -40));
    EXPECT_EQ(s.seen, (std::vector<int>{32767, 1}));
}

}  // namespace

// A screen reader reads the number and sets it as the arrow keys would.
TEST(RxSlider, ScreenReadersSeeASliderWhoseValueTheyReadAndSet)
{
    RxSlider slider;
    slider.setAccessibleName(QStringLiteral("Nummer"));
    int changes = 0;
    QObject::connect(&slider, &RxSlider::changed, [&changes] { ++changes; });
    // Qt owns the returned interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Nummer");
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 32767);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    EXPECT_EQ(value->currentValue().toInt(), 1);
    value->setCurrentValue(42);
    EXPECT_EQ(slider.value(), 42);
    // A value set this way is clamped as well, and it makes the second and last change.
    value->setCurrentValue(40000);
    EXPECT_EQ(slider.value(), 32767);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(accessible->text(QAccessible::Value), "32767");
}
