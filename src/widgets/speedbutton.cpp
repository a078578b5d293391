#include "widgets/speedbutton.h"

#include <QKeyEvent>

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

// Space presses a tool button already; Enter does so only for a dialog's push buttons.
void SpeedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat())
        animateClick();
    else
        QToolButton::keyPressEvent(event);
}
