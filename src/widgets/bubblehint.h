#pragma once

#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QFontMetrics;
class QWidget;

// The hints of the whole application as yellow thought bubbles: once installed on the
// application, a control's toolTip() shows in a bubble after the pointer has rested over it,
// and the bubble goes as soon as the pointer moves, a key or button is pressed, or after a while.

// Which way the bubble lies from the pointer; its trail of circles runs back to the pointer.
enum class BubbleSide { AboveRight, AboveLeft, BelowRight, BelowLeft };

struct BubbleGeometry
{
    QRect window;    // the bubble's window, in screen coordinates
    QRect body;      // the rounded body, in window coordinates
    QPoint pointer;  // the trail's end in window coordinates: the pointer's hot spot, unless the
                     // bubble had to be pushed back onto a screen too small for it
    BubbleSide side = BubbleSide::AboveRight;
};

// Room between the pointer and the body (in each direction) and the shadow's offset.
inline constexpr int bubbleTrailGap = 20;
inline constexpr int bubbleShadowDepth = 10;
// The width a hint's lines are wrapped to.
inline constexpr int bubbleTextWidth = 150;

// A carriage return starts a new line like a line feed does; "\r\n" counts once.
QString bubbleText(const QString& hint);

// The size of the text block: word-wrapped at width, one line per line break; a single word
// longer than width is not broken.
QSize bubbleTextSize(const QString& text, const QFontMetrics& metrics, int width);

// The body's size for a text block of textSize (the text with its margins).
QSize bubbleBodySize(QSize textSize);

// Where a body of bodySize goes for a pointer at pointer: above and to the right when there is
// room on screen, to the left at the right edge, below at the top edge; never off screen.
BubbleGeometry placeBubble(QPoint pointer, QSize bodySize, const QRect& screen);

// The trail's three circles in window coordinates, the smallest nearest the pointer.
std::array<QRectF, 3> bubbleTrail(const BubbleGeometry& geometry);

// The body with its trail as one outline in window coordinates; the shadow is the same outline
// moved by bubbleShadowDepth to the right and down.
QPainterPath bubbleOutline(const BubbleGeometry& geometry);

class BubbleWindow;

class BubbleHint : public QObject
{
    Q_OBJECT

public:
    // parent: best the main window, which goes before the application object.
    explicit BubbleHint(QObject* parent);
    ~BubbleHint() override;

    // Installs the bubbles on the application; inactive, the plain tooltips show again.
    void setActive(bool active);
    bool isActive() const { return active_; }

    void setHintPause(int milliseconds) { pauseTimer_.setInterval(milliseconds); }
    void setHideAfter(int milliseconds) { hideTimer_.setInterval(milliseconds); }
    int hintPause() const { return pauseTimer_.interval(); }
    int hideAfter() const { return hideTimer_.interval(); }

    // The bubble's window while it shows, else null.
    QWidget* visibleBubble() const;

    // Shows text in a bubble for a pointer at globalPos, as after a pause (hidden by the same
    // events as a hint). The bubble is a popup of control's window, so that a window system
    // that places windows itself (Wayland) still puts it beside the control it explains.
    void showBubble(const QString& text, QPoint globalPos, QWidget* control = nullptr);
    void hideBubble();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerMoved(QPoint globalPos);
    void pauseElapsed();

    bool active_ = false;
    QPoint restPos_;
    QTimer pauseTimer_;
    QTimer hideTimer_;
    std::unique_ptr<BubbleWindow> window_;
};
