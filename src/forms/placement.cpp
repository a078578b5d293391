/*
 * Pure geometry on rectangles handed in, with no window touched and nothing remembered between
 * calls. Positions are judged by whether a frame, or just its title strip, meets a screen; sizes
 * are fitted to the area that screenAreaFor picks. frameToStore undoes frameToFit, so it needs the
 * frames from before and after the fitting.
 */
#include "forms/placement.h"

#include <algorithm>

namespace placement {

bool frameOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    return screens.isEmpty()
           || std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(frame); });
}

bool titleBarOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& screens)
{
    // At least one pixel high, as an empty rectangle intersects nothing and every position would
    // count as off the screens.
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

QRect screenAreaFor(const QRect& frame, const QList<QRect>& screens)
{
    QRect best;
    long long bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(frame);
        const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
        // Strictly greater, so of two screens holding equal parts the earlier one wins.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return bestArea > 0 || screens.isEmpty() ? best : screens.front();
}

QRect frameToFit(const QRect& frame, const QList<QRect>& screens)
{
    const QRect area = screenAreaFor(frame, screens);
    if (area.isEmpty())
        return frame;
    QRect fitted = frame;
    if (frame.width() > area.width()) {
        // setLeft keeps the right edge and so changes the width; setWidth has to follow it.
        fitted.setLeft(area.left());
        fitted.setWidth(area.width());
    }
    if (frame.height() > area.height()) {
        fitted.setTop(area.top());
        fitted.setHeight(area.height());
    }
    return fitted;
}

QRect frameToStore(const QRect& frameNow, const QRect& fitted, const QRect& read)
{
    // Read 2000 wide and fitted to 1920: still 1920 at the end stores 2000, while 1800 stores
    // 1800.
    const auto side = [](int now, int asFitted, int asRead) { return now == asFitted ? asRead : now; };
    return {side(frameNow.x(), fitted.x(), read.x()), side(frameNow.y(), fitted.y(), read.y()),
            side(frameNow.width(), fitted.width(), read.width()),
            side(frameNow.height(), fitted.height(), read.height())};
}

QRect frameOverParent(const QSize& frame, const QRect& parentFrame, const QList<QRect>& screens)
{
    const QRect area = screenAreaFor(parentFrame, screens);
    QRect placed(QPoint(), area.isEmpty() ? frame : frame.boundedTo(area.size()));
    placed.moveCenter(parentFrame.center());
    if (area.isEmpty())
        return placed;
    // The size was bounded above, so the upper limit can't fall below the lower one, as clamp
    // requires. right() is the last pixel inside, hence the + 1: an area 0 to 999 and a width of
    // 400 allow a left of up to 600.
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    return placed;
}

}  // namespace placement
