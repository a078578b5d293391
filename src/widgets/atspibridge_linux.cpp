// Qt's bridge answers for every accessible object under one D-Bus path; it is wrapped here by an
// object that looks at each call first, answers what it adds (widgets/atspibridge.h) and hands
// every other call to Qt's bridge unchanged.

#include "widgets/atspibridge.h"

#include "widgets/accessibleselection.h"
#include "widgets/atspicalls_linux.h"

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
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString valueInterface = QStringLiteral("org.a11y.atspi.Value");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");

QAccessibleInterface* interfaceAt(const QString& path)
{
    const QString prefix = objectsPath + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

QString pathOf(QAccessibleInterface* object)
{
    return object ? objectsPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object)) : nullPath;
}

// The interfaces Qt's bridge names for an object, with Selection where it is offered and
// without Action where no action is left.
QStringList interfacesOf(QAccessibleInterface& object)
{
    QStringList names{accessibleInterface, QStringLiteral("org.a11y.atspi.Component")};
    if (!atspicalls::actionNames(object).isEmpty())
        names << actionInterface;
    const struct { QAccessible::InterfaceType type; const char* name; } known[] = {
        {QAccessible::TextInterface, "org.a11y.atspi.Text"},
        {QAccessible::EditableTextInterface, "org.a11y.atspi.EditableText"},
        {QAccessible::ValueInterface, "org.a11y.atspi.Value"},
        {QAccessible::TableInterface, "org.a11y.atspi.Table"},
        {QAccessible::TableCellInterface, "org.a11y.atspi.TableCell"},
    };
    for (const auto& k : known)
        if (object.interface_cast(k.type))
            names << QString::fromLatin1(k.name);
    if (dynamic_cast<AccessibleSelection*>(&object))
        names << selectionInterface;
    return names;
}

bool refuse(const QDBusMessage& message, const QDBusConnection& bus, const QString& error)
{
    return bus.send(message.createErrorReply(error, QStringLiteral("%1.%2 refused").arg(message.interface(), message.member())));
}

class BridgeExtension : public QDBusVirtualObject, public QAccessible::ActivationObserver
{
public:
    explicit BridgeExtension(QObject* parent) : QDBusVirtualObject(parent)
    {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive())
            wrapLater();
    }
    ~BridgeExtension() override { QAccessible::removeActivationObserver(this); }

    // Qt's bridge registers its objects right after it reports itself active.
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            wrapLater();
    }

    QString introspect(const QString& path) const override { return qt_ ? qt_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (!qt_)
            return false;
        QAccessibleInterface* object = interfaceAt(message.path());
        if (const QString error = atspicalls::refusal(atspicalls::callOf(message), object); !error.isEmpty())
            return refuse(message, connection, error);
        if (object && answer(*object, message, connection))
            return true;
        return qt_->handleMessage(message, connection);
    }

private:
    void wrapLater()
    {
        QMetaObject::invokeMethod(this, [this] { wrap(); }, Qt::QueuedConnection);
    }

    void wrap()
    {
        QDBusConnection bus(bridgeConnection);
        auto* registered = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(objectsPath));
        if (!bus.isConnected() || !registered || registered == this)
            return;
        qt_ = registered;
        bus.unregisterObject(objectsPath, QDBusConnection::UnregisterTree);
        bus.registerVirtualObject(objectsPath, this, QDBusConnection::SubPath);
    }

    // The calls answered here; false hands the call on to Qt's bridge.
    bool answer(QAccessibleInterface& object, const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QString& interface = message.interface();
        const QVariantList in = message.arguments();
        const QString target = interface == propertiesInterface ? in[0].toString() : interface;
        auto* selection = dynamic_cast<AccessibleSelection*>(&object);
        if (target == accessibleInterface && message.member() == QLatin1String("GetInterfaces"))
            return (selection || atspicalls::isReadOnlyValue(object)) && bus.send(message.createReply(QVariant(interfacesOf(object))));
        if (target == selectionInterface)  // offered, or refused before
            return answerSelection(*selection, message, bus);
        if (interface == actionInterface)
            return answerAction(message, bus);
        if (interface == valueInterface)
            return answerValue(object, message, bus);
        return false;
    }

    static bool answerSelection(AccessibleSelection& selection, const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QString member = message.member();
        if (message.interface() == propertiesInterface)  // its one property, NSelectedChildren
            return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(selection.selectedChildCount()))));
        const int n = message.arguments().value(0).toInt();
        if (member == QLatin1String("GetSelectedChild")) {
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
        return bus.send(message.createReply(QVariant(result)));
    }

    static bool deselectSelected(AccessibleSelection& selection, int n)
    {
        QAccessibleInterface* child = selection.selectedChild(n);
        return child && child->parent() && selection.deselectChild(child->parent()->indexOfChild(child));
    }

    // An action is answered before it is done. Qt's bridge (which numbers the actions as
    // atspicalls::actionNames does) does it later, from the event loop, handed a connection that
    // does not exist, so that its own answer goes nowhere.
    bool answerAction(const QDBusMessage& message, const QDBusConnection& bus)
    {
        if (message.member() != QLatin1String("DoAction"))
            return false;
        bus.send(message.createReply(QVariant(true)));
        QMetaObject::invokeMethod(this, [this, message] {
            if (qt_)
                qt_->handleMessage(message, QDBusConnection(QStringLiteral("zimro-answered")));
        }, Qt::QueuedConnection);
        return true;
    }

    // The current value set by a method, which Qt's bridge knows only as a property.
    static bool answerValue(QAccessibleInterface& object, const QDBusMessage& message, const QDBusConnection& bus)
    {
        if (message.member() != QLatin1String("SetCurrentValue") || !object.valueInterface())
            return false;
        object.valueInterface()->setCurrentValue(message.arguments().at(0).toDouble());
        return bus.send(message.createReply());
    }

    QPointer<QDBusVirtualObject> qt_;
};

}  // namespace

void atspibridge::extend()
{
    if (!QCoreApplication::instance())
        return;
    static const bool extended = (new BridgeExtension(QCoreApplication::instance()), true);  // the application owns it
    (void)extended;
}
