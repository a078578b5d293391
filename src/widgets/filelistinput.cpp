// The user's side of the file list: mouse, keyboard and the drag of the marked entries.
#include "widgets/filelistbox.h"
#include "widgets/dragdata.h"

#include "platform/files.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

// A click marks the way a desktop list with extended selection does: plain marks only the
// entry, Ctrl toggles it, Shift marks from the anchor to it (Ctrl+Shift adding to the marks).
void FileListBox::clickEntry(int i, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (anchor_ < 0)
            anchor_ = i;
        markRange(anchor_, i, ctrl);
    } else if (ctrl) {
        setMark(i, !isSelected(i));
        anchor_ = i;
    } else {
        markOnly(i);
        anchor_ = i;
    }
    moveCaret(i);
    emit clicked();
}

void FileListBox::markByKeyboard(int i, bool on)
{
    if (i < 0 || i >= count())
        return;
    setMark(i, on);
    anchor_ = i;
    moveCaret(i);
    emit clicked();
}

void FileListBox::markAllByKeyboard(bool on)
{
    if (count() == 0)
        return;
    for (int j = 0; j < count() && (on || selectedCount_ > 0); ++j)
        setMark(j, on);
    emit clicked();
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
    press_ = {};
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const int i = indexAt(event->position().toPoint());
    if (i < 0)
        return;
    const filelist::PressPlan plan = filelist::planPress(isSelected(i), event->modifiers());
    press_ = {true, plan.prepareDrag, plan.keepMarks, i, event->position().toPoint(), event->modifiers()};
    if (!plan.keepMarks)
        clickEntry(i, event->modifiers());
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void FileListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (press_.active && press_.dragPrepared && event->buttons().testFlag(Qt::LeftButton)
        && filelist::dragThresholdReached(press_.pos, event->position().toPoint()))
        startDrag();
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const Press press = press_;
    press_ = {};
    if (!press.active || !press.clickOnRelease || event->button() != Qt::LeftButton || press.entry >= count())
        return;
    // A press on a marked entry that never became a drag is a click after all; with Ctrl it
    // leaves the marks alone, since that press was meant for a drag.
    if (press.modifiers.testFlag(Qt::ControlModifier)) {
        anchor_ = press.entry;
        moveCaret(press.entry);
        emit clicked();
    } else {
        clickEntry(press.entry, Qt::NoModifier);
    }
}

void FileListBox::startDrag()
{
    press_ = {};
    emit dragStarting();
    // The drop targets act on the marks, so the data carries no names.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(fileDragMimeType), QByteArray());
    auto* drag = new QDrag(this);  // Qt deletes it once the drag is over
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

int FileListBox::keyTarget(int key) const
{
    const int page = visibleRows();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return std::max(0, caret_ - 1);
    case Qt::Key_Down:
    case Qt::Key_Right:
        return std::min(count() - 1, caret_ + 1);
    case Qt::Key_PageUp:
        return std::max(0, caret_ - page + 1);
    case Qt::Key_PageDown:
        return std::min(count() - 1, caret_ + page - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count() - 1;
    default:
        return -1;
    }
}

void FileListBox::moveCaretByKey(int target, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (anchor_ < 0)
            anchor_ = caret_;
        markRange(anchor_, target, modifiers.testFlag(Qt::ControlModifier));
    } else if (!modifiers.testFlag(Qt::ControlModifier)) {
        markOnly(target);
        anchor_ = target;
    }
    moveCaret(target);
    emit clicked();
}

// The next entry after the caret whose shown name begins with text, wrapping round; -1 if none.
int FileListBox::nextStartingWith(const QString& text) const
{
    for (int step = 1; step <= count(); ++step) {
        const int i = (caret_ + step) % count();
        if (files::displayName(names_[static_cast<std::size_t>(i)]).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    if (count() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (const int target = keyTarget(event->key()); target >= 0) {
        moveCaretByKey(target, modifiers);
    } else if (event->key() == Qt::Key_Space) {
        clickEntry(caret_, modifiers);
    } else if (event->matches(QKeySequence::SelectAll)) {
        markRange(0, count() - 1, true);
        emit clicked();
    } else if (const QString text = event->text();
               !text.isEmpty() && text.at(0).isPrint() && !event->modifiers().testFlag(Qt::ControlModifier)
               && !event->modifiers().testFlag(Qt::AltModifier)) {
        if (const int i = nextStartingWith(text); i >= 0)
            moveCaretByKey(i, Qt::NoModifier);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}
