#pragma once

// The speed button of the button column: a tool button that a click presses, and that the
// keyboard reaches by Tab (never by a click) and presses with Space or Enter, showing a focus
// mark while it has the focus.

#include <QToolButton>

class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
