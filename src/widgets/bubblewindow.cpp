#include "widgets/bubblewindow.h"

#include "platform/compositor.h"
#include "widgets/designedfont.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const QColor bubbleColor(Qt::yellow);
const QColor shadowColor(96, 96, 96, 150);
// Where nothing composes, the shadow is drawn opaque in about the grey the translucent one
// gives over a light window.
const QColor opaqueShadowColor(150, 150, 150);

QRect screenAround(QPoint globalPos)
{
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(globalPos - QPoint(400, 300), QSize(800, 600));
}

// Shadow first, then the outlined body: the window's picture and its shape mask alike.
void drawShapes(QPainter& painter, const QPainterPath& outline, const QBrush& shadow, const QPen& pen,
                const QBrush& body)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawPath(outline.translated(bubbleShadowDepth, bubbleShadowDepth));
    painter.setPen(pen);
    painter.setBrush(body);
    painter.drawPath(outline);
}

}  // namespace

BubbleWindow::BubbleWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The hints were laid out in the windows' own font; in pixels, so that their wrapping
    // stays as designed at any screen resolution.
    setFont(designedFont());
}

void BubbleWindow::showText(const QString& text, QPoint globalPos, QWidget* owner)
{
    text_ = bubbleText(text);
    textSize_ = bubbleTextSize(text_, fontMetrics(), bubbleTextWidth);
    geometry_ = placeBubble(globalPos, bubbleBodySize(textSize_), screenAround(globalPos));
    // The owner through the window system's own link rather than as a parent widget: the
    // bubble outlives the windows it serves. Set before showing, when a popup's place is fixed.
    if (isVisible())
        hide();
    create();
    windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    setGeometry(geometry_.window);
    // Without a compositor a translucent pixel shows black: the window is cut to the bubble's
    // shape and painted opaque.
    winId();
    composed_ = compositingActive(windowHandle());
    if (composed_)
        clearMask();
    else
        setMask(shapeMask());
    show();
    update();
}

QBitmap BubbleWindow::shapeMask() const
{
    QBitmap mask(geometry_.window.size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    drawShapes(painter, bubbleOutline(geometry_), Qt::color1, QPen(Qt::color1, 1), Qt::color1);
    return mask;
}

void BubbleWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPainterPath outline = bubbleOutline(geometry_);
    if (composed_) {
        painter.setRenderHint(QPainter::Antialiasing);
        drawShapes(painter, outline, shadowColor, QPen(Qt::black, 1), bubbleColor);
    } else {
        // At a pixel ratio above 1 the edges are drawn finer than the mask cuts: its edge pixels
        // get the shadow's grey rather than staying unpainted.
        painter.fillRect(rect(), opaqueShadowColor);
        drawShapes(painter, outline, opaqueShadowColor, QPen(Qt::black, 1), bubbleColor);
    }

    // The same width as the layout measured, so that the lines break where they were counted.
    QRect textRect(0, 0, std::max(bubbleTextWidth, textSize_.width()), geometry_.body.height());
    textRect.moveCenter(geometry_.body.center());
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text_);
}
