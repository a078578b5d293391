/*
 * Gives a frame a raised look and makes Qt's accessibility layer report it as a pane, through a
 * factory installed once.
 */
#include "widgets/panel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* panelFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("Panel"))
        if (auto* panel = qobject_cast<Panel*>(object))
            return new QAccessibleWidget(panel, QAccessible::Pane);  // Qt's accessibility cache owns it
    return nullptr;
}

}  // namespace

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    // A static initialiser runs once, so later panels add no second factory.
    static const bool installed = (QAccessible::installFactory(panelFactory), true);
    (void)installed;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}
