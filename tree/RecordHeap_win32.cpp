// The shipped toy's record heap: msvcrt's own.
#include "RecordHeap.h"

#include <cstdlib>

void* RecordHeapResize(void* block, std::size_t bytes) { return std::realloc(block, bytes); }

void RecordHeapFree(void* block) { std::free(block); }
