/*
 * Tests the dialog in which the user types a start number, which goes to the main window's slider.
 * MainParts rebuilds the part of that window which the dialog touches, and the fixture creates the
 * dialog on top of it. As exec() blocks, each test hands show() a function that types and clicks
 * from inside the dialog's event loop. The outcome is then read from the slider, the number field,
 * the prefix and the recorded message boxes.
 */
#include "forms/zahl.h"

#include "platform/dialogs.h"
#include "widgets/maskedit.h"
#include "widgets/rxslider.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The main window's part of the game, joined the way the main window joins it: the slider's
// change shows the number and rolls 32767 over to "Serie 2" and 1.
struct MainParts
{
    MainParts()
    {
        // With this mask an assigned "42" reads back as 00042.
        number->setEditMask(QStringLiteral("!90000;1;0"));
        number->setReadOnly(true);
        number->assign(QString::number(slider->value()));
        prefix->setText(QStringLiteral("19.06.98."));
        QObject::connect(slider, &RxSlider::changed, [this] {
            number->assign(QString::number(slider->value()));
            // Setting the slider to 1 runs this handler again from within, which shows 00001; as 1
            // is not 32767, it ends there. The number must be assigned before this step, or the
            // outer call would work on a value already replaced.
            if (slider->value() == 32767) {
                prefix->setText(QStringLiteral("Serie 2"));
                slider->setValue(1);
            }
        });
    }
    // Declared first because the other parts take its address as their parent; it also deletes
    // them.
    QWidget window;
    QLineEdit* prefix = new QLineEdit(&window);
    MaskEdit* number = new MaskEdit(&window);
    RxSlider* slider = new RxSlider(&window);
};

struct ZahlTest : ::testing::Test
{
    void SetUp() override
    {
        dialogs::clearRecorded();
        // Message boxes get their answer at once; an open one would hold up the test.
        dialogs::answerAll(dialogs::Ok);
        form = std::make_unique<TForm3>(main.number, main.slider, &main.window);
        EXPECT_EQ(form->findChild<MaskEdit*>(), nullptr) << "the controls wait for the first showing";
        // Polishing makes the dialog build its controls without being shown, so the pointers below
        // can be fetched. They belong to this form and are void once SetUp replaces it.
        form->ensurePolished();
        edit = form->findChild<MaskEdit*>(QStringLiteral("MaskEdit1"));
        ok = form->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        ASSERT_TRUE(edit && ok);
    }
    void TearDown() override { dialogs::stopAnswering(); }

    // Shows the dialog modally, lets drive act inside it, and returns the dialog's result.
    // A dialog that drive leaves open is closed after a while, failing the test.
    int show(const std::function<void()>& drive)
    {
        // Queued before exec() and run by the event loop that exec() starts.
        QTimer::singleShot(0, form.get(), [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            // Leaving the field triggers its check, so the field must really have the focus before
            // drive acts.
            EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
            drive();
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, form.get(), [&] {
            ADD_FAILURE() << "the dialog stayed open";
            // -1 is neither Accepted nor Rejected, so it cannot be taken for a regular end. The
            // guard is a local and stops when exec() returns in time.
            form->done(-1);
        });
        guard.start(5000);
        return form->exec();
    }

    void typeAt(int position, const QString& keys)
    {
        edit->setCursorPosition(position);
        QTest::keyClicks(edit, keys);
    }

    QStringList errors() const
    {
        QStringList texts;
        for (const dialogs::Recorded& r : dialogs::recorded())
            texts << r.kind + QLatin1String(": ") + r.text;
        return texts;
    }

    // The form is a child of this window and uses its field and slider, so it is declared later
    // and destroyed first.
    MainParts main;
    std::unique_ptr<TForm3> form;
    MaskEdit* edit = nullptr;
    QPushButton* ok = nullptr;
};

TEST(ParseInteger, LeadingSpacesAndOneSignThenDigitsOnly)
{
    // Spaces may lead but not follow, so an entry typed at the right end of the field is a number
    // and one typed at the left is not. Leading zeros stay decimal, and a value beyond int gives
    // nullopt instead of wrapping.
    struct Case { QString text; std::optional<int> value; };
    const Case cases[] = {
        {"00042", 42}, {"    1", 1}, {"   42", 42}, {"40000", 40000}, {"00000", 0},
        {"+7", 7}, {"  -5", -5}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
        {"42   ", std::nullopt}, {"   1 ", std::nullopt}, {"     ", std::nullopt},
        {"42  1", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt},
        {"1x", std::nullopt}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << "'" << c.text.toStdString() << "'";
}

TEST_F(ZahlTest, IsBuiltAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "ZIMRO");
    EXPECT_EQ(form->size(), QSize(221, 141));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    const auto* label = form->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().split('\n'), (QStringList{"Bitte gewünschten Anfangswert eingeben",
                                                      "Bitte 5-stellig (z.B. 00001).",
                                                      "Höchster Wert 32767 !!!!"}));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(edit->geometry(), QRect(64, 56, 65, 32));
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    EXPECT_EQ(ok->geometry(), QRect(56, 96, 83, 33));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(edit->nextInFocusChain(), ok);
    // Created once from the main field's 00001.
    EXPECT_EQ(edit->rawText(), "____1");
}

TEST(Zahl, CopiesTheMainNumberWhenMadeThoughItsControlsComeAtTheFirstShowing)
{
    MainParts main;
    TForm3 form(main.number, main.slider, &main.window);
    // Changed between construction and polishing: had the entry been copied only when the controls
    // were built, it would show 42.
    main.slider->setValue(42);
    ASSERT_EQ(main.number->rawText(), "00042");
    form.ensurePolished();
    const auto* edit = form.findChild<MaskEdit*>(QStringLiteral("MaskEdit1"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->rawText(), "____1");
}

TEST_F(ZahlTest, EveryEntryOfTheTableThroughTypedKeys)
{
    // Typing over a full selection blanks the remaining places, which gives 42___ where typing at
    // position 0 would leave the old 1 at the end.
    const auto selectAll = [this] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); };
    struct Case
    {
        QString shows;
        std::function<void()> type;
        int number;
        QString prefix;
        QString error;
        bool byOk = false;  // closed with a click on OK, else with Return
    };
    const QString none;
    const QString date = QStringLiteral("19.06.98.");
    // Blanks reach the conversion as spaces: ___42 gives 42, but 42___ is refused and the slider
    // stays at 500. 40000 is cut to 32767, which the main window's handler turns into "Serie 2"
    // and 1. 00000 is raised to 1 without touching the top, so the date stays.
    const std::vector<Case> cases = {
        {"00042", [&] { typeAt(0, "00042"); }, 42, date, none},
        {"____1", [] {}, 1, date, none, true},  // whatever the number was
        {"___42", [&] { typeAt(3, "42"); }, 42, date, none},
        {"42___", [&] { selectAll(); QTest::keyClicks(edit, "42"); }, 500, date, "'42   ' ist kein gültiger Integerwert."},
        {"___1_", [&] { typeAt(3, "1"); QTest::keyClick(edit, Qt::Key_Delete); }, 500, date, "'   1 ' ist kein gültiger Integerwert."},
        {"_____", [&] { selectAll(); QTest::keyClick(edit, Qt::Key_Delete); }, 500, date, "'     ' ist kein gültiger Integerwert."},
        {"40000", [&] { typeAt(0, "40000"); }, 1, "Serie 2", none},
        {"32767", [&] { typeAt(0, "32767"); }, 1, "Serie 2", none, true},  // the top starts the second series
        {"00000", [&] { typeAt(0, "00000"); }, 1, date, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows.toStdString());
        // The fixture is taken down and set up by hand for each case, because an entry outlives a
        // showing. The slider stands at 1 while the form is made, so that it copies 00001, and
        // goes to 500 afterwards so that an untouched slider can be told from one set to 1.
        TearDown();
        main.slider->setValue(1);
        main.prefix->setText(date);
        SetUp();  // a fresh dialog, created from 00001
        main.slider->setValue(500);
        const int result = show([&] {
            c.type();
            EXPECT_EQ(edit->rawText(), c.shows);
            if (c.byOk)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                QTest::keyClick(edit, Qt::Key_Return);  // the default button, past the leave check
        });
        // The dialog closes as accepted even when the text is no number; only the message and the
        // unchanged slider tell of the failure.
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(main.slider->value(), c.number);
        EXPECT_EQ(main.number->rawText(), QStringLiteral("%1").arg(c.number, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(main.prefix->text(), c.prefix);
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{"error: " + c.error});
    }
}

TEST_F(ZahlTest, EntryIsKeptBetweenShowingsAlsoAfterAFailure)
{
    main.slider->setValue(300);
    show([&] {
        typeAt(0, "42");
        // Typing at position 0 replaces two blanks and leaves the 1 in place. The text becomes '42
        // 1', whose inner spaces make it invalid.
        EXPECT_EQ(edit->rawText(), "42__1");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(errors(), QStringList{"error: '42  1' ist kein gültiger Integerwert."});
    EXPECT_EQ(main.slider->value(), 300);

    show([&] {
        EXPECT_EQ(edit->rawText(), "42__1");
        // Four digits over 42__ with the old 1 behind them make 01231, so the slider gets 1231.
        typeAt(0, "0123");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(main.slider->value(), 1231);

    show([&] {
        EXPECT_EQ(edit->rawText(), "01231");
        form->close();
    });
}

TEST_F(ZahlTest, CloseBoxLeavesTheNumberAndEscapeDoesNotClose)
{
    main.slider->setValue(300);
    const int result = show([&] {
        typeAt(0, "00042");
        QTest::keyClick(edit, Qt::Key_Escape);  // gives back ____1
        QTest::keyClick(edit, Qt::Key_Escape);  // passes on to the dialog, which stays
        QTest::qWait(20);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(edit->rawText(), "____1");
        // Typed once more so that there is a changed entry for the close box to discard.
        typeAt(0, "00042");
        form->close();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(main.slider->value(), 300);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(ZahlTest, PressOnOkWithABlankLeftIsRefusedAndReported)
{
    main.slider->setValue(300);
    bool stayedOpen = false;
    show([&] {
        // Leaves position 0 blank in an entry that has been changed. The untouched ____1 has
        // blanks too, yet passes the check, which is why the second click succeeds after Escape.
        typeAt(1, "7");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs::recorded().isEmpty(); }, 2000));
        QTest::qWait(20);
        // Noted here because the dialog is closed by the time show() returns.
        stayedOpen = form->isVisible();
        EXPECT_TRUE(edit->hasFocus());
        // The refusal puts the focus back and selects the first blank, so the next key fills it.
        EXPECT_EQ(edit->selectedText(), "_");
        EXPECT_EQ(edit->selectionStart(), 0);
        EXPECT_FALSE(ok->isDown());
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->rawText(), "____1");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors(), QStringList{"error: Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                                    "Änderungen rückgängig zu machen.."});
    EXPECT_EQ(main.slider->value(), 1);
}

TEST_F(ZahlTest, LettersAreRefused)
{
    show([&] {
        // A refused letter does not move the cursor, so 1 and 2 land next to each other.
        typeAt(0, "ab1c2");
        EXPECT_EQ(edit->rawText(), "12__1");
        form->close();
    });
}

}  // namespace
