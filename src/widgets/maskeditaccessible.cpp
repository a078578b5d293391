/*
 * Gives assistive tools the text, selection, cursor and edits of a MaskEdit through Qt's
 * accessible interfaces. Reads are passed to the field at the time of asking, so nothing is stored
 * here that could go stale. Edits all end in MaskEdit::typeOver, which keeps the mask's shape and
 * refuses an unfit text as a whole. The constructor of MaskEdit calls installAccessible, which
 * ties this class to that widget.
 */
#include "widgets/maskeditaccessible.h"

#include "widgets/accessiblefactory.h"
#include "widgets/maskedit.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

class MaskEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit MaskEditAccessible(MaskEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Read-only or not is asked each time: the field is made, and named, before it is made
    // read-only.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A null answer tells the tool that the field cannot be edited at present.
        if (type == QAccessible::EditableTextInterface)
            return edit()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? edit()->displayText() : QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        // Blanks all positions and types from the left, whatever the mask's alignment: "42" in a
        // field of five with blank '_' gives "42___".
        if (kind == QAccessible::Value)
            edit()->typeOver(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    // The text interface, as Qt's own line edit offers it.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // A line edit has one selection at most, with index 0; for another index, start and end
        // stay 0.
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *start = edit()->selectionStart();
        *end = *start + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // With room for a single selection, adding one replaces the present one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // QLineEdit takes a start and a length, so the end is turned into a distance after both
        // offsets are clamped.
        if (index == 0)
            edit()->setSelection(within(start), within(end) - within(start));
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // Offsets outside the text are brought to its ends: of "12345", 3 to 99 gives "45".
        return start > end ? QString() : edit()->displayText().mid(within(start), within(end) - within(start));
    }
    int characterCount() const override { return int(edit()->displayText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect shown = edit()->characterRect(offset);
        // The field answers in its own coordinates, tools expect those of the screen. An offset
        // outside the text stays an empty rectangle.
        return shown.isEmpty() ? QRect() : QRect(edit()->mapToGlobal(shown.topLeft()), shown.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return edit()->cursorPositionAt(edit()->mapFromGlobal(point)); }
    void scrollToSubstring(int, int) override {}  // the field always shows all of its positions
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

    // Edits go through the mask: its positions stay, so inserting types over them.
    void deleteText(int start, int end) override { edit()->typeOver(start, end, {}); }
    // The empty range blanks nothing beforehand, so "9" inserted at 1 into "12345" gives "19345".
    void insertText(int offset, const QString& text) override { edit()->typeOver(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { edit()->typeOver(start, end, text); }

private:
    // The cast holds because the constructor accepts nothing but a MaskEdit.
    MaskEdit* edit() const { return static_cast<MaskEdit*>(widget()); }

    // An offset a tool gives, brought into the text.
    int within(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

}  // namespace

namespace maskedit {

void installAccessible()
{
    accessiblefactory::installOnce<MaskEdit, MaskEditAccessible>();
}

}  // namespace maskedit
