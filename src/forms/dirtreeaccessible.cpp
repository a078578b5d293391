/*
 * Turns the folder tree into a flat list of accessible objects, made as they are asked for. A
 * table object answers for the tree, walks the open entries into numbered rows and hands out a
 * cell object per entry; cells read the tree live and send actions back through its event loop.
 * Signals of the tree and its model just set a shared stale flag, and the next question about rows
 * walks the tree again. Qt's registry owns the cells while the table keeps their ids. Entry rows
 * count from 0, but their child numbers from 1, child 0 being the header.
 */
#include "forms/dirtreeaccessible.h"

#include "forms/dirtree.h"
#include "widgets/accessiblefactory.h"
#include "widgets/leafaccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The header's cell, child 0: hidden, there only so that the entries' numbers are Qt's.
class HeaderCell : public LeafAccessible
{
public:
    explicit HeaderCell(Tdirtree* tree) : LeafAccessible(tree, QAccessible::ColumnHeader) {}

    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

// One entry of the tree; everything it says it reads from the tree when asked.
class EntryCell : public LeafCell, public QAccessibleActionInterface
{
public:
    EntryCell(Tdirtree* tree, const QModelIndex& index) : LeafCell(tree, QAccessible::TreeItem), index_(index) {}

    const QPersistentModelIndex& index() const { return index_; }

    // A cell can outlive its entry until the rows are next counted, so the index is tested on top
    // of the base's own condition; the methods below ask this before they use the index.
    bool isValid() const override { return LeafCell::isValid() && index_.isValid(); }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? index_.data(Qt::DisplayRole).toString() : QString();
    }

    // In screen coordinates; empty while a closed entry above hides it.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = inViewport();
        return cell.isEmpty() ? QRect() : onScreen(cell);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = LeafCell::state();
        if (isValid()) {
            // Expanded is reported only together with expandable, so an entry without children
            // never reads as open, whatever the view remembers for it.
            state.expandable = canOpen();
            state.expanded = state.expandable && tree()->isExpanded(index_);
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the interface has to come before the conversion to void*: the action
        // interface is a second base at an address of its own, and Qt turns the pointer straight
        // back into that type.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return LeafCell::interface_cast(type);
    }

    bool isSelected() const override { return isValid() && tree()->selectionModel()->isSelected(index_); }
    int rowIndex() const override;

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        return canOpen() ? QStringList{pressAction(), toggleAction()} : QStringList{pressAction()};
    }

    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction())
            return QStringLiteral("Zeigt die Dateien des Ordners");
        if (name == toggleAction())
            return QStringLiteral("Öffnet den Ordner oder schließt ihn");
        return {};
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A name that is neither action does nothing. The toggle looks at the entry's state when it
    // runs, not when it is requested: two toggles queued on a closed folder open it and then close
    // it again.
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            later([](Tdirtree* tree, const QModelIndex& index) { tree->pressEntry(index); });
        else if (name == toggleAction())
            later([](Tdirtree* tree, const QModelIndex& index) { tree->setExpanded(index, !tree->isExpanded(index)); });
    }

private:
    Tdirtree* tree() const { return static_cast<Tdirtree*>(control()); }
    bool holdsCaret() const override { return tree()->currentIndex() == index_; }
    QRect inViewport() const override { return tree()->visualRect(index_); }

    // Subfolders are there or not yet looked for (a placeholder stands for them).
    bool canOpen() const { return tree()->model()->hasChildren(index_); }

    // What an action starts runs from the event loop, on the entry while it is there: the caller
    // is answered first, as a click may open a box and an opening read a slow share.
    template <typename Step>
    void later(Step step) const
    {
        if (!isValid())
            return;
        Tdirtree* owner = tree();
        // The step captures copies and never this, since the cell may be deleted before the event
        // loop gets to it. With the tree as context object, Qt drops the call if the tree is
        // destroyed first; the persistent index covers the entry being removed meanwhile.
        QMetaObject::invokeMethod(
            owner, [owner, index = index_, step] { if (index.isValid()) step(owner, index); }, Qt::QueuedConnection);
    }

    // Persistent, so it follows the entry when rows above it come or go and turns invalid once the
    // entry is removed. keepLiveCells relies on both.
    QPersistentModelIndex index_;
};

// The tree's own object. Its caches are mutable because Qt's const questions refill them; read
// them through rows(), or after a call to it, never directly.
class DirtreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit DirtreeAccessible(Tdirtree* tree) : QAccessibleWidget(tree, QAccessible::Tree)
    {
        // Qt tells of no row that an opening or closing shows or hides; the rows are counted
        // anew after every change. The flag outlives this object should the tree's signals do so.
        const auto stale = [flag = stale_] { *flag = true; };
        // Opening and closing change the rows shown without changing the model, so the tree's two
        // signals are needed beside the model's. All are bound to the tree, not to this object,
        // hence the copy of the flag each connection holds.
        QAbstractItemModel* model = tree->model();
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, stale);
        QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, stale);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, stale);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, tree, stale);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, tree, stale);
        QObject::connect(model, &QAbstractItemModel::modelReset, tree, stale);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, stale);
    }

    ~DirtreeAccessible() override
    {
        // The registry would keep the cells after the table is gone, so the table takes out what
        // it registered. A header id of 0 means that no header was ever asked for.
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        if (header_)
            QAccessible::deleteAccessibleInterface(header_);
    }

    int childCount() const override { return rowCount() + 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return header();
        // With three rows, children 1 to 3 are rows 0 to 2; child 4 and negative numbers give
        // null.
        return index > 0 && index <= rowCount() ? cellOf(rows()[index - 1]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (header_ && child == QAccessible::accessibleInterface(header_))
            return 0;
        const auto* entry = dynamic_cast<const EntryCell*>(child);
        // An object of another kind, a cell of another tree and an entry hidden under a closed
        // folder all end as -1 here.
        const int row = entry && entry->belongsTo(tree()) ? rowOf(entry->index()) : -1;
        return row < 0 ? -1 : row + 1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // indexAt wants viewport coordinates, not those of the screen or the whole control. A
        // point over no entry gives an invalid index and so null.
        const QModelIndex index = tree()->indexAt(tree()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellOf(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = tree()->currentIndex();
        // An invalid current index is never among the rows, so the row test covers an empty tree
        // as well as a hidden entry.
        return tree()->hasFocus() && rowOf(current) >= 0 ? cellOf(current) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The row of an entry shown, or -1.
    int rowOf(const QModelIndex& index) const
    {
        // Called for its effect: it recounts when stale, so that the lookup below doesn't compare
        // with indexes from before a change.
        rows();
        return rowOf_.value(index, -1);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return column == 0 ? child(row + 1) : nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return static_cast<int>(rows().size()); }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    int selectedCellCount() const override { return selectedRowCount(); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    bool isRowSelected(int row) const override { return row >= 0 && row < rowCount() && selected(rows()[row]); }
    // As the arrow keys move it: the file list stays as it is.
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        tree()->setCurrentIndex(rows()[row]);
        return true;
    }
    // A folder tree always names a folder.
    bool unselectRow(int) override { return false; }

    QList<int> selectedRows() const override
    {
        QList<int> shown;
        // A selected entry under a closed folder has no row and is left out. The sort below is
        // needed because the selection model promises no order from top to bottom.
        for (const QModelIndex& index : tree()->selectionModel()->selectedIndexes())
            if (const int row = rowOf(index); row >= 0)
                shown.append(row);
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows())
            cells.append(child(row + 1));
        return cells;
    }

    // The event's own row numbers aren't used: the next question counts everything anew anyway.
    void modelChange(QAccessibleTableModelChangeEvent*) override { *stale_ = true; }

private:
    Tdirtree* tree() const { return static_cast<Tdirtree*>(widget()); }
    bool selected(const QModelIndex& index) const { return tree()->selectionModel()->isSelected(index); }

    QAccessibleInterface* header() const
    {
        // Looked up by id each time instead of through a kept pointer, so a header that the
        // registry has dropped is noticed and made again.
        if (QAccessibleInterface* known = header_ ? QAccessible::accessibleInterface(header_) : nullptr)
            return known;
        auto* cell = new HeaderCell(tree());  // Qt's registry owns it from here
        header_ = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

    QAccessibleInterface* cellOf(const QModelIndex& index) const
    {
        // Has to precede the lookup, because a recount files the cells under their new indexes.
        // Otherwise an entry moved from row 2 to row 3 of its folder would be missed and given a
        // second object.
        rows();
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(cells_.value(index)))
            return known;
        auto* cell = new EntryCell(tree(), index);  // Qt's registry owns it from here
        cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    // The entries shown, top to bottom: every root, and below each open entry its children.
    const std::vector<QModelIndex>& rows() const
    {
        if (*stale_)
            countRows();
        return rows_;
    }

    void countRows() const
    {
        *stale_ = false;
        rows_.clear();
        rowOf_.clear();
        const QAbstractItemModel* model = tree()->model();
        // The lambda gets itself as an argument in order to recurse, and needs the written return
        // type, which could not be deduced at the inner call. Parents come before their children:
        // an open A with A1 and A2, then B, gives A 0, A1 1, A2 2, B 3.
        const auto walk = [&](const auto& self, const QModelIndex& parent) -> void {
            for (int i = 0; i < model->rowCount(parent); ++i) {
                const QModelIndex index = model->index(i, 0, parent);
                rowOf_.insert(index, static_cast<int>(rows_.size()));
                rows_.push_back(index);
                // A closed entry ends the descent, so an open folder somewhere below it adds no
                // rows either.
                if (tree()->isExpanded(index))
                    self(self, index);
            }
        };
        walk(walk, QModelIndex());
        keepLiveCells();
    }

    // The accessible objects of entries still in the tree stay, under their entries' new
    // indexes; those of entries gone go.
    void keepLiveCells() const
    {
        // The old keys are plain indexes that may no longer fit the model, so only the ids are
        // read and each key is taken from the cell's persistent index.
        QHash<QModelIndex, QAccessible::Id> live;
        for (const QAccessible::Id id : std::as_const(cells_)) {
            const auto* cell = static_cast<const EntryCell*>(QAccessible::accessibleInterface(id));
            // The test is for being in the tree, not for being shown: cells under a closed folder
            // are kept. An id whose object the registry no longer has is simply forgotten.
            if (cell && cell->index().isValid())
                live.insert(cell->index(), id);
            else if (cell)
                QAccessible::deleteAccessibleInterface(id);
        }
        cells_ = std::move(live);
    }

    // Starts true, so the first question about rows does the first count.
    std::shared_ptr<bool> stale_ = std::make_shared<bool>(true);
    mutable std::vector<QModelIndex> rows_;
    mutable QHash<QModelIndex, int> rowOf_;
    mutable QHash<QModelIndex, QAccessible::Id> cells_;
    mutable QAccessible::Id header_ = 0;
};

// Defined down here because it needs the complete table class. It gives -1 for an entry gone,
// hidden, or with a parent object that isn't this table.
int EntryCell::rowIndex() const
{
    const auto* table = isValid() ? dynamic_cast<const DirtreeAccessible*>(parent()) : nullptr;
    return table ? table->rowOf(index_) : -1;
}

}  // namespace

void dirtreeaccessible::attach(Tdirtree* tree)
{
    // Must come before the query: a tree without an interface then gets the table right there and
    // passes the cast below, while one that Qt made earlier fails it and is deleted, leaving the
    // next query to build the table.
    accessiblefactory::installOnce<Tdirtree, DirtreeAccessible>();
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(tree);
    if (made && !dynamic_cast<DirtreeAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
