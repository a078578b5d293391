#include "widgets/atspibridge.h"

// Windows' assistive tools take the marks through Qt's table interface.
void atspibridge::extend() {}
