// Where the tree's record array takes its storage: the ordinary C heap, the only memory the
// module takes from it. The array reaches the heap through these two calls alone, so that the
// native and 32-bit test builds can count its blocks and fail a chosen allocation
// (RecordHeapFaults.h); the shipped toy calls msvcrt's realloc and free, nothing more.
#pragma once

#include <cstddef>

// `block` (null: none yet) resized to `bytes`, at the same or another place; null when the heap
// has no room, and `block` is then left as it was.
void* RecordHeapResize(void* block, std::size_t bytes);
// Gives `block` back; null is ignored.
void RecordHeapFree(void* block);
