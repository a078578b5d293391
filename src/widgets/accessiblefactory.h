#pragma once

// What screen readers see of one of our controls: Qt asks every installed factory for each
// class on a widget's chain of classes, and ours answers for one class alone, with an
// accessible object of our own that takes the control.

#include <QAccessible>
#include <QString>

namespace accessiblefactory {

template <class Control, class Accessible>
QAccessibleInterface* answer(const QString& className, QObject* object)
{
    if (className == QLatin1String(Control::staticMetaObject.className()))
        if (auto* control = qobject_cast<Control*>(object))
            return new Accessible(control);  // Qt's accessibility cache owns it
    return nullptr;
}

// Installs the factory for Control the first time it is asked for, and never again.
template <class Control, class Accessible>
void installOnce()
{
    static const bool installed = (QAccessible::installFactory(answer<Control, Accessible>), true);
    (void)installed;
}

}  // namespace accessiblefactory
