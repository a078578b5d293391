#pragma once

// What the program adds to Qt's AT-SPI bridge, through which assistive tools on Linux see it:
// - the Selection interface for the objects that offer an AccessibleSelection (Qt 6.4 carries
//   none);
// - an action is answered at once and done afterwards, from the event loop: what it starts may
//   open a box, and a client waiting for its answer could never answer that box;
// - a value that is read-only (the progress bar) has no actions and is not set from outside
//   (Qt's bridge gives every value Increase and Decrease and takes any new value);
// - a call whose arguments are not AT-SPI's for it is refused before it reaches Qt's bridge
//   (widgets/atspicalls_linux.h).
// Windows' assistive tools reach the program through UI Automation, which needs none of this.

namespace atspibridge {

// Adds it all as soon as the bridge is up; the first call does it. Called by every control
// that relies on it; nothing before the application object exists.
void extend();

}  // namespace atspibridge
