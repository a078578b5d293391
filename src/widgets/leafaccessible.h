#pragma once

// What the accessible objects of a control's entries have in common, as screen readers see
// them: an entry is a leaf of the control (no children, no object of its own), lives in the
// control's window, has the control's interface as its parent, takes no text from outside and
// stands for nothing once the control is gone. Qt's registry owns each such object.

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAbstractScrollArea;

class LeafAccessible : public QAccessibleInterface
{
public:
    LeafAccessible(QWidget* control, QAccessible::Role role) : control_(control), role_(role) {}

    // An entry adds whether it still stands in the control.
    bool isValid() const override { return !control_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return role_; }
    void setText(QAccessible::Text, const QString&) override {}

    bool belongsTo(const QWidget* widget) const { return control_ == widget; }

protected:
    QWidget* control() const { return control_; }

private:
    QPointer<QWidget> control_;
    QAccessible::Role role_;
};

// An entry of a list or a tree drawn in a scroll area: a cell of the one-column table that Qt's
// bridges make of such a control, selectable and focusable, focused only while the control has
// the focus and the entry holds its caret, as in Qt's own item views.
class LeafCell : public LeafAccessible, public QAccessibleTableCellInterface
{
public:
    LeafCell(QAbstractScrollArea* control, QAccessible::Role role);

    // Invalid, or selectable and focusable with the states the control gives the entry.
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    QAbstractScrollArea* area() const;
    // Asked only while the entry is valid: whether it holds the control's caret, and where it
    // is drawn in the viewport (outside it while scrolled away).
    virtual bool holdsCaret() const = 0;
    virtual QRect inViewport() const = 0;
    // A rectangle of the viewport in screen coordinates.
    QRect onScreen(const QRect& cell) const;
};
