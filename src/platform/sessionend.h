#pragma once

// The end of the desktop session: a logout or shutdown that ends the program with a signal
// (SIGTERM, SIGHUP, SIGINT) instead of closing its window ends the event loop the ordinary way,
// so that the windows go in order and the settings are written. On Windows the session's own
// end (Qt's commitDataRequest) does the same.

#include <QCoreApplication>

namespace sessionend {

// Installs the signal handlers; from then on such a signal makes the running event loop return.
// Call once, after the application object exists.
void quitEventLoopOnSignals();

// Whether such a signal has come. From then on the program is ending: a batch stops before
// its next file and no box opens, since nobody may be left to answer it.
bool endRequested();

// Runs the application's event loop until it ends. Start-up may turn the loop by hand before
// any loop runs; a signal taken there had no loop to end, so then none is started.
inline int runEventLoop() { return endRequested() ? 0 : QCoreApplication::exec(); }

}  // namespace sessionend
