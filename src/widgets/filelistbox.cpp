#include "widgets/filelistbox.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "widgets/shownname.h"
#include "widgets/viewmarks.h"
#include "widgets/waitcursor.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// From the 100th name on, the hourglass shows until the reading ends.
constexpr std::size_t hourglassFrom = 100;

void enterOrThrow(const std::string& folder)
{
    if (const std::error_code error = files::enterFolder(folder))
        throw files::IoError(QStringLiteral("Das Verzeichnis %1 kann nicht geöffnet werden: %2")
                                 .arg(files::displayName(folder), files::germanReason(error)),
                             error);
}

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    FileListAnnouncer::install();
}

void FileListBox::setFileName(const std::string& value, files::FolderEntries known)
{
    setDirectory(value, std::move(known));
}

void FileListBox::setDirectory(const std::string& folder, files::FolderEntries known)
{
    // The process's folder is asked for only when it matters: it may have vanished.
    const bool relative = !paths::isAbsolute(folder);
    const std::string base = !directory_.empty() ? directory_ : relative ? files::currentFolder() : std::string();
    const std::string target = paths::normalised(folder, base);
    if (target == directory_)
        return;
    enterOrThrow(target);  // a failure leaves the process and the list where they were
    try {
        readCurrentFolder(target, std::move(known));
    } catch (...) {
        returnAfterFailedRead(target);
        throw;
    }
    directory_ = target;
}

// The process stands in target, which could not be read, while the list still shows the
// entries of its old folder. Back there, if the old path still leads to the very folder the
// entries came from; otherwise the list shows nothing, so that no batch acts on entries of a
// folder other than the one the process stands in.
void FileListBox::returnAfterFailedRead(const std::string& target)
{
    if (!directory_.empty() && !files::enterFolder(directory_)) {
        if (listed_ && files::folderIdentity(".") == listed_)
            return;
        showNothingIn(directory_);
        return;
    }
    showNothingIn(target);
}
std::string FileListBox::fileName() const
{
    if (caret_ < 0 || !marks_[static_cast<std::size_t>(caret_)])
        return {};
    return paths::join(directory_, names_.c_str(static_cast<std::size_t>(caret_)));
}

void FileListBox::setMask(const QString& patterns)
{
    if (patterns == mask_)
        return;
    mask_ = patterns;
    reread();
}

void FileListBox::reread()
{
    if (directory_.empty())
        return;
    // A re-read keeps nothing of the old entries, so they go before the folder is read: a big
    // folder is not held twice.
    dropEntries();
    try {
        enterOrThrow(directory_);
        readCurrentFolder(directory_, {});
    } catch (...) {
        // What the folder holds is not known any more: the list shows nothing.
        showNothingIn(directory_);
        throw;
    }
}

void FileListBox::readCurrentFolder(const std::string& shownAs, files::FolderEntries known)
{
    WaitCursor hourglass(WaitCursor::Later);
    const std::optional<files::FolderIdentity> here = files::folderIdentity(".");
    // Entries read just before serve in place of a second read where they are this very folder's.
    if (!known.identity || known.identity != here) {
        std::error_code error;
        // "." rather than the path: the entries are those of the folder the process stands in,
        // even when the path has come to name another folder since it was entered.
        known = files::readFolder(".", error, [&hourglass](std::size_t read) {
            if (read == hourglassFrom)
                hourglass.show();
        });
        if (error)
            throw files::IoError(QStringLiteral("Das Verzeichnis %1 kann nicht gelesen werden: %2")
                                     .arg(files::displayName(shownAs), files::germanReason(error)),
                                 error);
    } else if (known.names.size() >= hourglassFrom) {
        hourglass.show();  // for the sorting, the rest of the reading
    }
    listed_ = here;
    showEntries(std::move(known));
}

void FileListBox::showNothingIn(const std::string& folder)
{
    directory_ = folder;
    listed_ = files::folderIdentity(".");
    showEntries({});
}

// Quietly: showEntries follows, or the error of a re-read with showNothingIn.
void FileListBox::dropEntries()
{
    names_ = {};
    marks_ = {};
    selectedCount_ = 0;
    caret_ = -1;
    anchor_ = -1;
    press_ = {};
}

void FileListBox::showEntries(files::FolderEntries entries)
{
    // The old entries go before the new ones are filtered and sorted.
    dropEntries();
    names_ = filelist::listedNames(std::move(entries), mask_);
    marks_.assign(names_.size(), 0);
    caret_ = names_.empty() ? -1 : 0;
    anchor_ = caret_;
    press_ = {};
    updateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    announcer_.entriesReplaced(this);
}

std::size_t FileListBox::checked(int i) const
{
    if (i < 0 || i >= count())
        throw std::out_of_range("no entry " + std::to_string(i));
    return static_cast<std::size_t>(i);
}

bool FileListBox::isSelected(int i) const
{
    return i >= 0 && i < count() && marks_[static_cast<std::size_t>(i)];
}

void FileListBox::setSelected(int i, bool on)
{
    if (i >= 0 && i < count())
        setMark(i, on);
}

void FileListBox::setMark(int i, bool on)
{
    unsigned char& mark = marks_[static_cast<std::size_t>(i)];
    if (bool(mark) == on)
        return;
    mark = on;
    selectedCount_ += on ? 1 : -1;
    updateRow(i);
    announcer_.markChanged(this, i);
}

void FileListBox::setCaret(int i)
{
    if (i >= 0 && i < count())
        moveCaret(i);
}

void FileListBox::moveCaret(int i)
{
    const int old = caret_;
    caret_ = i;
    updateRow(old);
    updateRow(i);
    ensureVisible(i);
    announcer_.caretMoved(this, i);
}

void FileListBox::markOnly(int i) { markRange(i, i, false); }

void FileListBox::markRange(int from, int to, bool keepOthers)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    if (!keepOthers && selectedCount_ > 0) {
        for (int j = 0; j < count(); ++j)
            if (j < low || j > high)
                setMark(j, false);
    }
    for (int j = low; j <= high; ++j)
        setMark(j, true);
}

void FileListBox::setItemHeight(int px)
{
    itemHeight_ = std::max(1, px);
    updateScrollBar();
    viewport()->update();
}

int FileListBox::visibleRows() const { return std::max(1, viewport()->height() / itemHeight_); }

int FileListBox::indexAt(QPoint viewportPos) const
{
    if (viewportPos.y() < 0 || viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return -1;
    const int i = verticalScrollBar()->value() + viewportPos.y() / itemHeight_;
    return i < count() ? i : -1;
}

QRect FileListBox::entryRect(int i) const
{
    return QRect(0, (i - verticalScrollBar()->value()) * itemHeight_, viewport()->width(), itemHeight_);
}

void FileListBox::updateScrollBar()
{
    const int rows = visibleRows();
    verticalScrollBar()->setRange(0, std::max(0, count() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
}

void FileListBox::ensureVisible(int i)
{
    QScrollBar* bar = verticalScrollBar();
    const int rows = visibleRows();
    if (i < bar->value())
        bar->setValue(i);
    else if (i >= bar->value() + rows)
        bar->setValue(i - rows + 1);
}

// Only a row on screen is repainted, so marking many entries costs no painting.
void FileListBox::updateRow(int i)
{
    if (i < 0 || !isVisible())
        return;
    const int top = (i - verticalScrollBar()->value()) * itemHeight_;
    if (top + itemHeight_ <= 0 || top >= viewport()->height())
        return;
    viewport()->update(0, top, viewport()->width(), itemHeight_);
}

void FileListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
    const int last = std::min(count(), first + visibleRows() + 1);
    const int width = viewport()->width();
    const QPalette colours = viewmarks::withInactiveSelection(palette());
    const QPalette::ColorGroup group = viewmarks::groupOf(this);
    for (int i = first; i < last; ++i) {
        const QRect row(0, (i - first) * itemHeight_, width, itemHeight_);
        const bool marked = marks_[static_cast<std::size_t>(i)];
        if (marked)
            painter.fillRect(row, colours.brush(group, QPalette::Highlight));
        const QColor text = colours.color(group, marked ? QPalette::HighlightedText : QPalette::Text);
        painter.setPen(text);
        painter.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         shownName(names_[static_cast<std::size_t>(i)]));
        if (i == caret_ && hasFocus())
            viewmarks::drawFocusMark(painter, row, text);
    }
}

void FileListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

// The marks take other colours with the focus, the caret's entry its focus mark.
void FileListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    announcer_.focusEntered(this);
}

void FileListBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
