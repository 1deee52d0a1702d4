// The millisecond clock a toy reads: GetTickCount on Windows, the stand-in's settable
// clock in the native build.
#pragma once

#include <cstdint>

uint32_t ReadTickCount();
