#pragma once

// The selection of an accessible object's children as screen readers act on it (select one,
// deselect one, select all, clear), for the objects of ours whose marks are the user's to set.
// Qt 6.4 carries no such interface to assistive tools; on Linux widgets/atspibridge.h adds it to
// the bridge Qt keeps on the accessibility bus (AT-SPI's Selection interface).

class QAccessibleInterface;

class AccessibleSelection
{
public:
    virtual ~AccessibleSelection() = default;

    virtual int selectedChildCount() const = 0;
    // The n-th selected child, in the children's order; nullptr past the end.
    virtual QAccessibleInterface* selectedChild(int n) const = 0;
    virtual bool isChildSelected(int child) const = 0;
    virtual bool selectChild(int child) = 0;
    virtual bool deselectChild(int child) = 0;
    virtual bool selectAll() = 0;
    virtual bool clearSelection() = 0;
};
