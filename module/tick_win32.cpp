// The toy's millisecond clock on Windows.
#include <windows.h>

#include "TickClock.h"

uint32_t ReadTickCount() { return GetTickCount(); }
