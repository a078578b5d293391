#pragma once

// The keys that act on a control the way a click does, as a push button takes them: Space,
// Enter (either key) and Select, with no modifier but the keypad's.

#include <QKeyEvent>

inline bool isPressKey(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
