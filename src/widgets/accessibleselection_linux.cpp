// AT-SPI's Selection interface on Qt's own accessibility bridge. Qt's bridge answers for every
// accessible object under one D-Bus path; it is wrapped here by an object that answers the
// Selection calls (and adds the interface to the object's list) for the objects that offer an
// AccessibleSelection, and hands every other call to Qt's bridge unchanged.

#include "widgets/accessibleselection.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>

namespace {

// Where Qt's bridge keeps its connection and its objects (Qt 6's AT-SPI bridge).
const QString bridgeConnection = QStringLiteral("a11y");
const QString objectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString selectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");

// The bridge's paths end in the object's id as a decimal number. Null for a path outside the
// bridge, a tail that is no number, or an id without an object.
QAccessibleInterface* interfaceAt(const QString& path)
{
    const QString prefix = objectsPath + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// A cast sideways from Qt's interface to ours: it succeeds when the object's class inherits both,
// and a null object stays null.
AccessibleSelection* selectionAt(const QString& path)
{
    return dynamic_cast<AccessibleSelection*>(interfaceAt(path));
}

// The reverse of interfaceAt(): the id in the path leads back to the same object. No object
// becomes AT-SPI's null path, since D-Bus has no null reference.
QString pathOf(QAccessibleInterface* object)
{
    return object ? objectsPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object)) : nullPath;
}

// The interfaces Qt's bridge names for an object, and Selection.
QStringList interfacesOf(QAccessibleInterface* object)
{
    // This list is sent instead of the one from Qt's bridge, so an interface left out here is not
    // announced to assistive tools.
    QStringList names{accessibleInterface, QStringLiteral("org.a11y.atspi.Component")};
    const struct { QAccessible::InterfaceType type; const char* name; } known[] = {
        {QAccessible::ActionInterface, "org.a11y.atspi.Action"},
        {QAccessible::TextInterface, "org.a11y.atspi.Text"},
        {QAccessible::EditableTextInterface, "org.a11y.atspi.EditableText"},
        {QAccessible::ValueInterface, "org.a11y.atspi.Value"},
        {QAccessible::TableInterface, "org.a11y.atspi.Table"},
        {QAccessible::TableCellInterface, "org.a11y.atspi.TableCell"},
    };
    for (const auto& k : known)
        if (object->interface_cast(k.type))
            names << QString::fromLatin1(k.name);
    names << selectionInterface;
    return names;
}

// Stands at the objects' D-Bus path in place of Qt's bridge object and keeps a pointer to it for
// the calls it does not answer. The activation observer tells it when to take that place.
class SelectionBridge : public QDBusVirtualObject, public QAccessible::ActivationObserver
{
public:
    explicit SelectionBridge(QObject* parent) : QDBusVirtualObject(parent)
    {
        QAccessible::installActivationObserver(this);
        // Accessibility may have been switched on before this object existed; the observer hears
        // only of later changes, so the state is asked once.
        if (QAccessible::isActive())
            wrapLater();
    }
    ~SelectionBridge() override { QAccessible::removeActivationObserver(this); }

    // Qt's bridge registers its objects right after it reports itself active.
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            wrapLater();
    }

    QString introspect(const QString& path) const override { return qt_ ? qt_->introspect(path) : QString(); }

    // True means the call is dealt with. Objects without a selection, and calls that answer()
    // turns down, go on to Qt's bridge.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (AccessibleSelection* selection = selectionAt(message.path()))
            if (answer(*selection, message, connection))
                return true;
        return qt_ && qt_->handleMessage(message, connection);
    }

private:
    void wrapLater()
    {
        // Queued, so wrap() runs from the event loop, once the activation under way has finished.
        QMetaObject::invokeMethod(this, [this] { wrap(); }, Qt::QueuedConnection);
    }

    void wrap()
    {
        QDBusConnection bus(bridgeConnection);
        auto* registered = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(objectsPath));
        // A later activation may find this object already in place; wrapping itself would make
        // handleMessage() call itself without end.
        if (!bus.isConnected() || !registered || registered == this)
            return;
        qt_ = registered;
        // The path must be free before another object can take it; SubPath then brings the calls
        // for the objects below it here as well.
        bus.unregisterObject(objectsPath, QDBusConnection::UnregisterTree);
        bus.registerVirtualObject(objectsPath, this, QDBusConnection::SubPath);
    }

    static bool answer(AccessibleSelection& selection, const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QString member = message.member();
        const QVariantList in = message.arguments();
        // handleMessage() has found a selection at this path, so the object is not null.
        if (message.interface() == accessibleInterface && member == QLatin1String("GetInterfaces"))
            return bus.send(message.createReply(QVariant(interfacesOf(interfaceAt(message.path())))));
        if (message.interface() == propertiesInterface && member == QLatin1String("Get") && in.size() == 2
            && in[0].toString() == selectionInterface) {
            if (in[1].toString() != QLatin1String("NSelectedChildren"))
                return false;
            return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(selection.selectedChildCount()))));
        }
        if (message.interface() != selectionInterface)
            return false;
        // Members without an argument, such as SelectAll, get -1 and do not use it.
        const int n = in.isEmpty() ? -1 : in[0].toInt();
        if (member == QLatin1String("GetSelectedChild")) {
            // AT-SPI names an object by a pair: bus name and object path.
            QDBusArgument reference;
            reference.beginStructure();
            reference << bus.baseService() << QDBusObjectPath(pathOf(selection.selectedChild(n)));
            reference.endStructure();
            return bus.send(message.createReply(QVariant::fromValue(reference)));
        }
        bool result = false;
        if (member == QLatin1String("SelectChild"))
            result = selection.selectChild(n);
        else if (member == QLatin1String("DeselectChild"))
            result = selection.deselectChild(n);
        else if (member == QLatin1String("DeselectSelectedChild"))
            result = deselectSelected(selection, n);
        else if (member == QLatin1String("IsChildSelected"))
            result = selection.isChildSelected(n);
        else if (member == QLatin1String("SelectAll"))
            result = selection.selectAll();
        else if (member == QLatin1String("ClearSelection"))
            result = selection.clearSelection();
        else
            return false;
        // A refused change is still answered, with false; only an unknown member is left to Qt's
        // bridge.
        return bus.send(message.createReply(QVariant(result)));
    }

    static bool deselectSelected(AccessibleSelection& selection, int n)
    {
        // n counts the selected children alone, while deselectChild() wants the place among all:
        // with children 2 and 5 selected, n = 1 becomes 5.
        QAccessibleInterface* child = selection.selectedChild(n);
        return child && child->parent() && selection.deselectChild(child->parent()->indexOfChild(child));
    }

    // Not owned: it turns null by itself when the bridge object is deleted.
    QPointer<QDBusVirtualObject> qt_;
};

}  // namespace

void AccessibleSelection::offerOverAtspi()
{
    // Returning ahead of the static leaves the one-time set-up open for a later call.
    if (!QCoreApplication::instance())
        return;
    static const bool offered = (new SelectionBridge(QCoreApplication::instance()), true);  // the application owns it
    (void)offered;
}
