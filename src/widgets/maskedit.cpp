/*
 * Keeps the text of a line edit in the fixed shape of a mask: edits replace characters in place
 * and leave their number as it is. The editmask functions work on plain strings, and MaskEdit
 * applies them to assignments, to reading and to the check on leaving. Keys, paste and typeOver
 * build a changed copy of the text and end in showShaped, which marks the field as changed.
 * startSession clears that mark and remembers the text that Escape restores. A changed field left
 * by the user with a required position open takes the focus back through a queued call.
 */
#include "widgets/maskedit.h"

#include "platform/dialogs.h"
#include "widgets/maskeditaccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace editmask {

Mask parse(const QString& editMask)
{
    const QStringList fields = editMask.split(QLatin1Char(';'));
    Mask mask;
    QString body = fields.value(0);
    if (body.startsWith(QLatin1Char('!'))) {
        mask.rightAligned = true;
        body.remove(0, 1);
    }
    for (const QChar c : body)
        mask.positions.append(c == QLatin1Char('0') ? c : QLatin1Char('9'));
    // Any save field other than "0" counts as true, an empty one too.
    if (fields.size() > 1)
        mask.saveLiterals = fields.at(1) != QLatin1String("0");
    if (fields.size() > 2 && !fields.at(2).isEmpty())
        mask.blank = fields.at(2).at(0);
    return mask;
}

QString assign(const Mask& mask, const QString& text)
{
    const int n = mask.size();
    // The cut comes before the alignment, so the first characters survive even under a
    // right-aligned mask. Under "!90000;1;0", "7" becomes "00007" and "123456" becomes "12345".
    QString cut = text.left(n);
    const QString padding(n - int(cut.size()), mask.blank);
    cut = mask.rightAligned ? padding + cut : cut + padding;
    for (QChar& c : cut) {
        // isDigit also accepts the digits of other scripts, so the second test limits them to
        // ASCII.
        if (!c.isDigit() || c.unicode() > 0x7f)
            c = mask.blank;
    }
    return cut;
}

QString read(const Mask& mask, const QString& shown)
{
    QString text = shown;
    if (mask.rightAligned) {
        while (!text.isEmpty() && text.front() == mask.blank)
            text.remove(0, 1);
    } else {
        while (!text.isEmpty() && text.back() == mask.blank)
            text.chop(1);
    }
    // Blanks inside the text become spaces and keep their place: "_4_2_" under "99999;1;_" loses
    // its last blank, becomes " 4 2" and is padded to " 4 2 ".
    text.replace(mask.blank, QLatin1Char(' '));
    const QString padding(qMax(0, mask.size() - int(text.size())), QLatin1Char(' '));
    return mask.rightAligned ? padding + text : text + padding;
}

int firstBlank(const Mask& mask, const QString& shown)
{
    for (int i = 0; i < mask.size(); ++i) {
        // Positions beyond the end of the shown text count as blank. The test below is for a
        // digit, so a blank of '0' passes as filled in.
        const QChar c = i < shown.size() ? shown.at(i) : mask.blank;
        if (mask.required(i) && !c.isDigit())
            return i;
    }
    return -1;
}

}  // namespace editmask

namespace {

bool isDigitKey(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Leaving the field this way is the user's choice; activation changes and popups are not.
bool isLeaveByUser(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
           || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

MaskEdit::MaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    maskedit::installAccessible();
    // Every change goes through the mask: no context menu, drops or input methods that
    // would put text in past it.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void MaskEdit::setEditMask(const QString& editMask)
{
    editMask_ = editMask;
    mask_ = editmask::parse(editMask);
    // Takes rawText and not text(), so that an assignment still waiting to be shown is carried
    // over to the new mask.
    assign(rawText());
}

void MaskEdit::assign(const QString& text)
{
    const QString shown = editmask::assign(mask_, text);
    if (!isReadOnly()) {
        setText(shown);
        startSession();
        return;
    }
    assigned_ = shown;
    // One queued call serves a whole run of assignments: after three in a row, display() lays out
    // the third only.
    if (!displayPending_) {
        displayPending_ = true;
        QMetaObject::invokeMethod(this, &MaskEdit::display, Qt::QueuedConnection);
    }
    // rawText already returns the waiting text here, so the session starts from the new value
    // before it is shown.
    startSession();
}

void MaskEdit::display()
{
    if (!displayPending_)
        return;
    displayPending_ = false;
    setText(assigned_);
}

QString MaskEdit::readThroughMask() const
{
    return editmask::read(mask_, rawText());
}

void MaskEdit::beep()
{
    QApplication::beep();
    Q_EMIT beeped();
}

void MaskEdit::startSession()
{
    textAtFocus_ = rawText();
    changed_ = false;
}

void MaskEdit::showShaped(const QString& shown, int cursor)
{
    setText(shown);
    // Has to follow setText, which moves the cursor to the end.
    setCursorPosition(cursor);
    changed_ = true;
}

bool MaskEdit::typeCharacter(QChar c)
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    QString shown = text();
    if (!isDigitKey(c) || start >= qMin(mask_.size(), int(shown.size())))
        return false;
    // The whole selection is blanked, then its first position typed: '9' over the selected "234"
    // of "12345" gives "19__5" with the cursor at 2.
    if (hasSelectedText())
        shown.replace(start, selectedText().size(), QString(selectedText().size(), mask_.blank));
    shown[start] = c;
    showShaped(shown, start + 1);
    return true;
}

void MaskEdit::blankSelectionOrAt(int position)
{
    QString shown = text();
    if (hasSelectedText()) {
        const int start = selectionStart();
        shown.replace(start, selectedText().size(), QString(selectedText().size(), mask_.blank));
        showShaped(shown, start);
    } else if (position >= 0 && position < shown.size()) {
        // Only a position within the text gets here: Backspace at the start passes -1 and does
        // nothing, and so does Cut without a selection.
        shown[position] = mask_.blank;
        showShaped(shown, position);
    }
}

bool MaskEdit::typeOver(int start, int end, const QString& typed)
{
    if (isReadOnly())
        return false;
    QString shown = text();
    const int positions = qMin(mask_.size(), int(shown.size()));
    start = std::clamp(start, 0, positions);
    // Clamped from start upwards, so an end before the start gives an empty range.
    end = std::clamp(end, start, positions);
    shown.replace(start, end - start, QString(end - start, mask_.blank));
    int at = start;
    // Works on a copy, so a refusal halfway leaves the field untouched. Typing may run on past
    // end, up to the last position: "987" over 1 to 3 of "12345" gives "19875", while "9" gives
    // "19_45".
    for (const QChar c : typed) {
        if (!isDigitKey(c) || at >= positions) {
            beep();
            return false;
        }
        shown[at++] = c;
    }
    showShaped(shown, at);
    return true;
}

// Measured from the cursor's rectangle, which the line edit draws centred on the cursor's place.
QRect MaskEdit::characterRect(int position) const
{
    const QString shown = displayText();
    if (position < 0 || position >= shown.size())
        return {};
    const QFontMetrics metrics(font());
    const QRect cursor = cursorRect();
    // The cursor's place includes scrolling and alignment, so only the text widths up to position
    // and up to the cursor have to be compared.
    const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(position))
                  - metrics.horizontalAdvance(shown.left(cursorPosition()));
    return QRect(x, cursor.top(), metrics.horizontalAdvance(shown.at(position)), metrics.height());
}

void MaskEdit::pasteTyped()
{
    const QString pasted = QApplication::clipboard()->text();
    for (const QChar c : pasted) {
        // Unlike typeOver, this keeps what was typed before a refused character: "12a4" enters 1
        // and 2, then beeps and stops.
        if (!typeCharacter(c)) {
            beep();
            return;
        }
    }
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // With nothing to take back, Escape is left to the parent widget.
        if (!changed_) {
            event->ignore();
            return;
        }
        setText(textAtFocus_);
        setCursorPosition(0);
        changed_ = false;
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteTyped();
    } else if (event->matches(QKeySequence::Cut)) {
        copy();
        blankSelectionOrAt(-1);
    } else if (event->key() == Qt::Key_Backspace) {
        blankSelectionOrAt(cursorPosition() - 1);
    } else if (event->key() == Qt::Key_Delete) {
        blankSelectionOrAt(cursorPosition());
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        if (event->text().size() != 1 || !typeCharacter(event->text().at(0)))
            beep();
    } else {
        passToLineEdit(event);
    }
}

void MaskEdit::passToLineEdit(QKeyEvent* event)
{
    // The line edit moves the cursor and the selection; its own editing keys (undo, delete to
    // the end of the line, ...) would break the shape, so what they change is taken back.
    const QString before = text();
    const int cursor = cursorPosition();
    QLineEdit::keyPressEvent(event);
    // Cursor and selection moves leave the text equal and stay as they are.
    if (text() != before) {
        setText(before);
        setCursorPosition(cursor);
        beep();
    }
}

void MaskEdit::showEvent(QShowEvent* event)
{
    startSession();
    QLineEdit::showEvent(event);
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    const bool activation = event->reason() == Qt::ActiveWindowFocusReason
                            || event->reason() == Qt::PopupFocusReason;
    // Coming back from another window or a popup continues the session, and so does a refused
    // leave; otherwise Escape would restore the half-typed text.
    if (!takingFocusBack_ && !activation)
        startSession();
    QLineEdit::focusInEvent(event);
}

void MaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // An unchanged field may be left even with blanks in it. refusingLeave_ keeps a second report
    // from being queued while one is waiting.
    if (isReadOnly() || !changed_ || refusingLeave_ || !isLeaveByUser(event->reason()))
        return;
    if (editmask::firstBlank(mask_, text()) < 0)
        return;
    // Taking the focus back is left until the focus change under way has finished.
    refusingLeave_ = true;
    QTimer::singleShot(0, this, &MaskEdit::reportInvalidLeave);
}

void MaskEdit::reportInvalidLeave()
{
    beep();
    takingFocusBack_ = true;
    setFocus(Qt::OtherFocusReason);
    takingFocusBack_ = false;
    // Looked up again, since the text may have been assigned anew since the focus was lost.
    const int blank = editmask::firstBlank(mask_, text());
    if (blank >= 0)
        setSelection(blank, 1);
    refusingLeave_ = false;
    dialogs::errorBox(QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                                     "Änderungen rückgängig zu machen."));
}
