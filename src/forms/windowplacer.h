#pragma once

// Keeps every window the program opens over another (the help viewer, the info window, the
// start-number dialog, the message boxes) wholly on the screen of the window it opens over,
// title bar included: installed on the application, it places each such window as it is shown
// by frameOverParent, instead of leaving it where the window system would centre it.

#include <QObject>

class WindowPlacer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
