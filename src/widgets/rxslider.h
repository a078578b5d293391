#pragma once

// The vertical number slider: a value between MinValue (at the bottom) and MaxValue (at the
// top), changed by the arrow keys, by presses on the track that step towards the pointer, and
// by dragging the thumb. Every change goes through setValue, which announces it with changed().

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace rxslider {

// The value an assignment stores: clamped to the upper bound first, then to the lower one.
int clampValue(int value, int minValue, int maxValue);

// The value for a thumb standing distance pixels above the lowest of travel + 1 places:
// 0 gives minValue, travel gives maxValue, proportional in between.
int valueAt(int distance, int travel, int minValue, int maxValue);

// The inverse of valueAt: where the thumb stands for value, in pixels above its lowest place.
int distanceOf(int value, int travel, int minValue, int maxValue);

}  // namespace rxslider

class RxSlider : public QWidget
{
    Q_OBJECT

public:
    explicit RxSlider(QWidget* parent = nullptr);

    int value() const { return value_; }
    // Stores the clamped value; when it differs from the stored one, emits changed() before
    // returning. A slot that assigns again is run inside this call.
    void setValue(int value);

    int minValue() const { return minValue_; }
    void setMinValue(int minValue);
    int maxValue() const { return maxValue_; }
    void setMaxValue(int maxValue);
    int increment() const { return increment_; }
    void setIncrement(int increment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The thumb's place in the widget, for whoever drives it with the mouse.
    QRect thumbRect() const;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int travel() const;
    int thumbTopFor(int value) const;
    void stepTowardsPointer();
    void dragTo(int y);
    void stopPressing();
    void paintThumb(QPainter& p, const QRectF& r) const;

    int minValue_ = 1;
    int maxValue_ = 32767;
    int value_ = 1;
    int increment_ = 1;

    QTimer repeat_;
    int stepDirection_ = 0;  // +1 above the thumb, -1 below, 0 while no track press is held
    QPoint pointer_;
    bool dragging_ = false;
    int grabOffset_ = 0;     // from the thumb's top to the pointer when the drag began
    int grabY_ = 0;          // the pointer's height when the drag began
    int grabValue_ = 0;      // the value when the drag began
    int lastDragValue_ = 0;
};
