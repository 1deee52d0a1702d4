// Whether a sprite is one of the host's live sprites: the one search of the host's list that
// the tree makes, from the start, once per record every frame, without any index of its own.
#pragma once

#include "AlpoSprite.h"
#include "HostTypes.h"

#include <cstddef>

bool IsInLiveList(const pfvector<AlpoSprite*>& live, const AlpoSprite* sprite);

// Every search this build has, the one IsInLiveList uses among them, so that a test can hold
// each against a plain loop; `usable` says whether this processor can run it.
struct LiveListSearch {
    const char* name;
    bool (*search)(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite);
    bool usable;
};
// Fastest first; the plain loop comes last and is always usable.
struct LiveListSearchTable {
    static constexpr std::size_t kMost = 3;
    LiveListSearch searches[kMost];
    std::size_t count;
    const LiveListSearch* begin() const { return searches; }
    const LiveListSearch* end() const { return searches + count; }
};
LiveListSearchTable LiveListSearches();
