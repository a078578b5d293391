#pragma once

// The window's menu bar, at the keyboard as on the desktop: Alt alone lights its first title,
// and openFirstMenu (F10) opens the first menu with its first item lit, so that the arrow keys
// and Enter go on from there at once.

#include <QMenuBar>

class MenuBar : public QMenuBar
{
    Q_OBJECT

public:
    using QMenuBar::QMenuBar;

    // Opens the first menu with its first item lit.
    void openFirstMenu();

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
