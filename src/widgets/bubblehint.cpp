#include "widgets/bubblehint.h"

#include "widgets/bubblewindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int defaultPause = 800;
constexpr int defaultHideAfter = 2500;
constexpr int textMarginX = 12;
constexpr int textMarginY = 8;

// The trail's circles: distance of the centre from the pointer along the diagonal, radius.
struct TrailCircle
{
    qreal distance;
    qreal radius;
};
constexpr std::array<TrailCircle, 3> trailCircles{{{5, 2}, {12, 3}, {20, 4.5}}};

bool toRight(BubbleSide side) { return side == BubbleSide::AboveRight || side == BubbleSide::BelowRight; }
bool above(BubbleSide side) { return side == BubbleSide::AboveRight || side == BubbleSide::AboveLeft; }

BubbleSide sideOf(bool right, bool up)
{
    if (up)
        return right ? BubbleSide::AboveRight : BubbleSide::AboveLeft;
    return right ? BubbleSide::BelowRight : BubbleSide::BelowLeft;
}

// The bubble around a pointer at (0, 0): the body and the whole window with trail and shadow.
struct LocalBubble
{
    QRect body;
    QRect window;
};

LocalBubble localBubble(QSize bodySize, BubbleSide side)
{
    const int x = toRight(side) ? bubbleTrailGap : -bubbleTrailGap - bodySize.width();
    const int y = above(side) ? -bubbleTrailGap - bodySize.height() : bubbleTrailGap;
    const QRect body(QPoint(x, y), bodySize);
    const qreal dx = toRight(side) ? 1 : -1;
    const qreal dy = above(side) ? -1 : 1;
    // The circle nearest the pointer, so that the window holds the whole trail.
    const TrailCircle& first = trailCircles.front();
    const qreal along = first.distance / std::sqrt(2.0);
    const QRectF nearest(dx * along - first.radius, dy * along - first.radius, 2 * first.radius, 2 * first.radius);
    const QRect content = body.united(nearest.toAlignedRect());
    return {body, content.adjusted(0, 0, bubbleShadowDepth, bubbleShadowDepth)};
}

}  // namespace

QString bubbleText(const QString& hint)
{
    QString text = hint;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QSize bubbleTextSize(const QString& text, const QFontMetrics& metrics, int width)
{
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 100000),
                                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    // A word longer than the width stays whole and widens the block.
    return bounds.size();
}

QSize bubbleBodySize(QSize textSize)
{
    return {textSize.width() + 2 * textMarginX, textSize.height() + 2 * textMarginY};
}

BubbleGeometry placeBubble(QPoint pointer, QSize bodySize, const QRect& screen)
{
    bool right = true;
    bool up = true;
    if (localBubble(bodySize, sideOf(true, true)).window.translated(pointer).right() > screen.right())
        right = false;
    if (localBubble(bodySize, sideOf(right, true)).window.translated(pointer).top() < screen.top())
        up = false;
    const BubbleSide side = sideOf(right, up);
    const LocalBubble local = localBubble(bodySize, side);

    // Where neither side has room (a tiny screen) the bubble is pushed back onto the screen,
    // its trail still ending where the pointer would have been.
    QRect window = local.window.translated(pointer);
    window.moveLeft(std::max(screen.left(), std::min(window.left(), screen.right() - window.width() + 1)));
    window.moveTop(std::max(screen.top(), std::min(window.top(), screen.bottom() - window.height() + 1)));
    const QPoint origin = local.window.topLeft();
    return {window, local.body.translated(-origin), -origin, side};
}

std::array<QRectF, 3> bubbleTrail(const BubbleGeometry& geometry)
{
    const qreal dx = toRight(geometry.side) ? 1 : -1;
    const qreal dy = above(geometry.side) ? -1 : 1;
    std::array<QRectF, 3> circles;
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const TrailCircle& c = trailCircles[i];
        const qreal along = c.distance / std::sqrt(2.0);
        const QPointF centre = QPointF(geometry.pointer) + QPointF(dx * along, dy * along);
        circles[i] = QRectF(centre.x() - c.radius, centre.y() - c.radius, 2 * c.radius, 2 * c.radius);
    }
    return circles;
}

QPainterPath bubbleOutline(const BubbleGeometry& geometry)
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    const QRectF body(geometry.body);
    const qreal radius = std::min(body.height() / 2.0, 14.0);
    shape.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    for (const QRectF& circle : bubbleTrail(geometry))
        shape.addEllipse(circle);
    return shape;
}

BubbleHint::BubbleHint(QObject* parent)
    : QObject(parent)
{
    pauseTimer_.setSingleShot(true);
    pauseTimer_.setInterval(defaultPause);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(defaultHideAfter);
    connect(&pauseTimer_, &QTimer::timeout, this, &BubbleHint::pauseElapsed);
    connect(&hideTimer_, &QTimer::timeout, this, &BubbleHint::hideBubble);
}

BubbleHint::~BubbleHint()
{
    setActive(false);
    // Owned by the application object, the hint goes after it: a widget can no longer be
    // deleted then, and the process is ending anyway.
    if (!qApp)
        static_cast<void>(window_.release());
}

void BubbleHint::setActive(bool active)
{
    if (active == active_ || !qApp)
        return;
    active_ = active;
    if (active) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        pauseTimer_.stop();
        hideBubble();
    }
}

QWidget* BubbleHint::visibleBubble() const
{
    return window_ && window_->isVisible() ? window_.get() : nullptr;
}

void BubbleHint::showBubble(const QString& text, QPoint globalPos, QWidget* control)
{
    if (!window_)
        window_ = std::make_unique<BubbleWindow>();
    restPos_ = globalPos;
    window_->showText(text, globalPos, control ? control->window() : nullptr);
    hideTimer_.start();
}

void BubbleHint::hideBubble()
{
    hideTimer_.stop();
    if (window_)
        window_->hide();
}

void BubbleHint::pointerMoved(QPoint globalPos)
{
    // A window and the widget below it both see the same move: only a new place counts.
    if (globalPos == restPos_)
        return;
    restPos_ = globalPos;
    hideBubble();
    pauseTimer_.start();
}

// The hint of the control under the resting pointer, as Qt would look for a tooltip: the
// control itself or the nearest parent in its window that has one.
void BubbleHint::pauseElapsed()
{
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    QWidget* widget = QApplication::widgetAt(restPos_);
    while (widget && widget->toolTip().isEmpty() && !widget->isWindow())
        widget = widget->parentWidget();
    if (!widget || widget->toolTip().isEmpty())
        return;
    QWidget* window = widget->window();
    if (!window->isActiveWindow() && !window->testAttribute(Qt::WA_AlwaysShowToolTips))
        return;
    showBubble(widget->toolTip(), restPos_, widget);
}

bool BubbleHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        pauseTimer_.stop();
        hideBubble();
        break;
    case QEvent::Leave:
        // The pointer left one of our windows: nothing rests over a control any more.
        if (watched->isWindowType())
            pauseTimer_.stop();
        break;
    case QEvent::ApplicationDeactivate:
        pauseTimer_.stop();
        hideBubble();
        break;
    case QEvent::ToolTip: {
        // The bubble stands in for the plain tooltip of every control that has a hint.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->toolTip().isEmpty()) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
