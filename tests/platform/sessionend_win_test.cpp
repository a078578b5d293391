// The end of a Windows session reaching the program (run under Wine, on the system's own
// platform): the system asks each window whether the session may end (WM_QUERYENDSESSION),
// Qt turns that into commitDataRequest, and from then on the program ends the ordinary way.

#include "platform/sessionend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <windows.h>

namespace {

// Asks the window as the system does at a log-off.
void askToEndSession(const QWidget& window)
{
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
}

// Tells the window that the session goes on after all (another program refused to end).
void sayTheSessionGoesOn(const QWidget& window)
{
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
}

TEST(SessionEndWin, TheSessionsEndEndsTheOpenLoopOnceTakenAndOnlyThen)
{
    QWidget window;
    window.show();

    sessionend::listenFromStart();
    askToEndSession(window);
    sayTheSessionGoesOn(window);
    EXPECT_FALSE(sessionend::endRequested()) << "before the loops listen, nothing ends";

    sessionend::endEveryLoopWhenRequested();
    QEventLoop box;  // a box's own loop, as when a batch's question is open
    bool timedOut = false;
    QTimer::singleShot(0, &window, [&window] { askToEndSession(window); });
    QTimer::singleShot(10000, &box, [&] {
        timedOut = true;
        box.exit(1);
    });
    box.exec();
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(sessionend::endRequested());
    EXPECT_EQ(sessionend::runEventLoop(), 0) << "no loop starts once the end was asked for";
}

}  // namespace

// The system's own platform, never offscreen: only its windows hear the system's messages.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
