// How many threads the test process has, counted by the operating system: for the tests that
// check that the suite's own process stays on the thread it started with.
#pragma once

#include <cstddef>

// The number of threads of this process now; 0 when the system cannot say.
std::size_t ProcessThreadCount();
