// Whether a sprite is one of the host's live sprites: the one search of the host's list that
// the tree makes, from the start, once per record every frame, without any index of its own.
#pragma once

#include "AlpoSprite.h"
#include "HostTypes.h"

#include <cstddef>

using LiveListSearchFunction = bool (*)(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite);

// The search every call goes to: before the first call, the one that chooses the fastest this
// processor runs and puts it here. Called inline, so that a search that ends in the first few
// entries costs one call, like std::find's loop inlined where the caller is.
extern LiveListSearchFunction g_liveListSearch;

inline bool IsInList(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite) {
    return g_liveListSearch(list, count, sprite);
}
inline bool IsInLiveList(const pfvector<AlpoSprite*>& live, const AlpoSprite* sprite) {
    return IsInList(live.data(), live.size(), sprite);
}

// Every search this build has, the one IsInLiveList uses among them, so that a test can hold
// each against a plain loop; `usable` says whether this processor can run it.
struct LiveListSearch {
    const char* name;
    LiveListSearchFunction search;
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
