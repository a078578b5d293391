/*
 * Turns termination signals into an ordinary quit: the handler sets a flag and writes a byte to a
 * pipe, and a notifier on the read end calls quit() from the event loop. The flag is set first, so
 * endRequested() can be true before the loop reacts. Once the pipe exists, a further call to
 * quitEventLoopOnSignals() does nothing.
 */
#include "platform/sessionend.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace sessionend {

namespace {

// A signal handler may only write to a file descriptor: the event loop reads the other end.
int& writeEnd()
{
    static int fd = -1;
    return fd;
}

volatile std::sig_atomic_t requested = 0;

void onSignal(int)
{
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(writeEnd(), &byte, 1);
}

}  // namespace

void quitEventLoopOnSignals()
{
    std::array<int, 2> fds{};
    if (writeEnd() >= 0 || ::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Set before the handlers go in, so that a signal finds the pipe ready.
    writeEnd() = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readEnd = fds[0]] {
        char drained[16];
        // The pipe is non-blocking, so the read fails once it is empty; bytes left behind would
        // wake the notifier again.
        while (::read(readEnd, drained, sizeof drained) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

bool endRequested() { return requested != 0; }

}  // namespace sessionend
