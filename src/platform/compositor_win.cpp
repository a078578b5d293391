#include "platform/compositor.h"

// Windows 8 and later always compose the desktop.
bool compositingActive(QWindow*)
{
    return true;
}
