#pragma once

// The marks the folder tree and the file list draw alike: the focus mark on the entry that has
// the keyboard, and the colours of the selection, which look inactive while the view has not the
// focus. Styles are left out of it because Fusion draws its focus frame in a darker shade of the
// highlight, which on a selected entry cannot be told from the selection, and gives the inactive
// highlight the active one's colour.

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace viewmarks {

// The colour group a view paints its entries with: Inactive while it has not the focus.
inline QPalette::ColorGroup groupOf(const QWidget* view)
{
    if (!view->isEnabled())
        return QPalette::Disabled;
    return view->hasFocus() ? QPalette::Active : QPalette::Inactive;
}

// palette with an inactive highlight of its own: where the inactive group's highlight is the
// active one's, half of it and half of the base, with the plain text colour on it.
inline QPalette withInactiveSelection(QPalette palette)
{
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    if (palette.color(QPalette::Inactive, QPalette::Highlight) != active)
        return palette;
    const QColor base = palette.color(QPalette::Inactive, QPalette::Base);
    const QColor half((active.red() + base.red()) / 2, (active.green() + base.green()) / 2,
                      (active.blue() + base.blue()) / 2);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, half);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    return palette;
}

// The focus mark: a frame one pixel inside the entry's rectangle, in the colour of its text, so
// that it stands out on a selected entry as on any other.
inline void drawFocusMark(QPainter& painter, const QRect& entry, const QColor& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(text, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(entry.adjusted(1, 1, -2, -2));
    painter.restore();
}

}  // namespace viewmarks
