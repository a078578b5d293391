/*
 * Judges a D-Bus call before Qt's accessibility bridge gets it and names the error to refuse it
 * with, or gives an empty string to let it go on. callOf takes the call out of the message, and
 * refusal sends property calls one way and method calls another. Both look the name up in a table,
 * compare the signature, then ask whether the object has the interface; method calls also have
 * their values checked. The order matters, since later steps index the arguments and use the
 * object's interfaces without looking again. isReadOnlyValue and actionNames serve these checks
 * and the bridge extension alike, so both see the same actions.
 */
#include "widgets/atspicalls_linux.h"

#include "widgets/accessibleselection.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>
#include <initializer_list>

namespace atspicalls {
namespace {

const QString atspiPrefix = QStringLiteral("org.a11y.atspi.");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

struct Method
{
    const char* interface;  // after "org.a11y.atspi."
    const char* member;
    // D-Bus type letters, compared as a whole: "ii" takes exactly two 32-bit integers, and an
    // empty string takes no arguments.
    const char* signature;
};

// The methods Qt's bridge answers (and the Value method its introspection names), with the
// arguments AT-SPI gives them. GetBoundedRanges is left out: Qt 6.4 cannot send its answer.
constexpr Method methods[] = {
    {"Accessible", "GetChildAtIndex", "i"}, {"Accessible", "GetChildren", ""},
    {"Accessible", "GetIndexInParent", ""}, {"Accessible", "GetRelationSet", ""},
    {"Accessible", "GetRole", ""}, {"Accessible", "GetRoleName", ""},
    {"Accessible", "GetLocalizedRoleName", ""}, {"Accessible", "GetState", ""},
    {"Accessible", "GetAttributes", ""}, {"Accessible", "GetApplication", ""},
    {"Accessible", "GetInterfaces", ""},
    {"Application", "GetLocale", "u"},
    {"Component", "Contains", "iiu"}, {"Component", "GetAccessibleAtPoint", "iiu"},
    {"Component", "GetExtents", "u"}, {"Component", "GetPosition", "u"}, {"Component", "GetSize", ""},
    {"Component", "GetLayer", ""}, {"Component", "GetMDIZOrder", ""}, {"Component", "GrabFocus", ""},
    {"Component", "GetAlpha", ""}, {"Component", "SetExtents", "iiiiu"},
    {"Component", "SetPosition", "iiu"}, {"Component", "SetSize", "ii"},
    {"Action", "GetDescription", "i"}, {"Action", "GetName", "i"}, {"Action", "GetLocalizedName", "i"},
    {"Action", "GetKeyBinding", "i"}, {"Action", "GetActions", ""}, {"Action", "DoAction", "i"},
    {"Text", "GetText", "ii"}, {"Text", "SetCaretOffset", "i"}, {"Text", "GetTextBeforeOffset", "iu"},
    {"Text", "GetTextAtOffset", "iu"}, {"Text", "GetTextAfterOffset", "iu"},
    {"Text", "GetCharacterAtOffset", "i"}, {"Text", "GetAttributeValue", "is"},
    {"Text", "GetAttributes", "i"}, {"Text", "GetDefaultAttributes", ""},
    {"Text", "GetDefaultAttributeSet", ""}, {"Text", "GetCharacterExtents", "iu"},
    {"Text", "GetOffsetAtPoint", "iiu"}, {"Text", "GetNSelections", ""}, {"Text", "GetSelection", "i"},
    {"Text", "AddSelection", "ii"}, {"Text", "RemoveSelection", "i"}, {"Text", "SetSelection", "iii"},
    {"Text", "GetRangeExtents", "iiu"}, {"Text", "GetAttributeRun", "ib"},
    {"EditableText", "SetTextContents", "s"}, {"EditableText", "InsertText", "isi"},
    {"EditableText", "CopyText", "ii"}, {"EditableText", "CutText", "ii"},
    {"EditableText", "DeleteText", "ii"}, {"EditableText", "PasteText", "i"},
    {"Value", "SetCurrentValue", "d"},
    {"Table", "GetAccessibleAt", "ii"}, {"Table", "GetIndexAt", "ii"}, {"Table", "GetRowAtIndex", "i"},
    {"Table", "GetColumnAtIndex", "i"}, {"Table", "GetRowDescription", "i"},
    {"Table", "GetColumnDescription", "i"}, {"Table", "GetRowExtentAt", "ii"},
    {"Table", "GetColumnExtentAt", "ii"}, {"Table", "GetRowHeader", "i"}, {"Table", "GetColumnHeader", "i"},
    {"Table", "GetSelectedRows", ""}, {"Table", "GetSelectedColumns", ""}, {"Table", "IsRowSelected", "i"},
    {"Table", "IsColumnSelected", "i"}, {"Table", "IsSelected", "ii"}, {"Table", "AddRowSelection", "i"},
    {"Table", "AddColumnSelection", "i"}, {"Table", "RemoveRowSelection", "i"},
    {"Table", "RemoveColumnSelection", "i"}, {"Table", "GetRowColumnExtentsAtIndex", "i"},
    {"TableCell", "GetRowColumnSpan", ""},
    {"Selection", "GetSelectedChild", "i"}, {"Selection", "SelectChild", "i"},
    {"Selection", "DeselectSelectedChild", "i"}, {"Selection", "IsChildSelected", "i"},
    {"Selection", "SelectAll", ""}, {"Selection", "ClearSelection", ""}, {"Selection", "DeselectChild", "i"},
};

struct Property
{
    const char* interface;
    const char* name;
    QMetaType::Type settable;  // the type a Set gives it; UnknownType where it is only read
};

// A property not listed here is refused as unknown for reading as well as setting, so one that the
// bridge extension newly answers needs its entry here too.
constexpr Property properties[] = {
    {"Accessible", "Name", QMetaType::UnknownType}, {"Accessible", "Description", QMetaType::UnknownType},
    {"Accessible", "Parent", QMetaType::UnknownType}, {"Accessible", "ChildCount", QMetaType::UnknownType},
    {"Application", "ToolkitName", QMetaType::UnknownType}, {"Application", "Version", QMetaType::UnknownType},
    {"Application", "Id", QMetaType::Int},  // the registry numbers the application
    {"Action", "NActions", QMetaType::UnknownType},
    {"Text", "CharacterCount", QMetaType::UnknownType}, {"Text", "CaretOffset", QMetaType::UnknownType},
    {"Value", "MinimumValue", QMetaType::UnknownType}, {"Value", "MaximumValue", QMetaType::UnknownType},
    {"Value", "MinimumIncrement", QMetaType::UnknownType}, {"Value", "CurrentValue", QMetaType::Double},
    {"Table", "NRows", QMetaType::UnknownType}, {"Table", "NColumns", QMetaType::UnknownType},
    {"Table", "Caption", QMetaType::UnknownType}, {"Table", "Summary", QMetaType::UnknownType},
    {"Table", "NSelectedRows", QMetaType::UnknownType}, {"Table", "NSelectedColumns", QMetaType::UnknownType},
    {"TableCell", "ColumnSpan", QMetaType::UnknownType}, {"TableCell", "Position", QMetaType::UnknownType},
    {"TableCell", "RowSpan", QMetaType::UnknownType}, {"TableCell", "Table", QMetaType::UnknownType},
    {"Selection", "NSelectedChildren", QMetaType::UnknownType},
};

// The short name of an AT-SPI interface ("Selection"), or an empty one for any other.
QString atspiName(const QString& interface)
{
    // The tables hold names without the prefix, so it is cut off here. An empty result lets a
    // method call pass unjudged in refusal, but in propertyRefusal it matches no entry and the
    // property is refused as unknown.
    return interface.startsWith(atspiPrefix) ? interface.mid(atspiPrefix.size()) : QString();
}

// Both names have to match, since interfaces share member names: GetAttributes takes nothing on
// Accessible but an "i" on Text.
const Method* methodOf(const QString& interface, const QString& member)
{
    for (const Method& m : methods)
        if (interface == QLatin1String(m.interface) && member == QLatin1String(m.member))
            return &m;
    return nullptr;
}

const Property* propertyOf(const QString& interface, const QString& name)
{
    for (const Property& p : properties)
        if (interface == QLatin1String(p.interface) && name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// The interface the object must have for Qt's bridge to answer the call without stumbling.
bool objectHas(const QString& interface, QAccessibleInterface& object)
{
    if (interface == QLatin1String("Table"))
        return object.tableInterface();
    if (interface == QLatin1String("EditableText"))
        return object.editableTextInterface();
    if (interface == QLatin1String("Text"))
        return object.textInterface();
    // An object without any action passes here. Its calls that carry an action number fail later
    // in valuesHold, where the list of names is empty.
    if (interface == QLatin1String("Action"))
        return !isReadOnlyValue(object);
    // Qt has no interface type for this one, so the object's own class is asked. The bridge
    // extension dereferences the same cast unchecked when it answers Selection calls and relies on
    // this refusal having come first.
    if (interface == QLatin1String("Selection"))
        return dynamic_cast<AccessibleSelection*>(&object);
    return true;
}

// Properties are read and set through the Properties interface: (interface, name) and, to set
// one, the value in a variant.
QString propertyRefusal(const Call& call, QAccessibleInterface* object)
{
    const bool get = call.member == QLatin1String("Get");
    const bool set = call.member == QLatin1String("Set");
    if (!get && !set)
        return QLatin1String(notSupported);  // GetAll: Qt's bridge would read a name it was not given
    // This has to come before any argument is read: it is what guarantees two strings for Get, and
    // a variant as third argument for Set.
    if (call.signature != QLatin1String(get ? "ss" : "ssv"))
        return QLatin1String(invalidArgs);
    const QString interface = atspiName(call.arguments[0].toString());
    const Property* property = propertyOf(interface, call.arguments[1].toString());
    if (!property)
        return QLatin1String(unknownProperty);
    // Without an object the call is judged by the table alone; the interface and read-only tests
    // that need one are passed over.
    if (object && !objectHas(interface, *object))
        return QLatin1String(unknownInterface);
    if (get)
        return {};
    // Two reasons lead to the same error: the property is never settable, or this object is a
    // value that is only shown. A progress bar's CurrentValue has a settable type in the table and
    // is still refused here.
    if (property->settable == QMetaType::UnknownType || (object && isReadOnlyValue(*object)))
        return QLatin1String(propertyReadOnly);
    // The signature only says that there is a variant, so the type inside is compared here. The
    // match is exact, without conversion: CurrentValue takes a double 5.0 but not an integer 5.
    const QVariant value = qvariant_cast<QDBusVariant>(call.arguments[2]).variant();
    return value.metaType().id() == property->settable ? QString() : QLatin1String(invalidArgs);
}

bool isOneOf(const QString& member, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&member](const char* name) { return member == QLatin1String(name); });
}

// The rows and columns a table call names exist (a table's own lookups need not expect others),
// and so does the cell where Qt's bridge would use it without looking.
bool tableCallHolds(const Call& call, QAccessibleTableInterface& table)
{
    // Reads arguments by position without a bounds check; the signature compared in refusal
    // guarantees that they are there.
    const QString& m = call.member;
    const auto number = [&call](int i) { return call.arguments[i].toInt(); };
    const auto isRow = [&](int i) { return number(i) >= 0 && number(i) < table.rowCount(); };
    const auto isColumn = [&](int i) { return number(i) >= 0 && number(i) < table.columnCount(); };
    // A table may give no cell even for a row and column within its counts, and a cell may lack
    // the cell interface. Either one makes the call fail.
    const auto isCell = [&table](int row, int column) {
        QAccessibleInterface* cell = table.cellAt(row, column);
        return cell && cell->tableCellInterface();
    };
    if (isOneOf(m, {"GetAccessibleAt", "GetIndexAt"}))
        return isRow(0) && isColumn(1);
    // The cell is asked for last, so cellAt sees only a row and column already found to exist.
    if (isOneOf(m, {"IsSelected", "GetRowExtentAt", "GetColumnExtentAt"}))
        return isRow(0) && isColumn(1) && isCell(number(0), number(1));
    if (m == QLatin1String("GetRowHeader"))
        return isRow(0) && isCell(number(0), 0);
    if (isOneOf(m, {"GetRowDescription", "IsRowSelected", "AddRowSelection", "RemoveRowSelection"}))
        return isRow(0);
    if (isOneOf(m, {"GetColumnDescription", "GetColumnHeader", "IsColumnSelected", "AddColumnSelection",
                    "RemoveColumnSelection"}))
        return isColumn(0);
    if (m == QLatin1String("GetRowColumnExtentsAtIndex")) {
        const int columns = table.columnCount();
        // Multiplied in 64 bits because the product can exceed an int: 50000 rows by 50000 columns
        // make 2500000000 cells.
        const qint64 cells = qint64(table.rowCount()) * columns;
        // Cells are numbered row by row: with 3 columns, index 7 is row 2, column 1. A table
        // without columns has 0 cells, so the second test fails before the division by zero is
        // reached.
        return number(0) >= 0 && number(0) < cells && isCell(number(0) / columns, number(0) % columns);
    }
    // What is left are the lists of selected rows and columns, which take no arguments, and the
    // lookups of a row or column by index, which go on as given.
    return true;
}

// The calls whose well-formed arguments Qt's bridge still takes on trust.
bool valuesHold(const Call& call, const QString& interface, QAccessibleInterface& object)
{
    const QString& m = call.member;
    const auto number = [&call](int i) { return call.arguments[i].toInt(); };
    // The pointer is not null here, because refusal calls this only after objectHas has found the
    // table interface. The text interface below rests on the same order.
    if (interface == QLatin1String("Table"))
        return tableCallHolds(call, *object.tableInterface());
    // Qt's bridge measures every character from the start to the end, however far apart.
    if (interface == QLatin1String("Text") && m == QLatin1String("GetRangeExtents")) {
        // The start may equal the count, which is the place after the last character: in a text of
        // 10, the range 0 to 10 passes and 0 to 11 does not.
        const int characters = object.textInterface()->characterCount();
        return number(0) >= 0 && number(0) <= characters && (number(1) == -1 || number(1) <= characters);
    }
    // Qt's bridge makes the text as long as the length given, from memory never written.
    if (interface == QLatin1String("EditableText") && m == QLatin1String("InsertText"))
        return number(2) >= 0 && number(2) <= call.arguments[1].toString().size();
    // GetActions is the one Action method without an argument, so reading a number for it would
    // run past the list. The others carry an action number, which has to be a position in
    // actionNames.
    if (interface == QLatin1String("Action") && m != QLatin1String("GetActions"))
        return number(0) >= 0 && number(0) < actionNames(object).size();
    return true;
}

}  // namespace

Call callOf(const QDBusMessage& message)
{
    return {message.interface(), message.member(), message.signature(), message.arguments()};
}

// The object may be null, when the path names none. An empty result means that the call may go on,
// not that it has been answered.
QString refusal(const Call& call, QAccessibleInterface* object)
{
    if (call.interface == propertiesInterface)
        return propertyRefusal(call, object);
    const QString interface = atspiName(call.interface);
    // Interfaces outside AT-SPI, such as D-Bus introspection, are not judged here and go on.
    if (interface.isEmpty())
        return {};
    const Method* method = methodOf(interface, call.member);
    if (!method)
        return QLatin1String(unknownMethod);
    // From here on the number and types of the arguments are certain, and valuesHold reads them on
    // that ground.
    if (call.signature != QLatin1String(method->signature))
        return QLatin1String(invalidArgs);
    if (!object)
        return {};
    // Has to stay ahead of valuesHold, which uses the table and text interfaces without a null
    // check.
    if (!objectHas(interface, *object))
        return QLatin1String(unknownInterface);
    if (interface == QLatin1String("Value") && isReadOnlyValue(*object))  // SetCurrentValue
        return QLatin1String(propertyReadOnly);
    return valuesHold(call, interface, *object) ? QString() : QLatin1String(invalidArgs);
}

bool isReadOnlyValue(QAccessibleInterface& object)
{
    // Both halves are needed: a read-only text field has the state but no value interface, and
    // does not count. The state is read at each call, so a control that changes it is judged by
    // its present one.
    return object.valueInterface() && object.state().readOnly;
}

// The position in this list is the action's number, for the range check in valuesHold and for
// DoAction in Qt's bridge, so the order must stay the bridge's own.
QStringList actionNames(QAccessibleInterface& object)
{
    // Drops even actions the object names itself. The empty list also keeps Action out of the
    // interfaces the bridge extension reports.
    if (isReadOnlyValue(object))
        return {};
    QStringList names;
    if (QAccessibleActionInterface* actions = object.actionInterface())
        names = actions->actionNames();
    if (object.valueInterface()) {
        // Steps come after the object's own actions, and one it already names is not added twice.
        // A value whose own action is Press gets Press 0, Increase 1, Decrease 2; one that names
        // both steps itself keeps its own order.
        for (const QString& step : {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()})
            if (!names.contains(step))
                names << step;
    }
    return names;
}

}  // namespace atspicalls
