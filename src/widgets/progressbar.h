#pragma once

// A progress bar that keeps its range and position as plain numbers and redraws only when what
// it shows changes: a batch may advance it once per file, and the native bar costs microseconds
// per change even when nothing would be drawn differently. Assistive tools read its value and
// cannot change it.

#include <QProgressBar>

class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int max() const { return max_; }
    int position() const { return position_; }

    void setMax(int value);
    void setPosition(int value);
    void advance(int delta) { setPosition(position_ + delta); }

private:
    void refresh();

    int max_ = 100;
    int position_ = 0;
    int shown_ = -1;   // the filled width last handed to the native bar, in its own units
};
