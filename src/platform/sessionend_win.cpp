#include "platform/sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>

// Windows ends a session with its own messages (WM_QUERYENDSESSION), which Qt turns into
// commitDataRequest: from then on the program ends the ordinary way, with the same rules as
// on a signal elsewhere.

namespace sessionend {

namespace {

bool requested = false;

}  // namespace

// A program for the Windows desktop has no console whose signals could end it.
void listenFromStart() {}

void endEveryLoopWhenRequested()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    static bool installed = false;
    if (!app || installed)
        return;
    installed = true;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
        requested = true;
        endEveryLoop();
    });
}

bool endRequested() { return requested; }

}  // namespace sessionend
