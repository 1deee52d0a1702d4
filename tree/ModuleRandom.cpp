// The module's random numbers: state = state * 214013 + 2531011 (mod 2^32), value = bits 16
// to 30 of the new state. The state starts at 1 and is never seeded.
#include "ModuleRandom.h"

namespace {
uint32_t g_state = 1;
} // namespace

int ModuleRand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

uint32_t ModuleRandState() { return g_state; }
void ModuleRandRestart() { g_state = 1; }
