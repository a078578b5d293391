#pragma once

// The folder tree: one root entry per root of the file system (the drives on Windows; the
// home folder, "/", mounted volumes and network shares elsewhere), each folder's subfolders
// read only when it is opened. Paths are absolute, end in the separator and take the system's
// form and rule of comparison (platform/paths.h).

#include "platform/files.h"

#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The payload of every tree entry, owned by the entry.
struct tdirname
{
    std::string Path;     // the full path, ending in the separator
    bool Loaded = false;  // the subfolders have been read
};

// The attribute filter for folders: a set of these bits.
enum tdirattr : unsigned {
    dtReadonly = 1u << 0,
    dtHidden = 1u << 1,
    dtSystem = 1u << 2,
    dtArchive = 1u << 3,
    dtNormal = 1u << 4,
    dtAll = 1u << 5,
};
using tDirType = unsigned;

// Asked for every candidate root or folder path; DoAdd starts true.
using taddfileevent = std::function<void(const std::string& Filename, bool& DoAdd)>;

// The tree's rules that need no tree, kept apart so that they can be checked on their own.
namespace dirtree {

// True when path lies below a folder named "recycled" (any case): the folder itself passes.
bool refusedBelowRecycleBin(std::string_view path);

// The attribute step of admitting a folder (the read-only attribute is never looked at).
bool admittedByAttributes(tDirType type, const files::Attributes& attributes);

// The one of roots that is the longest prefix of path, or an empty string.
std::string longestRootPrefix(const std::vector<std::string>& roots, std::string_view path);

}  // namespace dirtree

class Tdirtree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit Tdirtree(QWidget* parent = nullptr);

    // The selected folder, or "?" when nothing is selected.
    std::string Directory() const;
    // Selects the folder of value, reading folders on the way; a folder that does not exist
    // or cannot be reached leaves the selection as it was. Entries of one folder read just
    // before (known) serve in place of reading that folder again.
    void setDirectory(const std::string& value, const files::FolderEntries* known = nullptr);
    // Rebuilds the tree and selects the previous folder again (or its root, or a remembered one).
    void RereadFolders();

    tDirType DirType() const { return dirType_; }
    void setDirType(tDirType value);
    bool AllowNetwork() const { return allowNetwork_; }
    void setAllowNetwork(bool value);
    bool GoBelowRecycleBin() const { return goBelowRecycleBin_; }
    void setGoBelowRecycleBin(bool value);
    bool FastLoad() const { return fastLoad_; }
    void setFastLoad(bool value) { fastLoad_ = value; }
    bool ReadOnStart() const { return readOnStart_; }
    void setReadOnStart(bool value) { readOnStart_ = value; }
    bool Readonly() const { return readonly_; }
    void setReadonly(bool value);

    taddfileevent OnAddDir;

    // The payload of an entry of this tree (nullptr for the expand placeholders).
    static tdirname* payload(QTreeWidgetItem* item);

    // The keyboard's click on the entry at index (Enter, Space): selects it and raises OnClick.
    void pressEntry(const QModelIndex& index);

Q_SIGNALS:
    // A left-button click inside the control, or the keyboard's click: Enter or Space on an
    // entry, which it selects (the Enter that ends the editing of a label is no click), or an
    // assistive tool's press on an entry. Moving with the keys or an assistive tool's selection,
    // Directory writes and re-reads raise none.
    void OnClick();
    // The selection changed, after the root's memory of its last folder was set.
    void OnChange();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    class Entry;

    void ensureRead();
    void scanRoots();
    bool admit(const std::string& path, const files::Attributes* folder) const;
    bool hasAdmissibleSubfolder(const std::string& path) const;
    bool admittedFolder(const std::string& path, std::string_view name, files::Kind kind) const;
    // files::findEntry, taking the known entries where they are path's.
    bool findEntry(const std::string& path, const std::function<bool(std::string_view, files::Kind)>& match) const;
    void readChildren(Entry* entry, bool probeEach);
    void probeChildren(Entry* entry);
    void probe(Entry* folder) const;
    void opened(QTreeWidgetItem* item);
    void selectionChanged();
    Entry* selectedEntry() const;
    std::vector<std::string> rootPaths() const;
    Entry* rootEntry(const std::string& path) const;
    bool selectPath(const std::string& path);
    void reselectAfterScan(const std::string& remembered);

    tDirType dirType_ = dtNormal | dtAll;
    bool allowNetwork_ = true;
    bool goBelowRecycleBin_ = true;
    bool fastLoad_ = false;
    bool readOnStart_ = true;
    bool readonly_ = false;

    bool read_ = false;          // the roots were read once (the native window exists)
    bool scanComplete_ = false;  // selection changes during the scan are swallowed
    bool leftPressed_ = false;   // a left press inside started the click now ending
    std::map<std::string, std::string> lastFolder_;  // per root path
    const files::FolderEntries* known_ = nullptr;    // while setDirectory runs
    QIcon folderIcon_;
};
