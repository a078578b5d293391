/*
 * Presents a FileListBox to assistive tools as a list that is also a table of one column, and
 * tells them when its marks, caret or entries change. FileListAccessible answers questions and
 * makes an EntryAccessible for a row on first request; the row number serves as child index and
 * table row alike. FileListAnnouncer sends the changes, gathering marks until the event loop runs.
 * Its model reset comes back through Qt to modelChange(), which discards the entries made so far.
 */
#include "widgets/filelistaccessible.h"

#include "widgets/filelistbox.h"

#include "widgets/accessiblefactory.h"
#include "widgets/accessibleselection.h"
#include "widgets/atspibridge.h"
#include "widgets/leafaccessible.h"
#include "widgets/shownname.h"

#include <QAccessibleWidget>

#include <unordered_map>
#include <utility>

namespace {

// One entry of the list, by its position; everything it says it reads from the list when asked.
class EntryAccessible : public LeafCell
{
public:
    EntryAccessible(FileListBox* list, int row) : LeafCell(list, QAccessible::ListItem), row_(row) {}

    // If the list shrinks from 10 rows to 5, an entry still held for row 7 turns invalid, while
    // one for row 3 goes on with whatever row 3 now holds.
    bool isValid() const override { return LeafCell::isValid() && row_ < list()->count(); }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? shownName(list()->item(row_)) : QString();
    }

    // In screen coordinates, where the row is drawn (outside the viewport while scrolled away).
    QRect rect() const override { return isValid() ? onScreen(inViewport()) : QRect(); }

    bool isSelected() const override { return isValid() && list()->isSelected(row_); }
    int rowIndex() const override { return row_; }

private:
    FileListBox* list() const { return static_cast<FileListBox*>(control()); }
    bool holdsCaret() const override { return list()->caret() == row_; }
    QRect inViewport() const override { return list()->entryRect(row_); }

    int row_;
};

class FileListAccessible : public QAccessibleWidget, public QAccessibleTableInterface, public AccessibleSelection
{
public:
    explicit FileListAccessible(FileListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~FileListAccessible() override { dropEntries(); }

    int childCount() const override { return list()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= list()->count())
            return nullptr;
        // The same row gives the same object as long as the registry still has it. The map holds
        // ids, not pointers, so an entry the registry has deleted is found missing here and made
        // anew.
        if (const auto known = entries_.find(index); known != entries_.end())
            if (QAccessibleInterface* entry = QAccessible::accessibleInterface(known->second))
                return entry;
        auto* entry = new EntryAccessible(list(), index);  // Qt's registry owns it from here
        entries_[index] = QAccessible::registerAccessibleInterface(entry);
        return entry;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* entry = dynamic_cast<const EntryAccessible*>(child);
        return entry && entry->belongsTo(list()) ? entry->rowIndex() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int i = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return list()->hasFocus() ? child(list()->caret()) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = true;
        state.extSelectable = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the pointer turns into void*: the table base lies at another
        // address than the widget base, and the caller reads the pointer as a table.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return column == 0 ? child(row) : nullptr; }
    int selectedCellCount() const override { return list()->selectedCount(); }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return list()->selectedCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return list()->count(); }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return list()->isSelected(row); }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    bool selectRow(int row) override { return mark(row, true); }
    bool unselectRow(int row) override { return mark(row, false); }

    // The selection as screen readers set it: the marks as the keyboard sets them.
    int selectedChildCount() const override { return list()->selectedCount(); }
    QAccessibleInterface* selectedChild(int n) const override
    {
        // With rows 2, 5 and 9 marked, n = 1 gives the entry of row 5, while n = 3 gives null
        // without walking the list.
        const QList<int> rows = n >= 0 && n < list()->selectedCount() ? selectedRows() : QList<int>{};
        return n < rows.size() && n >= 0 ? child(rows[n]) : nullptr;
    }
    bool isChildSelected(int row) const override { return row >= 0 && row < list()->count() && list()->isSelected(row); }
    bool selectChild(int row) override { return markByKeyboard(row, true); }
    bool deselectChild(int row) override { return markByKeyboard(row, false); }
    bool selectAll() override { return markAll(true); }
    bool clearSelection() override { return markAll(false); }

    QList<int> selectedRows() const override
    {
        QList<int> rows;
        rows.reserve(list()->selectedCount());
        // Stops once the last marked row is found: with rows 0 and 3 marked out of 1000, row 4 is
        // not looked at. The rows come out in ascending order, which selectedChild() counts by.
        for (int i = 0; i < list()->count() && rows.size() < list()->selectedCount(); ++i)
            if (list()->isSelected(i))
                rows.append(i);
        return rows;
    }

    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows())
            cells.append(child(row));
        return cells;
    }

    // The entries were read anew: the children made so far stand for nothing any more.
    void modelChange(QAccessibleTableModelChangeEvent*) override { dropEntries(); }

private:
    FileListBox* list() const { return static_cast<FileListBox*>(widget()); }

    bool mark(int row, bool on)
    {
        if (row < 0 || row >= list()->count())
            return false;
        list()->setSelected(row, on);
        return true;
    }

    // The selection calls come this way, through the list's keyboard route; the table's
    // selectRow() and unselectRow() set the mark directly through mark(). True means that the row
    // exists, even where it already had that mark.
    bool markByKeyboard(int row, bool on)
    {
        if (row < 0 || row >= list()->count())
            return false;
        list()->markByKeyboard(row, on);
        return true;
    }

    bool markAll(bool on)
    {
        list()->markAllByKeyboard(on);
        return list()->count() > 0;
    }

    void dropEntries()
    {
        // The map is emptied before the first deletion, so a call to child() made meanwhile finds
        // no id of a dying entry and cannot disturb the loop.
        for (const auto& [row, id] : std::exchange(entries_, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    mutable std::unordered_map<int, QAccessible::Id> entries_;
};

void send(FileListBox* list, QAccessible::Event type, int child = -1)
{
    QAccessibleEvent event(list, type);
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void FileListAnnouncer::install()
{
    accessiblefactory::installOnce<FileListBox, FileListAccessible>();
    atspibridge::extend();
}

void FileListAnnouncer::markChanged(FileListBox* list, int entry)
{
    if (!QAccessible::isActive())
        return;
    // The first mark posts the announcement and later ones are just counted: 50 marks in one go
    // give one queued call that finds 50. Keeping the first entry is enough, as it is read for a
    // lone mark. The call is dropped if the list is destroyed, but the announcer must still exist
    // when it runs.
    if (pendingMarks_++ == 0) {
        pendingEntry_ = entry;
        QMetaObject::invokeMethod(list, [this, list] { announceMarks(list); }, Qt::QueuedConnection);
    }
}

// One mark changed: the entry's selected state (the event Qt's bridges pass on as that state);
// several: that the selection changed within the list.
void FileListAnnouncer::announceMarks(FileListBox* list)
{
    // Reset before sending, so that a mark changed during the event posts a new call. After
    // entriesReplaced() a call still queued finds 0 and sends nothing; the row check covers a list
    // that has shrunk meanwhile.
    const int marks = std::exchange(pendingMarks_, 0);
    if (marks == 1 && pendingEntry_ < list->count())
        send(list, QAccessible::Selection, pendingEntry_);
    else if (marks > 1)
        send(list, QAccessible::SelectionWithin);
}

void FileListAnnouncer::caretMoved(FileListBox* list, int entry)
{
    // A caret moved in a list without the focus stays quiet, since a Focus event would tell the
    // tool that the focus went there.
    if (QAccessible::isActive() && list->hasFocus() && entry >= 0)
        send(list, QAccessible::Focus, entry);
}

// The list must already have the focus when this is called, or caretMoved() sends nothing.
void FileListAnnouncer::focusEntered(FileListBox* list) { caretMoved(list, list->caret()); }

void FileListAnnouncer::entriesReplaced(FileListBox* list)
{
    // Done before the early return: marks counted for the old entries must not be announced for
    // new ones that happen to have the same row numbers.
    pendingMarks_ = 0;
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(list, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}
