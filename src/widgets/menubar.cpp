#include "widgets/menubar.h"

#include <QMenu>
#include <QStyleOptionMenuItem>

void MenuBar::openFirstMenu()
{
    const QList<QAction*> titles = actions();
    if (titles.isEmpty() || !titles.front()->menu())
        return;
    QMenu* first = titles.front()->menu();
    setActiveAction(titles.front());
    const QList<QAction*> items = first->actions();
    for (QAction* item : items) {
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            first->setActiveAction(item);
            break;
        }
    }
}

// At the keyboard (Alt, or a menu closed with Escape) the bar holds the focus and its current
// title is selected but not open. Some styles (Fusion among them) light only an open title, so
// the keyboard's title is drawn as an open one is, in every style alike.
void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    if (hasFocus() && (option->state & QStyle::State_Selected))
        option->state |= QStyle::State_Sunken;
}
