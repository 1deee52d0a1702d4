// Counts every allocation made through operator new in the benchmark binary (the replaceable
// global operators are replaced in AllocationCount.cpp), so that a benchmark can report how
// many allocations one pass of its loop makes.
#pragma once

#include <cstdint>

uint64_t AllocationCount();
