// The one platform piece of CallGuard.h: catching a processor fault inside a call
// (CallGuard_win32.cpp, CallGuard_native.cpp).
#pragma once

#include <string>

// Runs call(context); true when it returned, false with `fault` in words when it faulted.
bool RunCatchingFaults(void (*call)(void*), void* context, std::string& fault);
// See ReportCrashesOutsideGuards in CallGuard.h.
void EndOnUnguardedFaults(const char* program);
