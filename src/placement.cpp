/*
 * Chooses window positions to take and to store, falling back to the designed one when no screen
 * shows the window; storing tests only its title strip, reading the whole frame.
 */
#include "placement.h"

#include <algorithm>

bool frameOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    // An empty screen list counts as visible, so the position is kept.
    return screens.isEmpty()
           || std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(frame); });
}

bool titleBarOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& screens)
{
    // Heights below 1 count as 1.
    return frameOnScreens(QRect(frame.topLeft(), QSize(frame.width(), std::max(titleHeight, 1))), screens);
}

QPoint positionToTake(const QRect& frameRead, QPoint designed, const QList<QRect>& screens)
{
    return frameOnScreens(frameRead, screens) ? frameRead.topLeft() : designed;
}

QPoint positionToStore(const QRect& frameNow, bool positionKnown, QPoint taken, QPoint designed, int titleHeight,
                       const QList<QRect>& screens)
{
    const QPoint position = positionKnown ? frameNow.topLeft() : taken;
    return titleBarOnScreens(QRect(position, frameNow.size()), titleHeight, screens) ? position : designed;
}
