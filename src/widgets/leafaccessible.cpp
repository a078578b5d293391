/*
 * Answers what assistive tools ask about one entry of a control by asking the control itself, with
 * the caret and the place of the entry supplied by subclasses through holdsCaret and inViewport.
 */
#include "widgets/leafaccessible.h"

#include <QAbstractScrollArea>

QWindow* LeafAccessible::window() const
{
    return control_ ? control_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* LeafAccessible::parent() const
{
    return control_ ? QAccessible::queryAccessibleInterface(control_) : nullptr;
}

LeafCell::LeafCell(QAbstractScrollArea* control, QAccessible::Role role) : LeafAccessible(control, role) {}

QAbstractScrollArea* LeafCell::area() const { return static_cast<QAbstractScrollArea*>(control()); }

QAccessible::State LeafCell::state() const
{
    QAccessible::State state;
    // Must come first: the lines below use area(), which is null once the control is gone.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    state.focused = area()->hasFocus() && holdsCaret();
    state.offscreen = !area()->isVisible() || !area()->viewport()->rect().intersects(inViewport());
    return state;
}

void* LeafCell::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes, the table cell part lies at another address than
    // the object, and the caller gets an untyped pointer.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

QRect LeafCell::onScreen(const QRect& cell) const
{
    return QRect(area()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}
