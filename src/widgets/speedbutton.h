#pragma once

// The speed button of the button column: a tool button that a click presses, and that the
// keyboard reaches by Tab (never by a click) and presses with Space or Enter, showing a focus
// mark while it has the focus. To assistive tools it is a push button whose press is made once
// the event loop runs again: the press may open a box, which a tool still waiting for the
// press's answer could not answer.

#include <QToolButton>

class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
