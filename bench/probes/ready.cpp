// Linked into every start-up probe that has an application object: the probe writes one byte
// to file descriptor 3, which the start-up benchmark waits for, and quits. It reports at the
// first turn of the event loop, or, with BENCH_READY=painted, at the first turn after a window
// was first painted (the moment a person sees it).

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

bool painted = false;

void report()
{
    // Start-up may turn the loop by hand (processEvents) before exec: that is not yet the loop.
    const char* when = std::getenv("BENCH_READY");
    const bool waitForPaint = when && std::strcmp(when, "painted") == 0;
    if (QThread::currentThread()->loopLevel() == 0 || (waitForPaint && !painted)) {
        QTimer::singleShot(0, QCoreApplication::instance(), &report);
        return;
    }
    const char ready = 'r';
    if (::write(3, &ready, 1) != 1)
        ::_exit(3);
    QCoreApplication::quit();
}

class PaintWatch : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            painted = true;
        return false;
    }
};

void scheduleReport()
{
    QCoreApplication::instance()->installEventFilter(new PaintWatch);  // lives as long as the process
    QTimer::singleShot(0, QCoreApplication::instance(), &report);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)
