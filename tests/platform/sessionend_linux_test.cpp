// The session's end by signals, as only Linux has it: each of SIGTERM, SIGHUP and SIGINT ends the
// program's loop, one that comes before the loops listen is kept, and one the program was started
// with ignored (nohup) stays ignored. What every system's end does is sessionend_contract_test's.

#include "platform/sessionend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <string>

namespace {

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
// then leaves ignored: the cases start from the defaults, each in a process of its own.
// False where the process listens already.
bool fromTheDefaults()
{
    if (listening())
        return false;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        if (ignored(signal))
            std::signal(signal, SIG_DFL);
    return true;
}

constexpr const char* sharedProcess = "this process listens already: each case needs one of its own, as ctest gives";

// Runs the program's loop with a guard that ends it after a while; whether the loop ended
// before the guard did.
bool loopEndsBeforeTheGuard()
{
    bool timedOut = false;
    QTimer::singleShot(5000, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    return QCoreApplication::exec() == 0 && !timedOut;
}

class SessionSignal : public ::testing::TestWithParam<int>
{
};

TEST_P(SessionSignal, EndsTheLoop)
{
    if (!fromTheDefaults())
        GTEST_SKIP() << sharedProcess;
    sessionend::endEveryLoopWhenRequested();
    const int signal = GetParam();
    QTimer::singleShot(50, [signal] { std::raise(signal); });
    EXPECT_TRUE(loopEndsBeforeTheGuard());
    EXPECT_TRUE(sessionend::endRequested());
}

std::string signalName(const ::testing::TestParamInfo<int>& signal)
{
    return signal.param == SIGTERM ? "SIGTERM" : signal.param == SIGHUP ? "SIGHUP" : "SIGINT";
}

INSTANTIATE_TEST_SUITE_P(EachOne, SessionSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT), signalName);

// Taken from the start of main: a signal before the application object exists is kept and ends
// the first loop that runs.
TEST(SessionEndSignals, ASignalBeforeTheLoopsListenIsKept)
{
    if (!fromTheDefaults())
        GTEST_SKIP() << sharedProcess;
    sessionend::listenFromStart();
    std::raise(SIGTERM);
    EXPECT_TRUE(sessionend::endRequested()) << "the process lives on, the end is known";
    sessionend::endEveryLoopWhenRequested();
    EXPECT_TRUE(loopEndsBeforeTheGuard());
}

// A signal the program was started with ignored stays ignored (nohup's SIGHUP): the others
// still end it.
TEST(SessionEndSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
    if (!fromTheDefaults())
        GTEST_SKIP() << sharedProcess;
    std::signal(SIGHUP, SIG_IGN);
    sessionend::endEveryLoopWhenRequested();
    std::raise(SIGHUP);
    EXPECT_FALSE(sessionend::endRequested()) << "a SIGHUP that nohup ignored ended the program";
    std::raise(SIGTERM);
    EXPECT_TRUE(sessionend::endRequested());
}

}  // namespace
