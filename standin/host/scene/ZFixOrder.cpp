// Keeps a z-fixed sprite next to its partner in the front-to-back list (see ZFixOrder.h).
#include "ZFixOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AlpoSprite.h"
#include "Oberon.h"

namespace {

bool FixedBeside(const AlpoSprite* sprite, const AlpoSprite* partner, EZFix mode) {
    return sprite->m_zFixSprite == partner && sprite->m_zFixMode == mode;
}

bool KeepsOrder(EZFix mode) { return mode == kZFixInFront || mode == kZFixBehind; }

// The sprites in place as of one state of the list and the fixes, as a set of pointers (open
// addressing, the table kept at least twice the size of the set, so a lookup is a probe or
// two). Working it out takes one pass over the list, so it is done only after a few calls
// have found it out of date without anything changing in between: a burst of changes
// (ornaments made one after another) is cheaper looked up one at a time, as it always was.
struct PlacedSprites {
    uint64_t state = 1;     // counts the changes of the list and of the fixes
    uint64_t workedOut = 0; // the state `slots` was worked out for
    int lookupsSinceChange = 0;
    std::vector<const AlpoSprite*> slots; // null: free
    unsigned shift = 64;                  // 64 - log2(slots.size())
};

constexpr int kLookupsBeforeWorkingOut = 4;

PlacedSprites& Placed() {
    static PlacedSprites placed;
    return placed;
}

std::size_t SlotOf(const PlacedSprites& placed, const AlpoSprite* sprite) {
    // Fibonacci hashing: the multiplication spreads the pointer's bits into the top ones.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(sprite));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> placed.shift);
}

void Remember(PlacedSprites& placed, const AlpoSprite* sprite) {
    const std::size_t mask = placed.slots.size() - 1;
    std::size_t slot = SlotOf(placed, sprite);
    while (placed.slots[slot] != nullptr && placed.slots[slot] != sprite) slot = (slot + 1) & mask;
    placed.slots[slot] = sprite;
}

bool Remembered(const PlacedSprites& placed, const AlpoSprite* sprite) {
    const std::size_t mask = placed.slots.size() - 1;
    for (std::size_t slot = SlotOf(placed, sprite);; slot = (slot + 1) & mask) {
        if (placed.slots[slot] == sprite) return true;
        if (placed.slots[slot] == nullptr) return false;
    }
}

// A run of neighbours fixed to the same partner on the same side is in place when the partner
// is right after it (in front) or right before it (behind): then only siblings lie between
// each of them and the partner, the test KeepZFixOrder makes for one sprite.
void WorkOutPlaced(PlacedSprites& placed) {
    const pfvector<AlpoSprite*>& list = g_Oberon.GetFastList();
    unsigned log2 = 4;
    while ((std::size_t{1} << log2) < 2 * list.size()) ++log2;
    placed.slots.assign(std::size_t{1} << log2, nullptr);
    placed.shift = 64 - log2;
    for (std::size_t first = 0; first < list.size();) {
        const AlpoSprite* partner = list[first]->m_zFixSprite;
        const EZFix mode = list[first]->m_zFixMode;
        std::size_t end = first + 1;
        if (partner == nullptr || !KeepsOrder(mode)) {
            first = end;
            continue;
        }
        while (end < list.size() && FixedBeside(list[end], partner, mode)) ++end;
        const bool inPlace =
            mode == kZFixInFront ? end < list.size() && list[end] == partner : first > 0 && list[first - 1] == partner;
        if (inPlace) {
            for (std::size_t i = first; i < end; ++i) Remember(placed, list[i]);
        }
        first = end;
    }
    placed.workedOut = placed.state;
}

bool KnownInPlace(const AlpoSprite* sprite) {
    PlacedSprites& placed = Placed();
    if (placed.workedOut != placed.state) {
        if (++placed.lookupsSinceChange < kLookupsBeforeWorkingOut) return false;
        WorkOutPlaced(placed);
    }
    return Remembered(placed, sprite);
}

} // namespace

void LiveOrderChanged() {
    PlacedSprites& placed = Placed();
    ++placed.state;
    placed.lookupsSinceChange = 0;
}

uint64_t LiveOrderState() { return Placed().state; }

void KeepZFixOrder(AlpoSprite* sprite, bool fixChanged) {
    AlpoSprite* partner = sprite->m_zFixSprite;
    const EZFix mode = sprite->m_zFixMode;
    if (fixChanged) LiveOrderChanged(); // the sprite joined or left a run of siblings
    // A sprite fixed to itself has no neighbour to keep to.
    if (partner == nullptr || partner == sprite || !KeepsOrder(mode)) return;
    if (!fixChanged && KnownInPlace(sprite)) return;
    pfvector<AlpoSprite*>& list = g_Oberon.GetFastList();
    auto self = std::find(list.begin(), list.end(), sprite);
    auto other = std::find(list.begin(), list.end(), partner);
    if (self == list.end() || other == list.end()) return;

    // Already in place when only siblings on the same side lie between the two.
    auto from = mode == kZFixInFront ? self + 1 : other + 1;
    auto to = mode == kZFixInFront ? other : self;
    const bool rightSide = mode == kZFixInFront ? self < other : other < self;
    if (rightSide && std::all_of(from, to, [&](const AlpoSprite* s) { return FixedBeside(s, partner, mode); })) return;

    list.erase(self);
    other = std::find(list.begin(), list.end(), partner);
    list.insert(mode == kZFixInFront ? other : other + 1, sprite);
    LiveOrderChanged();
}
