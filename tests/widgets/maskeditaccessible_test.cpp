#include "widgets/maskedit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <limits>

namespace {

// The main window's number field and the start-number dialog's, named before the main one is
// made read-only, as the program makes them.
struct MaskedFields : ::testing::Test
{
    QWidget window;
    MaskEdit* number = new MaskEdit(&window);
    MaskEdit* entry = new MaskEdit(&window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(number);
        layout->addWidget(entry);
        number->setAccessibleName(QStringLiteral("Nummer"));
        number->setEditMask(QStringLiteral("!90000;1;0"));
        number->setReadOnly(true);
        number->assign(QStringLiteral("30"));
        entry->setAccessibleName(QStringLiteral("Anfangswert"));
        entry->setEditMask(QStringLiteral("00000;1;_"));
        entry->assign(QStringLiteral("    1"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static QAccessibleInterface* of(MaskEdit* edit) { return QAccessible::queryAccessibleInterface(edit); }
};

}  // namespace

// What a client writes through the accessibility interface, the read-only field takes none of:
// it has no editable text, and its value is not set (the routes Qt's bridges take on Linux and
// Windows). The next new name would carry these characters.
TEST_F(MaskedFields, TheReadOnlyFieldTakesNoTextFromAssistiveTools)
{
    QAccessibleInterface* iface = of(number);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), "Nummer");
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().editable);
    EXPECT_EQ(iface->editableTextInterface(), nullptr);
    iface->setText(QAccessible::Value, QStringLiteral("12ab"));
    QCoreApplication::processEvents();  // the field shows an assignment once the loop runs
    EXPECT_EQ(number->rawText(), "00030");
    EXPECT_EQ(iface->text(QAccessible::Value), "00030");
    EXPECT_EQ(iface->textInterface()->text(0, 5), "00030");
    EXPECT_EQ(iface->textInterface()->text(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), "00030");
    EXPECT_FALSE(number->typeOver(0, 5, QStringLiteral("12")));

    // The editable field's interface stays editable.
    EXPECT_NE(of(entry)->editableTextInterface(), nullptr);
    EXPECT_TRUE(of(entry)->state().editable);
}

// An edit from a tool goes through the mask as keys do: digits type over the positions, blanks
// stand where text is deleted, and anything the keys could not type changes nothing.
TEST_F(MaskedFields, AnEditFromAToolGoesThroughTheMask)
{
    QSignalSpy beeps(entry, &MaskEdit::beeped);
    struct Case
    {
        const char* what;
        std::function<void(QAccessibleInterface*)> edit;
        QString shown;
        int beeps;
    };
    const Case cases[] = {
        {"set the contents", [](QAccessibleInterface* i) { i->editableTextInterface()->replaceText(0, 5, QStringLiteral("42")); }, "42___", 0},
        {"set the value", [](QAccessibleInterface* i) { i->setText(QAccessible::Value, QStringLiteral("123")); }, "123__", 0},
        {"insert", [](QAccessibleInterface* i) { i->editableTextInterface()->insertText(1, QStringLiteral("7")); }, "_7__1", 0},
        {"delete", [](QAccessibleInterface* i) { i->editableTextInterface()->deleteText(3, 5); }, "_____", 0},
        {"a letter", [](QAccessibleInterface* i) { i->editableTextInterface()->replaceText(0, 5, QStringLiteral("12ab")); }, "____1", 1},
        {"past the end", [](QAccessibleInterface* i) { i->editableTextInterface()->insertText(4, QStringLiteral("12")); }, "____1", 1},
        {"six digits", [](QAccessibleInterface* i) { i->setText(QAccessible::Value, QStringLiteral("123456")); }, "____1", 1},
        {"a blank", [](QAccessibleInterface* i) { i->editableTextInterface()->insertText(0, QStringLiteral(" ")); }, "____1", 1},
    };
    for (const Case& c : cases) {
        entry->assign(QStringLiteral("    1"));
        beeps.clear();
        c.edit(of(entry));
        EXPECT_EQ(entry->rawText(), c.shown) << c.what;
        EXPECT_EQ(beeps.size(), c.beeps) << c.what;
    }
}

// Each character's rectangle lies where it is drawn, whatever the alignment: a point in its left
// half finds its offset again, and the characters follow each other inside the field.
TEST_F(MaskedFields, CharactersAreLocatedWhereTheyAreDrawn)
{
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        for (MaskEdit* edit : {number, entry}) {
            edit->setAlignment(alignment | Qt::AlignVCenter);
            edit->setCursorPosition(2);
            QAccessibleTextInterface* text = of(edit)->textInterface();
            ASSERT_EQ(text->characterCount(), 5);
            const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
            int right = field.left();
            for (int i = 0; i < 5; ++i) {
                const QRect character = text->characterRect(i);
                EXPECT_TRUE(field.contains(character)) << alignment << " " << i;
                EXPECT_GE(character.left(), right - 1) << alignment << " " << i;
                right = character.right();
                EXPECT_EQ(text->offsetAtPoint(character.topLeft() + QPoint(character.width() / 4, character.height() / 2)), i)
                    << alignment << " " << i;
            }
            EXPECT_TRUE(text->characterRect(5).isEmpty());
        }
    }
}
