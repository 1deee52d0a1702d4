// The record heap of the native and 32-bit test builds: the C heap, counted, with a switch
// that fails a chosen resize (RecordHeapFaults.h).
#include <cstdlib>

#include "RecordHeap.h"
#include "RecordHeapFaults.h"

namespace {
std::size_t g_liveBlocks = 0;
std::size_t g_allocations = 0;
std::size_t g_failAt = 0; // 0: never
std::size_t g_failCount = 0;

bool Fails(std::size_t allocation) {
    return g_failAt != 0 && allocation >= g_failAt && allocation - g_failAt < g_failCount;
}
} // namespace

void* RecordHeapResize(void* block, std::size_t bytes) {
    ++g_allocations;
    if (Fails(g_allocations)) return nullptr;
    void* resized = std::realloc(block, bytes);
    if (resized && !block) ++g_liveBlocks;
    return resized;
}

void RecordHeapFree(void* block) {
    if (!block) return;
    --g_liveBlocks;
    std::free(block);
}

std::size_t RecordHeapLiveBlocks() { return g_liveBlocks; }
std::size_t RecordHeapAllocations() { return g_allocations; }

void RecordHeapFailAt(std::size_t nth, std::size_t howMany) {
    g_allocations = 0;
    g_failAt = nth == 0 ? 1 : nth;
    g_failCount = howMany;
}

void RecordHeapFailNever() {
    g_allocations = 0;
    g_failAt = 0;
    g_failCount = 0;
}
