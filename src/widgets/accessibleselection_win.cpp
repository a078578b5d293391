#include "widgets/accessibleselection.h"

// Windows' assistive tools take the marks through Qt's table interface.
void AccessibleSelection::offerOverAtspi() {}
