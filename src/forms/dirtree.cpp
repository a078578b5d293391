#include "forms/dirtree.h"

#include "forms/dirtreeaccessible.h"
#include "platform/collation.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "widgets/presskey.h"
#include "widgets/shownname.h"
#include "widgets/viewmarks.h"
#include "widgets/waitcursor.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The child an entry holds in place of subfolders not read yet, so that it shows an expand
// button. Its item type tells the two kinds apart; nothing reads the text it shows.
enum PlaceholderType : int {
    unreadPlaceholder = QTreeWidgetItem::UserType + 2,  // a root not looked into at all
    probedPlaceholder = QTreeWidgetItem::UserType + 3,  // at least one admissible subfolder seen
};

QString placeholderText(PlaceholderType type)
{
    return type == unreadPlaceholder ? QStringLiteral("u**") : QStringLiteral(" ");
}

// One tree update: nothing is drawn until it ends.
class TreeUpdate
{
public:
    // Keeps the earlier state, so that nested updates work: when setDirectory triggers scanRoots,
    // the inner end restores "disabled" and drawing resumes only with the outer one.
    explicit TreeUpdate(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~TreeUpdate() { widget_->setUpdatesEnabled(was_); }
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;

private:
    QWidget* widget_;
    bool was_;
};

// The entries a tree reads from in place of a folder, for as long as one call runs.
class KnownEntries
{
public:
    // Holds a reference to the tree's own pointer and puts the former value back at the end, so a
    // nested setDirectory cannot leave its entries behind. The entries are not copied and must
    // outlive this object.
    KnownEntries(const files::FolderEntries*& slot, const files::FolderEntries* entries) : slot_(slot), was_(slot)
    {
        slot_ = entries;
    }
    ~KnownEntries() { slot_ = was_; }
    KnownEntries(const KnownEntries&) = delete;
    KnownEntries& operator=(const KnownEntries&) = delete;

private:
    const files::FolderEntries*& slot_;
    const files::FolderEntries* was_;
};

}  // namespace

// A tree entry with its payload; it owns the payload and frees it with itself.
class Tdirtree::Entry : public QTreeWidgetItem
{
public:
    // Placeholders are plain items with another type number; this one must be checked before an
    // item from the tree is cast to Entry.
    static constexpr int type = QTreeWidgetItem::UserType + 1;

    Entry(std::string path, const QString& text, const QIcon& icon) : QTreeWidgetItem(type)
    {
        payload.Path = std::move(path);
        setText(0, text);
        setIcon(0, icon);
        // Entries are editable in either mode; setReadonly decides through the edit triggers
        // whether an edit can start.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }

    void addPlaceholder(PlaceholderType kind)
    {
        auto* placeholder = new QTreeWidgetItem(this, QStringList{placeholderText(kind)}, kind);
        placeholder->setFlags(Qt::ItemIsEnabled);
    }

    // A root that was left unread at the scan (a removable, optical or unknown volume, or any
    // root with FastLoad) and has not been opened since.
    bool unread() const { return childCount() > 0 && child(0)->type() == unreadPlaceholder; }

    tdirname payload;
    bool probed = false;  // looked for one subfolder to decide on the expand button
};

namespace dirtree {

// The bin itself passes, only what lies below it is refused. With "/" as separator the bin text
// has 10 characters: in "/x/Recycled/" it is found at 2 and 2 + 10 equals the length 12, so the
// result is false; "/x/Recycled/a/" has 14, so it is true. Only ASCII letters are lowered.
bool refusedBelowRecycleBin(std::string_view path)
{
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    const std::string bin = paths::separator + std::string("recycled") + paths::separator;
    const std::size_t at = lower.find(bin);
    return at != std::string::npos && at + bin.size() < lower.size();
}

bool admittedByAttributes(tDirType type, const files::Attributes& a)
{
    if (type & dtAll)
        return true;
    // Each mark needs its own flag: a folder both hidden and system is refused unless dtHidden and
    // dtSystem are both set.
    if ((a.hidden && !(type & dtHidden)) || (a.system && !(type & dtSystem)) || (a.archive && !(type & dtArchive)))
        return false;
    // The marks that are left all have their flags. Without dtNormal an unmarked folder is
    // refused, so dtHidden alone lists hidden folders and no plain ones.
    return (type & dtNormal) || a.hidden || a.system || a.archive;
}

// Roots may lie inside each other: with "/" and "/home/", the path "/home/a/" belongs to "/home/".
// The result is empty when no root fits.
std::string longestRootPrefix(const std::vector<std::string>& roots, std::string_view path)
{
    std::string best;
    for (const std::string& root : roots) {
        if (root.size() > best.size() && paths::startsWith(path, root))
            best = root;
    }
    return best;
}

}  // namespace dirtree

Tdirtree::Tdirtree(QWidget* parent) : QTreeWidget(parent), folderIcon_(shell::folderIcon())
{
    setHeaderHidden(true);
    setColumnCount(1);
    // A label wider than the tree is shown whole: the tree scrolls sideways, its scroll bar
    // there only when needed.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAccessibleName(QStringLiteral("Ordner"));
    setReadonly(false);
    connect(this, &QTreeWidget::itemExpanded, this, &Tdirtree::opened);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &Tdirtree::selectionChanged);

    const std::string current = files::currentFolder();
    std::vector<std::string> paths;
    for (const files::Root& root : files::roots())
        paths.push_back(root.path);
    if (const std::string root = dirtree::longestRootPrefix(paths, current); !root.empty())
        lastFolder_[root] = paths::treeForm(current);
    dirtreeaccessible::attach(this);
}

// Null for a null item and for a placeholder, so callers can test the result instead of the type.
tdirname* Tdirtree::payload(QTreeWidgetItem* item)
{
    return item && item->type() == Entry::type ? &static_cast<Entry*>(item)->payload : nullptr;
}

// Returns "?" when no entry is selected. setDirectory ignores that value, so a remembered result
// can be passed back unchecked.
std::string Tdirtree::Directory() const
{
    const Entry* entry = selectedEntry();
    return entry ? entry->payload.Path : std::string("?");
}

void Tdirtree::setDirectory(const std::string& value, const files::FolderEntries* known)
{
    if (value == "?" || value.empty())
        return;
    const std::string path = paths::treeForm(paths::withSeparator(value));
    WaitCursor wait;
    TreeUpdate update(this);
    // Must be in place before ensureRead, because the scan of the roots also looks for subfolders
    // through findEntry.
    const KnownEntries scope(known_, known);
    ensureRead();
    selectPath(path);
}

void Tdirtree::RereadFolders()
{
    // Taken as a copy before the scan, which deletes the entries that hold the paths.
    const std::string remembered = Directory();
    // Keeps ensureRead, called by setDirectory below, from scanning a second time.
    read_ = true;
    scanRoots();
    setDirectory(remembered);
    reselectAfterScan(remembered);
}

// Before the first read the value is only stored and the coming scan uses it. Later the whole tree
// is read again, because loaded levels were filtered with the old value; the other two filter
// setters work alike.
void Tdirtree::setDirType(tDirType value)
{
    dirType_ = value;
    if (read_)
        RereadFolders();
}

void Tdirtree::setAllowNetwork(bool value)
{
    allowNetwork_ = value;
    if (read_)
        RereadFolders();
}

void Tdirtree::setGoBelowRecycleBin(bool value)
{
    goBelowRecycleBin_ = value;
    if (read_)
        RereadFolders();
}

void Tdirtree::setReadonly(bool value)
{
    readonly_ = value;
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void Tdirtree::showEvent(QShowEvent* event)
{
    // Comes before the base class, so the roots are there when the tree is first shown.
    ensureRead();
    QTreeWidget::showEvent(event);
}

void Tdirtree::mousePressEvent(QMouseEvent* event)
{
    // Set even when the press is not passed on: a left click on empty space keeps the selection
    // but still emits OnClick on release.
    leftPressed_ = event->button() == Qt::LeftButton;
    // Only a left press on an entry selects, as in a folder tree: a press on empty space or
    // with another button would otherwise change the folder without the click that follows it.
    if (leftPressed_ && indexAt(event->position().toPoint()).isValid())
        QTreeWidget::mousePressEvent(event);
}

void Tdirtree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here and not in mousePressEvent; without this its
    // release would not count as a click.
    leftPressed_ = event->button() == Qt::LeftButton;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void Tdirtree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // A press that is dragged out of the viewport and released there is no click.
    const bool click = event->button() == Qt::LeftButton && leftPressed_
                       && viewport()->rect().contains(event->position().toPoint());
    // Cleared before OnClick is emitted, so a handler that runs events finds the press finished.
    if (event->button() == Qt::LeftButton)
        leftPressed_ = false;
    if (click)
        Q_EMIT OnClick();
}

void Tdirtree::keyPressEvent(QKeyEvent* event)
{
    // The Enter that ends the editing of a label comes here from the editor, which has the focus.
    if (!isPressKey(event) || !hasFocus() || !payload(currentItem()))
        return QTreeWidget::keyPressEvent(event);
    if (event->isAutoRepeat())
        return;
    pressEntry(currentIndex());
}

// Space is the click here, so a search never starts with a blank; Qt would start one for
// Ctrl+Space and move to a label that starts with a blank (Windows names a drive without a
// label " (C:)").
void Tdirtree::keyboardSearch(const QString& search)
{
    if (!search.startsWith(QLatin1Char(' ')))
        QTreeWidget::keyboardSearch(search);
}

void Tdirtree::pressEntry(const QModelIndex& index)
{
    if (!payload(itemFromIndex(index)))
        return;
    setCurrentIndex(index);
    Q_EMIT OnClick();
}

// The current entry shows the focus mark whenever the tree has the focus, not only once the
// Tab key has moved it: a keyboard user starts out in the tree. Without the focus the selection
// takes the inactive colours, as in the file list.
void Tdirtree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    row.palette = viewmarks::withInactiveSelection(row.palette);
    if (!hasFocus())
        row.state &= ~QStyle::State_Active;
    QTreeWidget::drawRow(painter, row, index);
    if (hasFocus() && index == currentIndex()) {
        const QPalette::ColorRole text = selectionModel()->isSelected(index) ? QPalette::HighlightedText : QPalette::Text;
        viewmarks::drawFocusMark(*painter, visualRect(index), row.palette.color(viewmarks::groupOf(this), text));
    }
}

// A folder tree always names a folder: Ctrl (Ctrl+Space, Ctrl+click) never takes the
// selection away, it only selects.
QItemSelectionModel::SelectionFlags Tdirtree::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
    return flags.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : flags;
}

// The roots are read once, when the control first needs them (shown or written to).
void Tdirtree::ensureRead()
{
    if (read_)
        return;
    // Set before the scan, since scanRoots processes events and a call arriving from there would
    // start another one. With readOnStart_ off the tree stays empty until RereadFolders runs.
    read_ = true;
    if (readOnStart_)
        scanRoots();
}

void Tdirtree::scanRoots()
{
    WaitCursor wait;
    // Silences selectionChanged while clear() drops the selected entry, so no OnChange is sent for
    // a half-built tree.
    scanComplete_ = false;
    {
        TreeUpdate update(this);
        clear();
        // Pending events other than user input run here, with the old entries already gone.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::string home = files::homeFolder();
        for (const files::Root& root : files::roots()) {
            // Roots are passed without attributes: the attribute filter does not apply to them,
            // but the recycle bin rule and OnAddDir do.
            if ((!allowNetwork_ && root.kind == files::RootKind::Remote) || !admit(root.path, nullptr))
                continue;
            auto* entry = new Entry(root.path, shell::displayName(root.path), shell::rootIcon(root.kind, root.path == home));
            using K = files::RootKind;
            // Looking for a subfolder means reading the root's folder. These roots are spared that
            // and get an expand button unchecked; it disappears on opening if nothing is found.
            const bool untouched = fastLoad_ || root.kind == K::Unknown || root.kind == K::NoRoot
                                   || root.kind == K::Removable || root.kind == K::Optical;
            if (untouched)
                entry->addPlaceholder(unreadPlaceholder);
            else if (hasAdmissibleSubfolder(root.path))
                entry->addPlaceholder(probedPlaceholder);
            entry->probed = true;
            addTopLevelItem(entry);
        }
    }
    scanComplete_ = true;
}

bool Tdirtree::admit(const std::string& path, const files::Attributes* folder) const
{
    if (!goBelowRecycleBin_ && dirtree::refusedBelowRecycleBin(path))
        return false;
    if (OnAddDir) {
        bool add = true;
        OnAddDir(path, add);
        if (!add)
            return false;
    }
    return !folder || dirtree::admittedByAttributes(dirType_, *folder);
}

bool Tdirtree::admittedFolder(const std::string& path, std::string_view name, files::Kind kind) const
{
    if (kind != files::Kind::Directory)
        return false;
    // Read after the kind check, so plain files cost no attribute lookup.
    const files::Attributes attributes = files::attributesOf(path, name, kind);
    return admit(paths::childFolder(path, name), &attributes);
}

bool Tdirtree::findEntry(const std::string& path, const std::function<bool(std::string_view, files::Kind)>& match) const
{
    // The known entries replace only their own folder. With those of /a/b at hand, /a is still
    // read from disk while the path is walked.
    if (!known_ || !paths::same(known_->folder, path))
        return files::findEntry(path, match);
    // names and kinds run in parallel, and as in files::findEntry a true from match ends the
    // search.
    for (std::size_t i = 0; i < known_->names.size(); ++i)
        if (match(known_->names[i], known_->kinds[i]))
            return true;
    return false;
}

// Stops at the first admitted subfolder, but a folder holding only files is read to its end.
bool Tdirtree::hasAdmissibleSubfolder(const std::string& path) const
{
    return findEntry(path, [&](std::string_view name, files::Kind kind) { return admittedFolder(path, name, kind); });
}

void Tdirtree::readChildren(Entry* entry, bool probeEach)
{
    if (entry->payload.Loaded)
        return;
    qDeleteAll(entry->takeChildren());
    entry->payload.Loaded = true;
    const std::string& path = entry->payload.Path;
    std::vector<std::string> names;
    std::vector<QString> shown;
    // An unreadable or vanished folder simply has no subfolders to show.
    findEntry(path, [&](std::string_view name, files::Kind kind) {
        if (admittedFolder(path, name, kind)) {
            names.emplace_back(name);
            shown.push_back(shownName(name));
        }
        return false;
    });
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(names.size()));
    for (const std::uint32_t i : collation::sortedOrder(names)) {
        auto* child = new Entry(paths::childFolder(path, names[i]), shown[i], folderIcon_);
        if (probeEach)
            probe(child);  // before it joins the tree, where every added placeholder costs a model update
        children.append(child);
    }
    entry->addChildren(children);
}

// Needed for children that selectPath loaded without probing; for those already probed it costs
// only the flag test.
void Tdirtree::probeChildren(Entry* entry)
{
    for (int i = 0; i < entry->childCount(); ++i) {
        auto* child = entry->child(i);
        if (child->type() != Entry::type)
            continue;
        probe(static_cast<Entry*>(child));
    }
}

void Tdirtree::probe(Entry* folder) const
{
    if (folder->probed)
        return;
    folder->probed = true;
    // A folder that is loaded or has children needs no search, as its real children already decide
    // on the button.
    if (!folder->payload.Loaded && folder->childCount() == 0 && hasAdmissibleSubfolder(folder->payload.Path))
        folder->addPlaceholder(probedPlaceholder);
}

// Runs for expansions by the user and for those made by selectPath, so the siblings along a
// selected path get their expand buttons too.
void Tdirtree::opened(QTreeWidgetItem* item)
{
    if (item->type() != Entry::type)
        return;
    WaitCursor wait;
    TreeUpdate update(this);
    auto* entry = static_cast<Entry*>(item);
    readChildren(entry, true);
    probeChildren(entry);
}

void Tdirtree::selectionChanged()
{
    if (!scanComplete_)
        return;
    Entry* entry = selectedEntry();
    if (!entry)
        return;
    QTreeWidgetItem* top = entry;
    while (top->parent())
        top = top->parent();
    // Top-level items come only from scanRoots and are all Entry objects, which allows the cast.
    // The memory is updated before OnChange, so handlers see the new state.
    lastFolder_[static_cast<Entry*>(top)->payload.Path] = entry->payload.Path;
    Q_EMIT OnChange();
}

Tdirtree::Entry* Tdirtree::selectedEntry() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Looking at the first item is enough in single selection mode.
    return !items.isEmpty() && items.first()->type() == Entry::type ? static_cast<Entry*>(items.first()) : nullptr;
}

std::vector<std::string> Tdirtree::rootPaths() const
{
    std::vector<std::string> paths;
    for (int i = 0; i < topLevelItemCount(); ++i)
        paths.push_back(static_cast<Entry*>(topLevelItem(i))->payload.Path);
    return paths;
}

Tdirtree::Entry* Tdirtree::rootEntry(const std::string& path) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* top = static_cast<Entry*>(topLevelItem(i));
        if (paths::same(top->payload.Path, path))
            return top;
    }
    return nullptr;
}

// Walks from the root that is the longest prefix of path down one level per component;
// returns false, leaving the selection alone, when a level is missing or refused.
bool Tdirtree::selectPath(const std::string& path)
{
    const std::string root = dirtree::longestRootPrefix(rootPaths(), path);
    if (root.empty() || (!paths::same(path, root) && !files::isFolder(path)))
        return false;
    Entry* entry = rootEntry(root);
    readChildren(entry, false);
    for (const std::string& name : paths::componentsBelow(root, path)) {
        const std::string wanted = paths::childFolder(entry->payload.Path, name);
        Entry* next = nullptr;
        for (int i = 0; i < entry->childCount() && !next; ++i) {
            if (const tdirname* child = payload(entry->child(i)); child && paths::same(child->Path, wanted))
                next = static_cast<Entry*>(entry->child(i));
        }
        if (!next)
            return false;
        entry = next;
        readChildren(entry, false);
    }
    std::vector<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* up = entry->parent(); up; up = up->parent())
        ancestors.push_back(up);
    std::for_each(ancestors.rbegin(), ancestors.rend(), [](QTreeWidgetItem* item) { item->setExpanded(true); });
    setCurrentItem(entry);
    scrollToItem(entry, QAbstractItemView::PositionAtTop);
    return true;
}

// What RereadFolders does when the remembered folder could not be selected again (it is gone,
// refused now, or nothing was selected): it selects the remembered folder's root; failing that,
// it takes the first root that is not unread (Entry::unread), or the last root where all are,
// and selects that root's remembered folder, or the root itself where that folder cannot be
// selected.
void Tdirtree::reselectAfterScan(const std::string& remembered)
{
    if (topLevelItemCount() == 0 || selectedEntry())
        return;
    if (const std::string root = dirtree::longestRootPrefix(rootPaths(), remembered); !root.empty())
        setDirectory(root);
    if (selectedEntry())
        return;
    int index = 0;
    while (static_cast<Entry*>(topLevelItem(index))->unread() && index + 1 < topLevelItemCount())
        ++index;
    auto* root = static_cast<Entry*>(topLevelItem(index));
    const auto memory = lastFolder_.find(root->payload.Path);
    const std::string last = memory != lastFolder_.end() ? memory->second : root->payload.Path;
    setDirectory(last);
    if (Directory() != last)
        setCurrentItem(root);
}
