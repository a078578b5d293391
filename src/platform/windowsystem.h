#pragma once

// What the window system tells a program about its windows and screens.

#include <QList>
#include <QRect>

namespace windowsystem {

// Whether the window system reports where a program's windows are (X11, Windows). On Wayland
// the compositor places every window and tells the program nothing of it.
bool windowPositionsKnown();

// The area of each screen that windows may take (without panels and docks).
QList<QRect> availableScreenAreas();

}  // namespace windowsystem
