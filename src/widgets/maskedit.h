#pragma once

// A line edit whose text is kept in the shape of an edit mask "body;save;blank": one position
// per body character, '0' a required digit, '9' an optional digit; a leading '!' aligns an
// assigned text to the right. The field always shows exactly one character per position, a
// digit or the mask's blank character.

#include <QLineEdit>
#include <QRect>
#include <QString>

namespace editmask {

struct Mask
{
    QString positions;          // '0' or '9' per position; other characters count as '9'
    bool rightAligned = false;  // the body began with '!'
    bool saveLiterals = true;   // kept for the mask's round trip; our masks have no literals
    QChar blank = QLatin1Char('_');

    int size() const { return int(positions.size()); }
    bool required(int position) const { return positions.at(position) == QLatin1Char('0'); }
};

// "!90000;1;0" → five positions, right-aligned, blank '0'. A missing blank field means '_',
// a missing save field means 1.
Mask parse(const QString& editMask);

// The text shown after assigning text: aligned as the mask says, cut to the positions, and
// every character that is no digit (a space among them) shown as the blank.
QString assign(const Mask& mask, const QString& text);

// The text read through the mask from what is shown: the blanks on the aligned side's far end
// are dropped, the remaining blanks read as spaces, and the result is padded with spaces on
// the dropped side to the full width ("00001" under "!90000;1;0" reads "    1", "42___"
// under "00000;1;_" reads "42   ").
QString read(const Mask& mask, const QString& shown);

// The first required position that holds the blank, or -1 when every one holds a digit.
int firstBlank(const Mask& mask, const QString& shown);

}  // namespace editmask

class MaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& editMask);
    QString editMask() const { return editMask_; }

    // Assigning the text property: the text goes through the mask.
    void assign(const QString& text);
    // The characters as shown, blanks included.
    QString rawText() const { return displayPending_ ? assigned_ : text(); }
    QString readThroughMask() const;

    // An edit as the keys make one, for assistive tools: the positions from start to end
    // blanked, then typed from start. A character that is no digit or falls past the positions
    // refuses the whole edit (with a beep), and a read-only field refuses every edit; a refused
    // edit changes nothing.
    bool typeOver(int start, int end, const QString& typed);
    // Where the character at position is drawn, in the field's coordinates; empty past the text.
    QRect characterRect(int position) const;

    // True from leaving the field with a blank position until the field has taken the focus
    // back and reported it; an owner can refuse a click that took the focus meanwhile.
    bool isRefusingLeave() const { return refusingLeave_; }

Q_SIGNALS:
    // Every refused key and every refused leave beeps; the beep itself cannot be observed.
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void beep();
    void startSession();
    bool typeCharacter(QChar c);
    void blankSelectionOrAt(int position);
    void pasteTyped();
    void passToLineEdit(QKeyEvent* event);
    void showShaped(const QString& shown, int cursor);
    void reportInvalidLeave();
    void display();

    QString editMask_;
    editmask::Mask mask_;
    QString textAtFocus_;   // what Escape gives back
    bool changed_ = false;  // typed into since it got the focus
    bool refusingLeave_ = false;
    bool takingFocusBack_ = false;
    // A read-only field shows its latest assignment when the event loop next runs: a batch
    // assigns it once per file, and laying out the text costs more than renaming the file.
    QString assigned_;
    bool displayPending_ = false;
};
