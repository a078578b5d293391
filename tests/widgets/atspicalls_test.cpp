/*
 * Checks the gate that decides whether an accessibility call received over D-Bus may go on to Qt's
 * bridge. A fixture builds real widgets and takes their QAccessible interfaces. One test pairs
 * each with a hand-made call and compares the answer of refusal() with the expected D-Bus error,
 * or with an empty string where the call may pass. The calls are only judged, not sent from here,
 * so the rows of the table do not build on one another. The second test pins down the order of
 * action names, which the numbers in DoAction and GetName index.
 */
#include "widgets/atspicalls_linux.h"

#include "support/tempdir.h"
#include "widgets/droppicture.h"
#include "widgets/filelistbox.h"
#include "widgets/maskedit.h"
#include "widgets/progressbar.h"
#include "widgets/rxslider.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusVariant>
#include <QLineEdit>

namespace {

// One control of each kind the calls meet: a list of three entries (a selection and a table,
// its entries cells), a slider (a value to set), a progress bar (a value only shown), a picture
// (one action), the read-only number field and a plain editable field.
struct Controls : ::testing::Test
{
    // Declared before the list so that it is destroyed after it: members go in reverse order, and
    // the folder must outlast the widget that displays it.
    TempTree tree;
    FileListBox list;
    RxSlider slider;
    ProgressBar bar;
    DropPicture picture;
    MaskEdit number;
    QLineEdit field;

    // GoogleTest builds a fresh fixture for each test, so both start from this state.
    void SetUp() override
    {
        // These three files give the list rows 0 to 2; the limits in the table of calls depend on
        // that number, so a file more or less moves them.
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            tree.file(name);
        // Set only once the files exist, so that reading the folder finds them.
        list.setDirectory(tree.root());
        number.setEditMask(QStringLiteral("!90000;1;0"));
        // Being read-only is what makes the call to EditableText on this field end in
        // unknownInterface, while the plain field takes the same call.
        number.setReadOnly(true);
        // Six characters, so offset 7 in the GetRangeExtents rows lies past the end.
        field.setText(QStringLiteral("Ferien"));
    }

    // Qt owns the interface and keeps it in its cache, so callers must not delete it. It is null
    // for a widget without one, which the tests dereference unchecked.
    static QAccessibleInterface* of(QWidget& widget) { return QAccessible::queryAccessibleInterface(&widget); }
};

const QString selection = QStringLiteral("org.a11y.atspi.Selection");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString action = QStringLiteral("org.a11y.atspi.Action");
const QString table = QStringLiteral("org.a11y.atspi.Table");
const QString value = QStringLiteral("org.a11y.atspi.Value");
const QString text = QStringLiteral("org.a11y.atspi.Text");
const QString editable = QStringLiteral("org.a11y.atspi.EditableText");

// A D-Bus argument of type "v" arrives as a QDBusVariant inside the QVariant; a bare value would
// not match the "ssv" signature of Properties.Set.
QVariant inVariant(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }

}  // namespace

TEST_F(Controls, ACallReachesQtsBridgeOnlyWithTheArgumentsAtspiGivesIt)
{
    using namespace atspicalls;
    // A child of the list rather than the list itself: it offers no Table, so even well-formed
    // table calls on it end in unknownInterface.
    QAccessibleInterface* entry = of(list)->child(1);
    // Rows near a limit come in pairs. With three rows and one column, cell index 2 passes and 3
    // is refused; for InsertText of "ab", length 2 passes and 3 is refused.
    const struct
    {
        // May be null: that row still expects invalidArgs, so the arguments have to be judged
        // without touching the object.
        QAccessibleInterface* object;
        Call call;
        // Never null, since it is compared as text with a std::string; "" stands for a pass.
        const char* refusal;  // empty: the call may pass
    } cases[] = {
        // The Selection's calls take exactly one 32-bit integer, or nothing.
        {of(list), {selection, "SelectChild", "i", {1}}, ""},
        {of(list), {selection, "SelectChild", "s", {"1"}}, invalidArgs},
        {of(list), {selection, "SelectChild", "d", {1.0}}, invalidArgs},
        {of(list), {selection, "SelectChild", "x", {qlonglong(1)}}, invalidArgs},
        {of(list), {selection, "SelectChild", "u", {1u}}, invalidArgs},
        {of(list), {selection, "SelectChild", "ii", {1, 2}}, invalidArgs},
        {of(list), {selection, "SelectChild", "", {}}, invalidArgs},
        {of(list), {selection, "DeselectSelectedChild", "i", {0}}, ""},
        {of(list), {selection, "ClearSelection", "", {}}, ""},
        {of(list), {selection, "ClearSelection", "i", {0}}, invalidArgs},
        {of(list), {selection, "SelectSome", "i", {0}}, unknownMethod},
        {of(slider), {selection, "SelectChild", "i", {0}}, unknownInterface},
        {nullptr, {selection, "SelectChild", "s", {"1"}}, invalidArgs},
        // So do the table's marks, and the rows, columns and cells a call names must exist.
        {of(list), {table, "AddRowSelection", "s", {"0"}}, invalidArgs},
        {of(list), {table, "IsSelected", "ii", {2, 0}}, ""},
        {of(list), {table, "IsSelected", "ii", {3, 0}}, invalidArgs},
        {of(list), {table, "GetColumnExtentAt", "ii", {0, 1}}, invalidArgs},
        {of(list), {table, "GetRowHeader", "i", {-1}}, invalidArgs},
        {of(list), {table, "GetRowColumnExtentsAtIndex", "i", {-1}}, invalidArgs},
        {of(list), {table, "GetRowColumnExtentsAtIndex", "i", {2}}, ""},
        {of(list), {table, "GetRowColumnExtentsAtIndex", "i", {3}}, invalidArgs},
        {of(list), {table, "AddRowSelection", "i", {3}}, invalidArgs},
        {of(list), {table, "GetAccessibleAt", "ii", {2, 0}}, ""},
        {of(list), {table, "GetIndexAt", "ii", {2147483647, 0}}, invalidArgs},
        {of(list), {table, "IsColumnSelected", "i", {1}}, invalidArgs},
        {entry, {table, "GetSelectedRows", "", {}}, unknownInterface},
        // Properties: the ones AT-SPI names, set where they may be, to a value of their type.
        {of(list), {properties, "Get", "ss", {selection, "NSelectedChildren"}}, ""},
        {of(list), {properties, "Get", "", {}}, invalidArgs},
        {of(list), {properties, "Get", "ss", {selection, "Everything"}}, unknownProperty},
        {of(list), {properties, "GetAll", "s", {selection}}, notSupported},
        {of(list), {properties, "Set", "ssv", {"org.a11y.atspi.Accessible", "Name", inVariant("x")}}, propertyReadOnly},
        {entry, {properties, "Get", "ss", {table, "NRows"}}, unknownInterface},
        {of(slider), {properties, "Set", "ssv", {value, "CurrentValue", inVariant(5.0)}}, ""},
        {of(slider), {properties, "Set", "ssv", {value, "CurrentValue", inVariant("5")}}, invalidArgs},
        {of(slider), {value, "SetCurrentValue", "d", {5.0}}, ""},
        // A value only shown takes no action and no value.
        {of(bar), {properties, "Set", "ssv", {value, "CurrentValue", inVariant(5.0)}}, propertyReadOnly},
        {of(bar), {value, "SetCurrentValue", "d", {5.0}}, propertyReadOnly},
        {of(bar), {action, "DoAction", "i", {0}}, unknownInterface},
        {of(bar), {properties, "Get", "ss", {action, "NActions"}}, unknownInterface},
        {of(bar), {properties, "Get", "ss", {value, "CurrentValue"}}, ""},
        // Actions by their number among the object's.
        {of(picture), {action, "DoAction", "i", {0}}, ""},
        {of(picture), {action, "DoAction", "i", {1}}, invalidArgs},
        {of(picture), {action, "GetName", "i", {-1}}, invalidArgs},
        {of(picture), {action, "DoAction", "s", {"Press"}}, invalidArgs},
        {of(slider), {action, "DoAction", "i", {int(actionNames(*of(slider)).size()) - 1}}, ""},
        // Text: the read-only field's is not editable; Qt would make lengths and ranges up.
        {of(number), {editable, "SetTextContents", "s", {"12ab"}}, unknownInterface},
        {of(field), {editable, "SetTextContents", "s", {"Neu"}}, ""},
        {of(field), {editable, "InsertText", "isi", {0, "ab", 2}}, ""},
        {of(field), {editable, "InsertText", "isi", {0, "ab", 3}}, invalidArgs},
        {of(field), {editable, "InsertText", "isi", {0, "ab", -1}}, invalidArgs},
        {of(field), {text, "GetRangeExtents", "iiu", {0, -1, 0u}}, ""},
        {of(field), {text, "GetRangeExtents", "iiu", {-2147483647 - 1, -1, 0u}}, invalidArgs},
        {of(field), {text, "GetRangeExtents", "iiu", {0, 7, 0u}}, invalidArgs},
        {of(field), {text, "GetBoundedRanges", "iiiiuuu", {0, 0, 9, 9, 0u, 0u, 0u}}, unknownMethod},
        {of(list), {"org.a11y.atspi.Accessible", "GetChildAtIndex", "", {}}, invalidArgs},
        // Other interfaces pass: introspection is Qt D-Bus's own.
        {of(list), {"org.freedesktop.DBus.Introspectable", "Introspect", "", {}}, ""},
    };
    // EXPECT rather than ASSERT, so one wrong answer does not hide the rows after it; the message
    // names the call, as the rows have no titles.
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.call, c.object).toStdString(), c.refusal)
            << c.call.interface.toStdString() << "." << c.call.member.toStdString() << "(" << c.call.signature.toStdString() << ")";
}

// The position of a name in the list is the number a client passes: the picture's single name
// makes 0 valid and 1 invalid.
TEST_F(Controls, ActionsAreNumberedAsQtsBridgeDoesAndAValueOnlyShownHasNone)
{
    using atspicalls::actionNames;
    EXPECT_EQ(actionNames(*of(picture)), QStringList{QAccessibleActionInterface::pressAction()});
    const QStringList steps = actionNames(*of(slider));
    // Ends the test here if there are fewer than two names, as the start position for mid() below
    // would turn negative.
    ASSERT_GE(steps.size(), 2);
    // Only the last two are fixed, since other actions may come before them: of four names, mid(2)
    // compares numbers 2 and 3.
    EXPECT_EQ(steps.mid(steps.size() - 2),
              (QStringList{QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()}));
    EXPECT_TRUE(atspicalls::isReadOnlyValue(*of(bar)));
    EXPECT_FALSE(atspicalls::isReadOnlyValue(*of(slider)));
    // No names at all is why DoAction with number 0 on the bar is refused as unknownInterface and
    // not as a bad number.
    EXPECT_TRUE(actionNames(*of(bar)).isEmpty());
}
