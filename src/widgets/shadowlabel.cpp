/*
 * Paints a text over its shadow and reports the room both need. The setters keep the state that
 * paintEvent draws from and ask for a repaint. A new text also renews the accessible name and
 * tells the layout that the size hint has changed.
 */
#include "widgets/shadowlabel.h"

#include "widgets/spokentext.h"

#include <QPainter>

#include <algorithm>

namespace {
// Shared by measuring and drawing, so that both wrap words by the same rule.
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;
}

ShadowLabel::ShadowLabel(QWidget* parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void ShadowLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(spokenText(text_));
    updateGeometry();
    update();
}

void ShadowLabel::setTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

void ShadowLabel::setShadowColor(const QColor& color)
{
    shadowColor_ = color;
    update();
}

void ShadowLabel::setShadowDepth(int depth)
{
    // A negative depth counts as 0, which draws no shadow.
    shadowDepth_ = std::max(depth, 0);
    update();
}

QSize ShadowLabel::sizeHint() const
{
    // A label not yet laid out can be very narrow; measuring at 100 or more keeps the hint from
    // becoming a tall column of single words.
    const int wrapWidth = std::max(width(), 100);
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 10000), textFlags, text_);
    return bounds.size() + QSize(shadowDepth_, shadowDepth_);
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The text and its shadow share the box less the shadow's offset, so both stay inside.
    const QRect box = rect().adjusted(0, 0, -shadowDepth_, -shadowDepth_);
    if (shadowDepth_ > 0) {
        painter.setPen(shadowColor_);
        painter.drawText(box.translated(shadowDepth_, shadowDepth_), textFlags, text_);
    }
    painter.setPen(textColor_);
    painter.drawText(box, textFlags, text_);
}
