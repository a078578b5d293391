#pragma once

// What a call on the accessibility bus must look like before Qt's AT-SPI bridge may see it.
// Qt 6.4's bridge reads a call's arguments by their place without looking at them: a call with
// too few ends the program, and a string where a number belongs reads as 0 (the list's first
// entry marked, which the delete picture would then delete). So each call is held against
// AT-SPI's own description of it first.

#include <QString>
#include <QStringList>
#include <QVariantList>

class QAccessibleInterface;
class QDBusMessage;

namespace atspicalls {

// The D-Bus errors a refused call gets.
inline constexpr char invalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char unknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr char unknownInterface[] = "org.freedesktop.DBus.Error.UnknownInterface";
inline constexpr char unknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
inline constexpr char propertyReadOnly[] = "org.freedesktop.DBus.Error.PropertyReadOnly";
inline constexpr char notSupported[] = "org.freedesktop.DBus.Error.NotSupported";

struct Call
{
    QString interface;   // "org.a11y.atspi.Selection", "org.freedesktop.DBus.Properties", ...
    QString member;
    QString signature;   // the D-Bus signature of the arguments, "i" for one 32-bit integer
    QVariantList arguments;
};

Call callOf(const QDBusMessage& message);

// The D-Bus error to answer the call with, or an empty string where the call may reach Qt's
// bridge: a method of AT-SPI with exactly its arguments, a property AT-SPI names (set only where
// it may be, to a value of its type), and, where Qt would look them up unchecked, rows, cells,
// actions and an interface the object has. A value only shown takes no action and no new value.
// Calls of other interfaces (introspection) pass. The object may be null (the application's
// root, an object that is gone).
QString refusal(const Call& call, QAccessibleInterface* object);

// A value only shown, never set by the user: Qt marks a progress bar so.
bool isReadOnlyValue(QAccessibleInterface& object);

// The actions as Qt's bridge numbers them: the object's own, then Increase and Decrease of its
// value. A value only shown has none.
QStringList actionNames(QAccessibleInterface& object);

}  // namespace atspicalls
