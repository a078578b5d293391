#include "platform/sessionend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

namespace {

// Ends a loop that the signal left running, after a while, marking the test's failure.
struct LoopGuard
{
    LoopGuard()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        timer.start(5000);
    }
    QTimer timer;
    bool timedOut = false;
};

bool ignored(int signal)
{
    struct sigaction now = {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// Whether this process listens already (an earlier case, where the cases share a process).
bool listening()
{
    struct sigaction now = {};
    return ::sigaction(SIGTERM, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

// The tests may be started with a signal ignored (a background job's SIGINT), which the program
// then leaves ignored: the cases listen from the defaults.
void listenFromTheDefaults()
{
    if (!listening())
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            if (ignored(signal))
                std::signal(signal, SIG_DFL);
    sessionend::endEveryLoopWhenRequested();
}

}  // namespace

// A logout's SIGTERM ends the running loop the ordinary way instead of killing the program.
TEST(SessionEnd, ASignalEndsTheEventLoopAndTheProgramGoesOn)
{
    listenFromTheDefaults();
    sessionend::endEveryLoopWhenRequested();   // a second call changes nothing
    EXPECT_FALSE(sessionend::endRequested());
    for (const int signal : {SIGTERM, SIGHUP}) {
        QTimer::singleShot(50, [signal] { std::raise(signal); });
        const LoopGuard guard;
        EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
        EXPECT_FALSE(guard.timedOut) << signal;
        EXPECT_TRUE(sessionend::endRequested()) << "what runs from now on stops instead of acting";
    }
}

// Start-up turns the loop by hand once (the tree's first reading) before the program's loop
// runs: a signal taken there has no loop to end, and the loop must then not start at all.
TEST(SessionEnd, ASignalWhileStartingKeepsTheLoopFromRunning)
{
    listenFromTheDefaults();
    std::raise(SIGTERM);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sessionend::endRequested());
    const LoopGuard guard;
    EXPECT_EQ(sessionend::runEventLoop(), 0);
    EXPECT_FALSE(guard.timedOut) << "the signal was lost";
}

// A box open before or after the program's loop runs a loop of its own, which quit() leaves
// running: the signal ends it too.
TEST(SessionEnd, ASignalEndsABoxsLoopOutsideTheProgramsLoop)
{
    // After an end, every loop returns at once (-1): this needs a process of its own, as ctest gives.
    if (sessionend::endRequested())
        GTEST_SKIP() << "an end came before, in this process";
    listenFromTheDefaults();
    QEventLoop box;
    QTimer::singleShot(50, [] { std::raise(SIGINT); });
    const LoopGuard guard;
    EXPECT_EQ(box.exec(), 0);
    EXPECT_FALSE(guard.timedOut) << "the box's loop ran on";
    EXPECT_TRUE(sessionend::endRequested());
}

// A signal the program was started with ignored stays ignored (nohup's SIGHUP): the others
// still end it.
TEST(SessionEnd, ASignalIgnoredAtTheStartStaysIgnored)
{
    if (listening())
        GTEST_SKIP() << "this process listens already";
    for (const int signal : {SIGTERM, SIGINT})
        std::signal(signal, SIG_DFL);
    std::signal(SIGHUP, SIG_IGN);
    sessionend::endEveryLoopWhenRequested();
    std::raise(SIGHUP);
    EXPECT_FALSE(sessionend::endRequested()) << "a SIGHUP that nohup ignored ended the program";
    std::raise(SIGTERM);
    EXPECT_TRUE(sessionend::endRequested());
}
