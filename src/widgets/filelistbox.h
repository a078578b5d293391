#pragma once

// The file list box: the files of one folder that match a pattern list, with one mark per entry
// and a keyboard caret. The listed folder is always the process's current folder. Entries keep
// the exact bytes the folder listed them with; only the screen decodes them.

#include "platform/files.h"
#include "widgets/filelistaccessible.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filelist {

// One wildcard pattern of a pattern list, matched without regard to case: "*" any run of
// characters, "?" one character. A trailing ".*" also matches names without an extension, so
// "*.*" matches every name; a trailing "." matches names without an extension too ("*." lists
// them all). Blanks count as written. A pattern that is empty or holds a character no file name pattern
// may hold (< > : " / \ | or a control character) is invalid and matches nothing.
class NamePattern
{
public:
    explicit NamePattern(const QString& pattern);
    bool valid() const { return valid_; }
    bool matchesAll() const { return matchesAll_; }
    bool matches(std::string_view name) const;

private:
    std::string ascii_;    // the pattern with ASCII letters in lower case
    std::u32string wide_;  // the pattern case-folded, for names or patterns beyond ASCII
    bool isAscii_ = true;
    bool valid_ = false;
    bool matchesAll_ = false;
};

// The patterns of a ";"-separated list, in order, empty ones included.
std::vector<QString> splitPatterns(const QString& patterns);

bool matchesPattern(std::string_view name, const QString& pattern);

// The entries of a list: every name once per pattern of the list it matches, in the program's
// order of names (collation.h; a name matching two patterns stands twice, side by side).
files::NameList applyMask(files::NameList names, const QString& patterns);

// The entries a list shows of a folder's entries: its files that are neither hidden nor system
// files, through applyMask.
files::NameList listedNames(files::FolderEntries entries, const QString& patterns);

// How a left press on an entry acts: on an entry already marked (Shift not held) the marks
// stay as they are and a drag is prepared; elsewhere the marks change at once, and only a
// plain press (no Ctrl, no Shift) prepares a drag.
struct PressPlan
{
    bool keepMarks = false;
    bool prepareDrag = false;
};
PressPlan planPress(bool entryMarked, Qt::KeyboardModifiers modifiers);

// A prepared drag starts once the pointer moved this far in either direction.
constexpr int dragThreshold = 5;
bool dragThresholdReached(QPoint pressed, QPoint now);

}  // namespace filelist

class FileListBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    // A folder path, taken like setDirectory.
    void setFileName(const std::string& value, files::FolderEntries known = {});
    // Enters the folder and reads it; the same folder again does nothing. Throws files::IoError
    // when the folder cannot be entered or read. Whatever happens, the entries shown are those
    // of the process's current folder, or there are none: a folder that cannot be entered
    // leaves the process and the list as they were; one that is entered but cannot be read
    // sends the process back to the listed folder, and where that is no longer possible (the
    // folder has gone, or its path leads to another folder now) the list is emptied. Entries
    // of the same folder read just before (known) are taken in place of a second read.
    void setDirectory(const std::string& folder, files::FolderEntries known = {});
    const std::string& directory() const { return directory_; }
    // The full path of the caret entry while it is marked, else "".
    std::string fileName() const;

    // A ";"-separated pattern list, initially "*.*"; another text re-reads the list.
    void setMask(const QString& patterns);
    QString mask() const { return mask_; }

    // Enters the folder again and reads it: all marks dropped, caret on the first entry.
    // Throws files::IoError, with the list emptied, when the folder cannot be entered or read.
    void reread();

    int count() const { return static_cast<int>(names_.size()); }
    std::string item(int i) const { return std::string(names_[checked(i)]); }
    bool isSelected(int i) const;
    void setSelected(int i, bool on);  // leaves the caret where it is
    int selectedCount() const { return selectedCount_; }
    int caret() const { return caret_; }  // -1 while the list is empty
    void setCaret(int i);
    // Marking as the keyboard marks, for assistive tools: the entry's mark set or taken away
    // with the caret brought to it (Ctrl+Space), every entry marked (Ctrl+A) or none; each
    // reports a click, as the keys do.
    void markByKeyboard(int i, bool on);
    void markAllByKeyboard(bool on);
    void setItemHeight(int px);
    int itemHeight() const { return itemHeight_; }
    // The entry under a point of the viewport, or -1.
    int indexAt(QPoint viewportPos) const;
    // Where entry i is drawn in the viewport (outside it while scrolled away).
    QRect entryRect(int i) const;

Q_SIGNALS:
    // User input by mouse or keyboard acted on the marks or the caret.
    void clicked();
    // A drag of the marked entries is about to run.
    void dragStarting();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readCurrentFolder(const std::string& shownAs, files::FolderEntries known);
    void returnAfterFailedRead(const std::string& target);
    void showNothingIn(const std::string& folder);
    void dropEntries();
    void showEntries(files::FolderEntries entries);
    std::size_t checked(int i) const;
    void clickEntry(int i, Qt::KeyboardModifiers modifiers);
    void moveCaretByKey(int target, Qt::KeyboardModifiers modifiers);
    int keyTarget(int key) const;
    int nextStartingWith(const QString& text) const;
    void markOnly(int i);
    void markRange(int from, int to, bool keepOthers);
    void setMark(int i, bool on);
    void moveCaret(int i);
    void ensureVisible(int i);
    int visibleRows() const;
    void updateScrollBar();
    void updateRow(int i);
    void startDrag();

    std::string directory_;
    std::optional<files::FolderIdentity> listed_;  // the folder the entries were read from
    QString mask_ = QStringLiteral("*.*");
    files::NameList names_;
    std::vector<unsigned char> marks_;
    int selectedCount_ = 0;
    int caret_ = -1;
    int anchor_ = -1;
    int itemHeight_ = 13;

    // A left press that may still become a drag, or (on a marked entry) a click on release.
    struct Press
    {
        bool active = false;
        bool dragPrepared = false;
        bool clickOnRelease = false;
        int entry = -1;
        QPoint pos;
        Qt::KeyboardModifiers modifiers;
    };
    Press press_;
    FileListAnnouncer announcer_;
};
