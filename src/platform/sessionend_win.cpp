#include "platform/sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>

// Windows ends a session with its own messages, which Qt turns into commitDataRequest: the
// program then ends the ordinary way, as it does on a signal elsewhere.

namespace sessionend {

namespace {
bool requested = false;
}

void quitEventLoopOnSignals()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
        requested = true;
        QCoreApplication::quit();
    });
}

bool endRequested() { return requested; }

}  // namespace sessionend
