#pragma once

#include "widgets/bubblehint.h"

#include <QBitmap>
#include <QWidget>

// The bubble's own window: frameless, it paints the shadow, the body with its trail and the
// centred text, and lets every mouse event through to what lies below. Translucent where a
// compositor runs, else cut to the bubble's shape.
class BubbleWindow : public QWidget
{
    Q_OBJECT

public:
    BubbleWindow();

    // Lays the text out, places the bubble for a pointer at globalPos and shows it as a popup
    // of owner (null: of no window).
    void showText(const QString& text, QPoint globalPos, QWidget* owner);
    const QString& text() const { return text_; }
    const BubbleGeometry& geometryOfBubble() const { return geometry_; }
    // Whether the last bubble was shown translucent (a compositor draws the desktop).
    bool composed() const { return composed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBitmap shapeMask() const;

    QString text_;
    QSize textSize_;
    BubbleGeometry geometry_;
    bool composed_ = true;
};
