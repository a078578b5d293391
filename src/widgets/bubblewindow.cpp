#include "widgets/bubblewindow.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const QColor bubbleColor(Qt::yellow);
const QColor shadowColor(96, 96, 96, 150);
constexpr int hintWidth = 150;

QFont hintFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

QRect screenAround(QPoint globalPos)
{
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(globalPos - QPoint(400, 300), QSize(800, 600));
}

// The body with its trail as one outline, so that body and shadow are painted alike.
QPainterPath bubbleShape(const BubbleGeometry& geometry)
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

}  // namespace

BubbleWindow::BubbleWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(hintFont());
}

void BubbleWindow::showText(const QString& text, QPoint globalPos, QWidget* owner)
{
    text_ = bubbleText(text);
    textSize_ = bubbleTextSize(text_, fontMetrics(), hintWidth);
    geometry_ = placeBubble(globalPos, bubbleBodySize(textSize_), screenAround(globalPos));
    // The owner through the window system's own link rather than as a parent widget: the
    // bubble outlives the windows it serves. Set before showing, when a popup's place is fixed.
    if (isVisible())
        hide();
    create();
    windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    setGeometry(geometry_.window);
    show();
    update();
}

void BubbleWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = bubbleShape(geometry_);

    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColor);
    painter.drawPath(shape.translated(bubbleShadowDepth, bubbleShadowDepth));

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(bubbleColor);
    painter.drawPath(shape);

    // The same width as the layout measured, so that the lines break where they were counted.
    QRect textRect(0, 0, std::max(hintWidth, textSize_.width()), geometry_.body.height());
    textRect.moveCenter(geometry_.body.center());
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text_);
}
