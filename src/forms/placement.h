#pragma once

// The rules that keep a stored window position where a person can reach it: a position whose
// frame would lie wholly off the screens is not taken, and a position whose title bar would
// lie off every screen is not stored, and a window larger than the screen it opens on is made
// to fit it while it is there, the file keeping the size the user gave it. Where the window
// system keeps window positions to itself (Wayland: the compositor places every window), the
// position taken at start is stored again.

#include <QList>
#include <QPoint>
#include <QRect>

namespace placement {

// Whether any part of frame lies on one of the screens' areas; with no screens known, true.
bool frameOnScreens(const QRect& frame, const QList<QRect>& screens);

// Whether the frame's title bar, its top strip titleHeight high (at least one pixel), lies
// at least partly on one of the screens' areas; with no screens known, true.
bool titleBarOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& screens);

// The position to take at start for a frame read from the file: its own, or designed where
// the frame would lie wholly off the screens.
QPoint positionToTake(const QRect& frameRead, QPoint designed, const QList<QRect>& screens);

// The position to store at the end for the window's frame now: its own where the window
// system reports positions (positionKnown), else the one taken at start; designed where that
// would leave the title bar off every screen.
QPoint positionToStore(const QRect& frameNow, bool positionKnown, QPoint taken, QPoint designed, int titleHeight,
                       const QList<QRect>& screens);

// The screen area a frame opens on: the one holding the most of it, else the first (the
// primary screen); an empty rectangle with no screens known.
QRect screenAreaFor(const QRect& frame, const QList<QRect>& screens);

// The frame to take at start: on each axis where it is longer than the area it opens on, it
// is reduced to the area's length and moved onto it; every other side stays as it is.
QRect frameToFit(const QRect& frame, const QList<QRect>& screens);

// The frame to store at the end: each of its left, top, width and height that the window still
// has as fitted at start is the one read before the fitting, so that the fitting is not stored
// and a larger screen shows the size read again; what the user changed since is the window's.
QRect frameToStore(const QRect& frameNow, const QRect& fitted, const QRect& read);

// The frame for a window of the given frame size opened over its parent's frame: centred on
// the parent, and on each axis where it would leave the available area of the parent's screen
// (screenAreaFor), shrunk to that area's length and moved wholly onto it, title bar and all.
QRect frameOverParent(const QSize& frame, const QRect& parentFrame, const QList<QRect>& screens);

}  // namespace placement
