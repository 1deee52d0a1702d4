// The module's own random numbers: the classic C-library generator, private to the module and
// never seeded, so every build of the toy draws the same sequence.
#pragma once

#include <cstdint>

// Next value, 0 to 32767.
int ModuleRand();

// For tests: the generator's state, and a way to put it back to where it started (1).
uint32_t ModuleRandState();
void ModuleRandRestart();
