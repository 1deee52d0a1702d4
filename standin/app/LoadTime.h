// Stand-in host: how long a toy module takes from LoadLibrary to its first sprite, as
// "Wumple.exe --load-time MODULE REFERENCE" measures it.
//
// Each round opens each of the two modules in turn, as the host opens a toy: it looks at the
// file's headers, loads it (LoadLibrary in the cross build), finds its exports by name, asks
// GetSprite for object 0 and stops the clock when it returns; then destroys what it made and
// closes the module, so that every round loads it afresh. The module that goes first changes
// from round to round, and a first round, not counted, warms the file cache. Prints, per
// module, the median of each step and of the whole, then two lines for scripts:
//   load-time MODULE_US REFERENCE_US RATIO              from LoadLibrary to GetSprite's return
//   load-time-with-check MODULE_US REFERENCE_US RATIO   the same with the look at the file first
// (medians, and the ratio of the medians).
#pragma once

#include <ostream>
#include <string>

constexpr int kLoadTimeRounds = 601;

// 0 when both modules loaded in every round, 1 otherwise.
int RunLoadTime(const std::string& modulePath, const std::string& referencePath, std::ostream& out);
