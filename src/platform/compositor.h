#pragma once

class QWindow;

// Whether a compositing manager draws the desktop that window lies on, so that its translucent
// pixels show what lies below. On X11 that is whoever owns the screen's _NET_WM_CM_S<n>
// selection, asked of the X server each time (a compositor may come or go at any moment).
// Other platforms (Wayland, Windows, offscreen) always compose.
bool compositingActive(QWindow* window);
