// What the end of the session does on every system, built for each and run natively and under
// Wine (there on the system's own platform: only its windows hear the system's messages): it
// ends the program's loop and a box's own loop the ordinary way, and a loop that has not started
// yet never starts. Each case needs a process of its own, as ctest gives: after an end, every
// loop returns at once. The signals' own rules (which ones, one ignored at the start) are
// sessionend_linux_test's; a Windows end before the loops listen is sessionend_win_test's.

#include "platform/sessionend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace {

#ifdef _WIN32
// The system asks each window whether the session may end, as at a log-off.
void endTheSession(const QWidget& window)
{
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
}
#else
// A logout's SIGTERM.
void endTheSession(const QWidget&) { std::raise(SIGTERM); }
#endif

// A shown window, to hear the end where the system tells windows, and a guard that ends a loop
// the end left running, after a while, marking the test's failure.
class SessionEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (sessionend::endRequested())
            GTEST_SKIP() << "an end came before, in this process: each case needs one of its own, as ctest gives";
        window.show();
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        sessionend::endEveryLoopWhenRequested();
    }

    void endSoon()
    {
        QTimer::singleShot(50, &window, [this] { endTheSession(window); });
        timer.start(10000);
    }

    QWidget window;
    QTimer timer;
    bool timedOut = false;
};

TEST_F(SessionEnd, EndsTheProgramsLoopAndIsRemembered)
{
    sessionend::endEveryLoopWhenRequested();  // a second call changes nothing
    EXPECT_FALSE(sessionend::endRequested());
    endSoon();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut) << "the loop ran on";
    EXPECT_TRUE(sessionend::endRequested()) << "what runs from now on stops instead of acting";
}

// A box open before or after the program's loop runs a loop of its own, which quit() leaves
// running: the end ends it too.
TEST_F(SessionEnd, EndsABoxsLoopOutsideTheProgramsLoop)
{
    QEventLoop box;
    QObject::connect(&timer, &QTimer::timeout, &box, [&box] { box.exit(1); });
    endSoon();
    EXPECT_EQ(box.exec(), 0);
    EXPECT_FALSE(timedOut) << "the box's loop ran on";
    EXPECT_TRUE(sessionend::endRequested());
}

// Start-up turns the loop by hand once (the tree's first reading) before the program's loop
// runs: an end taken there has no loop to end, and the loop must then not start at all.
TEST_F(SessionEnd, AnEndWhileStartingKeepsTheLoopFromRunning)
{
    endTheSession(window);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sessionend::endRequested());
    timer.start(10000);
    EXPECT_EQ(sessionend::runEventLoop(), 0);
    EXPECT_FALSE(timedOut) << "the loop started after the end";
}

}  // namespace
