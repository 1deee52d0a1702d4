// The host allocator, with the bookkeeping tests read: how many blocks are live, a switch
// that makes allocation fail from a chosen call on, and one that hands a freed block to the
// next allocation of its size, as a real heap often does.
#include "Allocator.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "TestHooks.h"

namespace {
std::size_t g_liveBlocks = 0;
std::size_t g_callsUntilFailure = 0; // 0: never fail; 1: the next call fails; ...
bool g_failing = false;

// While reuse is on: the size of every block handed out, and the blocks given back, by size,
// latest last.
bool g_reusing = false;
std::map<void*, std::size_t>& SizeOf() {
    static std::map<void*, std::size_t> sizes;
    return sizes;
}
std::map<std::size_t, std::vector<void*>>& Kept() {
    static std::map<std::size_t, std::vector<void*>> kept;
    return kept;
}

void* TakeKept(std::size_t size) {
    auto found = Kept().find(size);
    if (found == Kept().end() || found->second.empty()) return nullptr;
    void* block = found->second.back();
    found->second.pop_back();
    return block;
}
} // namespace

void* VornNew(std::size_t size) {
    if (g_callsUntilFailure != 0 && --g_callsUntilFailure == 0) g_failing = true;
    if (g_failing) return nullptr;
    void* storage = g_reusing ? TakeKept(size) : nullptr;
    if (!storage) storage = std::malloc(size == 0 ? 1 : size);
    if (storage) ++g_liveBlocks;
    if (storage && g_reusing) SizeOf()[storage] = size;
    return storage;
}

void VornDelete(void* storage) {
    if (!storage) return;
    --g_liveBlocks;
    const auto size = SizeOf().find(storage);
    if (size != SizeOf().end()) {
        if (g_reusing) {
            Kept()[size->second].push_back(storage);
            SizeOf().erase(size);
            return;
        }
        SizeOf().erase(size);
    }
    std::free(storage);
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

void VornReuseFreedBlocks(bool on) {
    g_reusing = on;
    if (on) return;
    for (auto& [size, blocks] : Kept())
        for (void* block : blocks) std::free(block);
    Kept().clear();
}
