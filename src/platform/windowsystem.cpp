/*
 * Both answers come from QGuiApplication, so ask once the application object exists; the prefix
 * test also takes in platform names such as wayland-egl.
 */
#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>

namespace windowsystem {

bool windowPositionsKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        areas << screen->availableGeometry();
    return areas;
}

}  // namespace windowsystem
