#include "platform/sessionend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

// A logout's SIGTERM ends the running loop the ordinary way instead of killing the program.
TEST(SessionEnd, ASignalEndsTheEventLoopAndTheProgramGoesOn)
{
    sessionend::quitEventLoopOnSignals();
    sessionend::quitEventLoopOnSignals();   // a second call changes nothing
    EXPECT_FALSE(sessionend::endRequested());
    for (const int signal : {SIGTERM, SIGHUP}) {
        QTimer::singleShot(50, [signal] { std::raise(signal); });
        QTimer guard;
        guard.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
        EXPECT_FALSE(timedOut) << signal;
        EXPECT_TRUE(sessionend::endRequested()) << "what runs from now on stops instead of acting";
    }
}

// Start-up turns the loop by hand once (the tree's first reading) before the program's loop
// runs: a signal taken there has no loop to end, and the loop must then not start at all.
TEST(SessionEnd, ASignalWhileStartingKeepsTheLoopFromRunning)
{
    sessionend::quitEventLoopOnSignals();
    std::raise(SIGTERM);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sessionend::endRequested());
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    EXPECT_EQ(sessionend::runEventLoop(), 0);
    EXPECT_FALSE(timedOut) << "the signal was lost";
}
