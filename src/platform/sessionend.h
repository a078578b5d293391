#pragma once

// The end of the desktop session: a logout or shutdown that ends the program with a signal
// (SIGTERM, SIGHUP, SIGINT) instead of closing its window ends it the ordinary way, so that the
// windows go in order and the settings are written. On Windows the session's own end (Qt's
// commitDataRequest) does the same.

#include <QCoreApplication>

namespace sessionend {

// Listens for the session's end from now on. On Linux it takes the signals, except one that the
// program was started with ignored (nohup): one that comes before the event loop can hear it is
// kept and ends the program as soon as start-up lets it.
// Call first thing in main, before anything is read, so that no moment of the start meets the
// signal's default action (killing). A Windows program has nothing to take this early.
void listenFromStart();

// From then on the session's end (a signal; on Windows commitDataRequest) ends every event
// loop that runs: the program's own, and a box's open before or after it. Listens if that has
// not been done. Call once, after the application object exists.
void endEveryLoopWhenRequested();

// Whether the session's end has come. From then on the program is ending: a batch stops before
// its next file and no box opens, since nobody may be left to answer it.
bool endRequested();

// Runs the application's event loop until it ends. Start-up may turn the loop by hand before
// any loop runs; a signal taken there had no loop to end, so then none is started.
inline int runEventLoop() { return endRequested() ? 0 : QCoreApplication::exec(); }

// Ends the loops on the way out: the program's loop closes its windows (quit), and a box's
// own loop, which quit() leaves running when it is not inside the program's loop, returns too.
inline void endEveryLoop()
{
    QCoreApplication::quit();
    QCoreApplication::exit(0);
}

}  // namespace sessionend
