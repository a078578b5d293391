#pragma once

// The panel of the class library: a raised frame that holds controls, and to assistive tools a
// panel (named by its accessible name) rather than a frame.

#include <QFrame>

class Panel : public QFrame
{
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);
};
