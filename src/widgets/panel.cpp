/*
 * The constructor asks for PanelAccessible to be installed before it styles the frame, so code
 * that creates a panel registers nothing itself.
 */
#include "widgets/panel.h"

#include "widgets/accessiblefactory.h"

#include <QAccessibleWidget>

namespace {

class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}
};

}  // namespace

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    accessiblefactory::installOnce<Panel, PanelAccessible>();
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}
