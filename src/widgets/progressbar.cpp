#include "widgets/progressbar.h"

#include "widgets/atspibridge.h"

#include <algorithm>

namespace {
// The native bar always runs over this range; our position is scaled onto it, so the bar only
// hears of a change when it moves by at least one step it could draw.
constexpr int kShownRange = 1000;
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    atspibridge::extend();  // its value is read-only to assistive tools, as Qt marks it
    setRange(0, kShownRange);
    setTextVisible(false);
    refresh();
}

void ProgressBar::setMax(int value)
{
    if (value == max_)
        return;
    max_ = value;
    refresh();
}

void ProgressBar::setPosition(int value)
{
    if (value == position_)
        return;
    position_ = value;
    refresh();
}

void ProgressBar::refresh()
{
    const long long span = std::max(1LL, static_cast<long long>(max_));
    const long long done = std::clamp(static_cast<long long>(position_), 0LL, span);
    const int shown = static_cast<int>(done * kShownRange / span);
    if (shown == shown_)
        return;
    shown_ = shown;
    setValue(shown);
}
