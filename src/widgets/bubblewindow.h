#pragma once

#include "widgets/bubblehint.h"

#include <QWidget>

// The bubble's own window: translucent and frameless, it paints the shadow, the body with its
// trail and the centred text, and lets every mouse event through to what lies below.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QSize textSize_;
    BubbleGeometry geometry_;
};
