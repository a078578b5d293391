#pragma once

// The hourglass for the length of a long operation: shown from the start, or from the first
// show() of one made to wait for it (an operation that learns only on the way that it is long),
// and taken back when it goes.

#include <QGuiApplication>

class WaitCursor
{
public:
    enum Start { Now, Later };
    explicit WaitCursor(Start start = Now)
    {
        if (start == Now)
            show();
    }
    ~WaitCursor()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void show()
    {
        if (!on_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        on_ = true;
    }

private:
    bool on_ = false;
};
