/*
 * Checks the edit mask rules as plain functions first, then the MaskEdit widget that applies them
 * to typing, pasting, Escape and loss of focus. The rules turn an assigned text into a shown text
 * of fixed length, turn that back into a read text with spaces, and find the first required
 * position still blank. The fixture's tests share a window with a focused field and a button to
 * leave to, and they watch beeps and recorded dialogs. Each of them relies on the field starting
 * as "____1".
 */
#include "widgets/maskedit.h"

#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The three parts between semicolons are the body, the save flag and the blank character. A
// leading ! aligns to the right and is not itself a position; 9 is an optional digit and 0 a
// required one.
const QString kMainMask = QStringLiteral("!90000;1;0");
const QString kDialogMask = QStringLiteral("00000;1;_");

TEST(EditMaskRules, ParsesBodySaveAndBlank)
{
    const editmask::Mask main = editmask::parse(kMainMask);
    EXPECT_EQ(main.positions, "90000");
    EXPECT_TRUE(main.rightAligned);
    EXPECT_TRUE(main.saveLiterals);
    EXPECT_EQ(main.blank, QLatin1Char('0'));
    EXPECT_FALSE(main.required(0));
    EXPECT_TRUE(main.required(1));

    const editmask::Mask dialog = editmask::parse(kDialogMask);
    EXPECT_EQ(dialog.size(), 5);
    EXPECT_FALSE(dialog.rightAligned);
    EXPECT_EQ(dialog.blank, QLatin1Char('_'));

    const editmask::Mask bare = editmask::parse(QStringLiteral("000;0"));
    EXPECT_FALSE(bare.saveLiterals);
    // With no third part the blank falls back to the underscore.
    EXPECT_EQ(bare.blank, QLatin1Char('_'));
    EXPECT_EQ(editmask::parse(QString()).size(), 0);
}

TEST(EditMaskRules, AssigningShapesTheText)
{
    struct Case { QString mask, text, shown; };
    // A right-aligned mask fills up from the left with its blank, so "1" becomes "00001", while
    // the other mask keeps each character at its index. There, characters that are not ASCII
    // digits leave a blank in their place ("12a4x" gives "12_4_"), and what exceeds the five
    // positions is cut off.
    const Case cases[] = {
        {kMainMask, "1", "00001"},
        {kMainMask, "10", "00010"},
        {kMainMask, "123", "00123"},
        {kMainMask, "32767", "32767"},
        {kMainMask, "", "00000"},
        {kDialogMask, "    1", "____1"},
        {kDialogMask, "42   ", "42___"},
        {kDialogMask, "1", "1____"},
        {kDialogMask, "12a4x", "12_4_"},
        {kDialogMask, "1234567", "12345"},
        {kDialogMask, QStringLiteral("١٢٣٤٥"), "_____"},  // digits, but not ours
    };
    for (const Case& c : cases)
        EXPECT_EQ(editmask::assign(editmask::parse(c.mask), c.text), c.shown) << c.mask.toStdString() << " ← '" << c.text.toStdString() << "'";
}

TEST(EditMaskRules, ReadingDropsTheFarBlanksAndSpacesTheRest)
{
    struct Case { QString mask, shown, read; };
    // Blanks come back as spaces and the length stays five. The main mask uses 0 as its blank, so
    // a real zero cannot be told from an empty position: "00010" reads as "   1 ", with the last
    // zero gone too. A caller has to allow for that.
    const Case cases[] = {
        {kMainMask, "00001", "    1"},
        {kMainMask, "00010", "   1 "},
        {kMainMask, "32767", "32767"},
        {kMainMask, "00000", "     "},
        {kDialogMask, "00042", "00042"},
        {kDialogMask, "____1", "    1"},
        {kDialogMask, "___42", "   42"},
        {kDialogMask, "42___", "42   "},
        {kDialogMask, "___1_", "   1 "},
        {kDialogMask, "42__1", "42  1"},
        {kDialogMask, "_____", "     "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editmask::read(editmask::parse(c.mask), c.shown), c.read) << c.mask.toStdString() << " → '" << c.shown.toStdString() << "'";
}

TEST(EditMaskRules, FirstBlankAmongRequiredPositions)
{
    const editmask::Mask dialog = editmask::parse(kDialogMask);
    EXPECT_EQ(editmask::firstBlank(dialog, "12345"), -1);
    EXPECT_EQ(editmask::firstBlank(dialog, "____1"), 0);
    EXPECT_EQ(editmask::firstBlank(dialog, "12_4_"), 2);
    // The only blank stands at the optional 9, so nothing required is missing.
    EXPECT_EQ(editmask::firstBlank(editmask::parse("!9000;1;_"), "_123"), -1);
}

TEST(MaskEdit, MainFieldShowsFiveDigitsAndReadsBack)
{
    MaskEdit edit;
    edit.setEditMask(kMainMask);
    // Read-only stops the keyboard only; assign still changes the text, as the second value shows.
    edit.setReadOnly(true);
    EXPECT_EQ(edit.editMask(), kMainMask);
    edit.assign(QStringLiteral("1"));
    EXPECT_EQ(edit.rawText(), "00001");
    EXPECT_EQ(edit.readThroughMask(), "    1");
    edit.assign(QString::number(32767));
    EXPECT_EQ(edit.rawText(), "32767");
}

TEST(MaskEdit, ReadOnlyFieldRefusesTyping)
{
    MaskEdit edit;
    edit.setEditMask(kMainMask);
    edit.setReadOnly(true);
    edit.assign(QStringLiteral("7"));
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.rawText(), "00007");
}

// The dialog's field between a field before it and a button after it, with the focus on it.
struct FieldFixture : ::testing::Test
{
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new MaskEdit(&window);
        edit->setEditMask(kDialogMask);
        edit->setMaxLength(5);
        // Assigned before the field gets the focus, because the text held at that moment is what
        // Escape later restores.
        edit->assign(QStringLiteral("    1"));
        button = new QPushButton(QStringLiteral("OK"), &window);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
        // An unexposed window cannot reliably take the focus, and the tests below would then fail
        // for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        edit->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        beeps = std::make_unique<QSignalSpy>(edit, &MaskEdit::beeped);
        // Recorded dialogs outlive a single test, so each one starts from an empty record;
        // TearDown likewise ends the automatic answers.
        dialogs::clearRecorded();
    }
    void TearDown() override { dialogs::stopAnswering(); }

    void typeAt(int position, const QString& keys)
    {
        edit->setCursorPosition(position);
        QTest::keyClicks(edit, keys);
    }

    QWidget window;
    // The window is the parent and deletes both widgets. The spy is declared after the window and
    // so is destroyed before the field it watches.
    MaskEdit* edit = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<QSignalSpy> beeps;
};

TEST_F(FieldFixture, DigitsOverwriteAtTheCursorOthersBeep)
{
    struct Case { int at; QString keys; QString shown; int beeps; };
    // A refused key beeps once and leaves the cursor where it is. In the last case 9 goes to
    // position 1, z beeps, and 8 still lands on position 2, which gives "_98_1".
    const Case cases[] = {
        {3, "42", "___42", 0},
        {0, "42", "42__1", 0},
        {0, "00042", "00042", 0},
        {4, "78", "____7", 1},  // nothing left to overwrite after the last position
        {0, "a", "____1", 1},
        {0, " ", "____1", 1},
        {0, "-+.x", "____1", 4},
        {1, "9z8", "_98_1", 1},
    };
    for (const Case& c : cases) {
        edit->assign(QStringLiteral("    1"));
        beeps->clear();
        typeAt(c.at, c.keys);
        EXPECT_EQ(edit->rawText(), c.shown) << "typed '" << c.keys.toStdString() << "' at " << c.at;
        EXPECT_EQ(beeps->count(), c.beeps) << "typed '" << c.keys.toStdString() << "' at " << c.at;
    }
}

TEST_F(FieldFixture, EditingKeysKeepTheFiveCharacters)
{
    edit->assign(QStringLiteral("12345"));
    edit->setCursorPosition(3);
    // Deleting puts a blank in place of the digit instead of closing the gap. Backspace at cursor
    // 3 clears index 2, and Delete at cursor 3 clears index 3.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->rawText(), "12_45");
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->rawText(), "12__5");
    edit->selectAll();
    // Typing over a selection blanks all of it before the digit goes to its first position.
    QTest::keyClicks(edit, QStringLiteral("4"));
    EXPECT_EQ(edit->rawText(), "4____");
    edit->assign(QStringLiteral("12345"));
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);  // the line edit's delete-to-end
    EXPECT_EQ(edit->rawText(), "12345");
    // A paste is checked character by character like typing: 9 overwrites the first digit, x is
    // refused, and the rest stays.
    QApplication::clipboard()->setText(QStringLiteral("9x"));
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->rawText(), "92345");
    EXPECT_EQ(beeps->count(), 2);
}

TEST_F(FieldFixture, EscapeRestoresTheTextFromGettingTheFocus)
{
    typeAt(0, QStringLiteral("42"));
    // The event is built by hand because its accepted flag has to be read after delivery.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(edit->rawText(), "____1");
    // Unchanged, Escape is left to the window.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &again);
    EXPECT_FALSE(again.isAccepted());
}

TEST_F(FieldFixture, LeavingWithABlankBeepsTakesTheFocusBackAndReports)
{
    dialogs::answerAll(dialogs::Ok);
    typeAt(0, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // The focus returns only after the event loop has run, so the test waits for it rather than
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    EXPECT_EQ(beeps->count(), 1);
    // The text is "42__1" now, and the selection covers its first blank, ready to be typed over.
    EXPECT_EQ(edit->selectionStart(), 2);
    EXPECT_EQ(edit->selectedText(), "_");
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded().at(0).kind, "error");
    EXPECT_EQ(dialogs::recorded().at(0).text,
              "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu machen..");
    // Escape still gives back the text from before the change.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->rawText(), "____1");
    // Unchanged, the field may be left although it has blanks.
    QTest::keyClick(edit, Qt::Key_Tab);
    // Gives a delayed return of the focus time to happen; without the wait the next check could
    // pass too early.
    QTest::qWait(50);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(dialogs::recorded().size(), 1);
}

TEST_F(FieldFixture, LeavingByMouseIsCheckedToo)
{
    dialogs::answerAll(dialogs::Ok);
    typeAt(3, QStringLiteral("4"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs::recorded().size() == 1; }, 2000));
    EXPECT_TRUE(edit->hasFocus());
    // The text is "___41", so the first blank is the very first position.
    EXPECT_EQ(edit->selectionStart(), 0);
}

TEST_F(FieldFixture, LeavingWithEveryPositionFilledIsFree)
{
    typeAt(0, QStringLiteral("12345"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(beeps->count(), 0);
    EXPECT_TRUE(dialogs::recorded().isEmpty());
}

}  // namespace
