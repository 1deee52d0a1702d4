// The host allocator, with the bookkeeping tests read: how many blocks are live, and a switch
// that makes allocation fail from a chosen call on.
#include "Allocator.h"

#include <cstdlib>

#include "TestHooks.h"

namespace {
std::size_t g_liveBlocks = 0;
std::size_t g_callsUntilFailure = 0; // 0: never fail; 1: the next call fails; ...
bool g_failing = false;
} // namespace

void* VornNew(std::size_t size) {
    if (g_callsUntilFailure != 0 && --g_callsUntilFailure == 0) g_failing = true;
    if (g_failing) return nullptr;
    void* storage = std::malloc(size == 0 ? 1 : size);
    if (storage) ++g_liveBlocks;
    return storage;
}

void VornDelete(void* storage) {
    if (!storage) return;
    std::free(storage);
    --g_liveBlocks;
}

std::size_t VornLiveCount() { return g_liveBlocks; }

void VornFailFrom(std::size_t nth) {
    g_failing = false;
    g_callsUntilFailure = nth == 0 ? 1 : nth;
}

void VornFailNever() {
    g_failing = false;
    g_callsUntilFailure = 0;
}
