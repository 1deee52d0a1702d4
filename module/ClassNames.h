// The class name of each object the module offers, indexed by load index.
#pragma once

#include <cstdint>

constexpr uint32_t kLoadIndexCount = 5; // 0: the tree; 1 to 4: plain download records

extern const char* const g_ClassNames[kLoadIndexCount];
