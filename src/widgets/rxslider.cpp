/*
 * Keeps a bounded number and lets keys, track presses and thumb drags change it. Two mapping
 * functions convert between a value and the thumb's height in pixels: painting and hit tests use
 * distanceOf, dragging uses valueAt. A left press beyond the thumb steps once and starts the
 * repeat timer, a left press on it begins a drag, and the release ends either. The last pointer
 * position is shared between the mouse handlers and the timer, which steps only while the pointer
 * is still beyond the thumb.
 */
#include "widgets/rxslider.h"

#include "widgets/rxslideraccessible.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QtGlobal>

namespace {

// The designed geometry: 41 × 260 pixels leave 239 pixels of travel, about 137 numbers each.
constexpr int kMargin = 5;
constexpr int kThumbWidth = 21;
constexpr int kThumbHeight = 11;
constexpr int kTickCount = 11;
constexpr int kRepeatMs = 400;

}  // namespace

namespace rxslider {

int clampValue(int value, int minValue, int maxValue)
{
    // The lower bound is applied last, so it wins when the bounds are crossed: 5 with minimum 10
    // and maximum 3 becomes 3 here and then 10.
    if (value > maxValue)
        value = maxValue;
    if (value < minValue)
        value = minValue;
    return value;
}

int valueAt(int distance, int travel, int minValue, int maxValue)
{
    if (travel <= 0 || maxValue <= minValue)
        return clampValue(minValue, minValue, maxValue);
    const qint64 d = qBound(0, distance, travel);
    // Taken in 64 bits because with bounds far apart the subtraction, or the product below, would
    // overflow an int.
    const qint64 range = qint64(maxValue) - minValue;
    // Half the travel is added so that the division rounds to the nearest value. With 239 pixels
    // for 1 to 32767, distance 1 gives (32766 + 119) / 239 = 137, so the value is 138.
    return int(minValue + (range * d + travel / 2) / travel);
}

int distanceOf(int value, int travel, int minValue, int maxValue)
{
    // An empty range has a single place, the lowest; leaving here also keeps the division below
    // from dividing by zero.
    if (travel <= 0 || maxValue <= minValue)
        return 0;
    const qint64 offset = qint64(clampValue(value, minValue, maxValue)) - minValue;
    const qint64 range = qint64(maxValue) - minValue;
    // Rounds to the nearest pixel, so many values share one. With 239 pixels for 1 to 32767, the
    // values 1 to 69 stand at 0, and 70 is the first at 1: (69 * 239 + 16383) / 32766 = 1.
    return int((offset * travel + range / 2) / range);
}

}  // namespace rxslider

RxSlider::RxSlider(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    repeat_.setInterval(kRepeatMs);
    repeat_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire a little early
    connect(&repeat_, &QTimer::timeout, this, &RxSlider::stepTowardsPointer);
    rxslider::installAccessible();
}

void RxSlider::setValue(int value)
{
    const int stored = rxslider::clampValue(value, minValue_, maxValue_);
    if (stored == value_)
        return;
    // Stored before anyone is told, so a slot that asks for value() gets the new number, and one
    // that assigns the same number again ends at the check above.
    value_ = stored;
    update();
    rxslider::announceValue(this);
    Q_EMIT changed();
}

void RxSlider::setMinValue(int minValue)
{
    minValue_ = minValue;
    setValue(value_);
    // The thumb's height depends on the bounds too, so a repaint is needed even when the value
    // stayed the same and setValue returned early.
    update();
}

void RxSlider::setMaxValue(int maxValue)
{
    maxValue_ = maxValue;
    setValue(value_);
    update();
}

void RxSlider::setIncrement(int increment)
{
    increment_ = increment;
}

QSize RxSlider::sizeHint() const
{
    return {41, 260};
}

QSize RxSlider::minimumSizeHint() const
{
    // Leaves one pixel of travel, 22 - 10 - 11 = 1, so that the two ends of the range still differ
    // on screen.
    return {41, 2 * kMargin + kThumbHeight + 1};
}

int RxSlider::travel() const
{
    return qMax(0, height() - 2 * kMargin - kThumbHeight);
}

int RxSlider::thumbTopFor(int value) const
{
    // Widget heights grow downwards while distances count up from the bottom. At a height of 260
    // the minimum puts the thumb's top at 5 + 239 = 244, the maximum at 5.
    return kMargin + travel() - rxslider::distanceOf(value, travel(), minValue_, maxValue_);
}

QRect RxSlider::thumbRect() const
{
    return {(width() - kThumbWidth) / 2, thumbTopFor(value_), kThumbWidth, kThumbHeight};
}

void RxSlider::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is not among these, so the keypad's arrows step as well.
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_Up:
        if (plain)
            setValue(value_ + increment_);
        break;
    case Qt::Key_Down:
        if (plain)
            setValue(value_ - increment_);
        break;
    case Qt::Key_Home:
        setValue(minValue_);
        break;
    case Qt::Key_End:
        setValue(maxValue_);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;  // kept from the focus chain and the parents, but without effect
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RxSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pointer_ = event->position().toPoint();
    const QRect thumb = thumbRect();
    // Only the height decides about a step, so a press beside the track steps too. A press level
    // with the thumb but left or right of it matches neither branch and does nothing.
    if (pointer_.y() < thumb.top() || pointer_.y() > thumb.bottom()) {
        stepDirection_ = pointer_.y() < thumb.top() ? 1 : -1;
        setValue(value_ + stepDirection_ * increment_);
        repeat_.start();
    } else if (thumb.contains(pointer_)) {
        dragging_ = true;
        grabOffset_ = pointer_.y() - thumb.top();
        grabY_ = pointer_.y();
        grabValue_ = value_;
        lastDragValue_ = value_;
        update();
    }
}

void RxSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Recorded without a drag as well, because the repeat timer compares this position with the
    // thumb.
    pointer_ = event->position().toPoint();
    if (dragging_)
        dragTo(pointer_.y());
}

void RxSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pointer_ = event->position().toPoint();
    if (dragging_)
        dragTo(pointer_.y());
    stopPressing();
}

void RxSlider::stepTowardsPointer()
{
    // A slider hidden during a press ends it here instead of stepping on unseen.
    if (!isVisible()) {
        stopPressing();
        return;
    }
    const QRect thumb = thumbRect();
    // The direction stays the one of the press, so a thumb that has passed the pointer does not
    // step back. The timer runs on, and moving the pointer further the same way resumes the steps.
    const bool onSide = stepDirection_ > 0 ? pointer_.y() < thumb.top() : pointer_.y() > thumb.bottom();
    if (onSide)
        setValue(value_ + stepDirection_ * increment_);
}

void RxSlider::dragTo(int y)
{
    // The thumb's place stands for about 137 numbers; at the height where it was grabbed it
    // stands for the number it showed, so a press and release without moving changes nothing.
    const int distance = kMargin + travel() - (y - grabOffset_);
    // Grabbed 4 pixels below its top at value 1 in a slider 260 high, the thumb has its top at 244
    // and the pointer is at 248. Moving to 247 gives distance 244 - 243 = 1 and so the value 138.
    const int v = y == grabY_ ? grabValue_ : rxslider::valueAt(distance, travel(), minValue_, maxValue_);
    // A pointer held beyond an end keeps giving the same value; it is assigned once.
    if (v == lastDragValue_)
        return;
    lastDragValue_ = v;
    setValue(v);
}

void RxSlider::stopPressing()
{
    repeat_.stop();
    stepDirection_ = 0;
    if (dragging_) {
        dragging_ = false;
        update();
    }
}

void RxSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const int cx = width() / 2;
    const int firstCentre = kMargin + kThumbHeight / 2;
    const int lastCentre = firstCentre + travel();

    // The track: a sunken groove along the thumb's path.
    const QRectF groove(cx - 2.5, firstCentre - 1.5, 5, lastCentre - firstCentre + 3);
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(pal.color(QPalette::Base).darker(110));
    p.drawRoundedRect(groove, 2, 2);
    p.setPen(QPen(pal.color(QPalette::Light), 1));
    p.drawLine(QPointF(groove.right(), groove.top() + 2), QPointF(groove.right(), groove.bottom() - 1));

    // Tick marks on both sides, from the bottom to the top of the travel.
    p.setPen(QPen(pal.color(QPalette::WindowText), 1));
    const qreal left = (width() - kThumbWidth) / 2.0;
    for (int i = 0; i < kTickCount; ++i) {
        // The marks follow the path of the thumb's centre, so the outer two match the ends of the
        // range; at the designed height they are 23.9 pixels apart.
        const qreal y = firstCentre + 0.5 + qreal(travel()) * i / (kTickCount - 1);
        const qreal len = (i % 5 == 0) ? 5 : 3;
        p.drawLine(QPointF(left - 2 - len, y), QPointF(left - 2, y));
        p.drawLine(QPointF(left + kThumbWidth + 2, y), QPointF(left + kThumbWidth + 2 + len, y));
    }

    // Moved in by half a pixel so that the one-pixel outline falls on whole pixels and is not
    // smeared over two by antialiasing.
    paintThumb(p, QRectF(thumbRect()).adjusted(0.5, 0.5, -0.5, -0.5));

    // A dotted focus rectangle whenever focused; styles that draw theirs only after keyboard
    // navigation would hide it after a click.
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void RxSlider::paintThumb(QPainter& p, const QRectF& r) const
{
    // Two pictures: raised at rest, pressed in while the thumb is held.
    const QPalette& pal = palette();
    const QColor face = dragging_ ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, dragging_ ? face.darker(115) : face.lighter(112));
    shade.setColorAt(1, dragging_ ? face.lighter(105) : face.darker(112));
    p.setPen(QPen(pal.color(QPalette::Shadow), 1));
    p.setBrush(shade);
    p.drawRoundedRect(r, 2, 2);
    const qreal mid = r.center().y();
    p.setPen(QPen(dragging_ ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Dark), 1));
    p.drawLine(QPointF(r.left() + 4, mid), QPointF(r.right() - 4, mid));
}
