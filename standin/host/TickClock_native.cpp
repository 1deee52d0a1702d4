// The native build's millisecond clock: it stands still until a test sets or advances it.
// (The cross build's toys read GetTickCount themselves.)
#include "TickClock.h"

#include "TestHooks.h"

namespace {
uint32_t g_now = 0;
} // namespace

uint32_t ReadTickCount() { return g_now; }
void SetTickClock(uint32_t milliseconds) { g_now = milliseconds; }
void AdvanceTickClock(uint32_t milliseconds) { g_now += milliseconds; } // wraps like the real one
