// Stand-in host: how long a toy module takes from LoadLibrary to its first sprite, as
// "Wumple.exe --load-time MODULE REFERENCE" measures it.
//
// Each round opens each of the two modules in turn (LoadLibrary in the cross build), finds its
// exports by name as the host does, asks GetSprite for object 0 and stops the clock when it
// returns; then destroys what it made and closes the module, so that every round loads it
// afresh. Prints, per module, the median and the fastest of the rounds, then one line for
// scripts:   load-time MODULE_US REFERENCE_US RATIO (the ratio of the medians)
#pragma once

#include <ostream>
#include <string>

constexpr int kLoadTimeRounds = 41;

// 0 when both modules loaded in every round, 1 otherwise.
int RunLoadTime(const std::string& modulePath, const std::string& referencePath, std::ostream& out);
