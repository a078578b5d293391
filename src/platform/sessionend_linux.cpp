#include "platform/sessionend.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace sessionend {

namespace {

// A signal handler may only write to a file descriptor: the event loop reads the other end.
std::array<int, 2>& pipeEnds()
{
    static std::array<int, 2> fds{-1, -1};
    return fds;
}

volatile std::sig_atomic_t requested = 0;

void onSignal(int)
{
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds()[1], &byte, 1);
}

}  // namespace

void listenFromStart()
{
    std::array<int, 2>& fds = pipeEnds();
    if (fds[1] >= 0 || ::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t taken;
    sigemptyset(&taken);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // One ignored from the start stays ignored: nohup's SIGHUP, a background job's SIGINT.
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&taken, signal);
    }
    // The mask is inherited: a parent that blocked these signals would keep a logout from ever
    // reaching the program. One already waiting (sent before the start) comes now, handled.
    ::sigprocmask(SIG_UNBLOCK, &taken, nullptr);
}

void endEveryLoopWhenRequested()
{
    listenFromStart();
    // One listener per application object; it goes with the object.
    static QPointer<QSocketNotifier> notifier;
    auto* app = QCoreApplication::instance();
    const int readEnd = pipeEnds()[0];
    if (!app || readEnd < 0 || notifier)
        return;
    // A signal taken before this point waits in the pipe: the first loop that runs hears it.
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readEnd] {
        char drained[16];
        while (::read(readEnd, drained, sizeof drained) > 0) {
        }
        endEveryLoop();
    });
}

bool endRequested() { return requested != 0; }

}  // namespace sessionend
