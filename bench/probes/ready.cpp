// Linked into every start-up probe that has an application object: at the first turn of the
// event loop the probe writes one byte to file descriptor 3, which the start-up benchmark
// waits for, and quits.

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

void reportWhenTheLoopRuns()
{
    // Start-up may turn the loop by hand (processEvents) before exec: that is not yet the loop.
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), &reportWhenTheLoopRuns);
        return;
    }
    const char ready = 'r';
    if (::write(3, &ready, 1) != 1)
        ::_exit(3);
    QCoreApplication::quit();
}

void scheduleReport() { QTimer::singleShot(0, QCoreApplication::instance(), &reportWhenTheLoopRuns); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)
