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

}  // namespace

// A logout's SIGTERM ends the running loop the ordinary way instead of killing the program.
TEST(SessionEnd, ASignalEndsTheEventLoopAndTheProgramGoesOn)
{
    sessionend::endEveryLoopWhenRequested();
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
    sessionend::endEveryLoopWhenRequested();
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
    sessionend::endEveryLoopWhenRequested();
    QEventLoop box;
    QTimer::singleShot(50, [] { std::raise(SIGINT); });
    const LoopGuard guard;
    EXPECT_EQ(box.exec(), 0);
    EXPECT_FALSE(guard.timedOut) << "the box's loop ran on";
    EXPECT_TRUE(sessionend::endRequested());
}
