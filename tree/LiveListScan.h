// Whether a sprite is one of the host's live sprites: the one search of the host's list that
// the tree makes, from the start, once per record every frame, without any index of its own.
#pragma once

#include "AlpoSprite.h"
#include "HostTypes.h"
#include "LiveListLead.h"

#include <cstddef>

// In 32 bits the searches take their three arguments in registers. With the arguments on the
// stack, and a stack frame in the function the lead is in (LiveListScan.cpp), a search that
// ends among the first entries took 1.18 to 1.20 times std::find's; with neither, 1.03 to 1.05.
#if defined(__GNUC__) && defined(__i386__)
#define YW_SEARCH_CALL __attribute__((regparm(3)))
#else
#define YW_SEARCH_CALL
#endif

using LiveListSearchFunction = YW_SEARCH_CALL bool (*)(AlpoSprite* const* list, std::size_t count,
                                                       const AlpoSprite* sprite);

// The search every call goes to: before the first call, the one that chooses the fastest this
// processor runs and puts it here.
extern LiveListSearchFunction g_liveListSearch;

#ifdef YW_VECTOR_SCAN
// The searches today's processors choose, and what both do after their lead: IsInList compares
// the lead itself (LiveListLead.h) and calls on only for a sprite past it.
YW_SEARCH_CALL bool LiveListSearchAvx512(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite);
YW_SEARCH_CALL bool LiveListSearchAvx2(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite);
YW_SEARCH_CALL bool LiveListSearchPastLead(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite);

// A list longer than the lead: the lead, then the rest. The vector searches are this too.
template <bool (*LeadHolds)(AlpoSprite* const* list, const AlpoSprite* sprite)>
inline bool SearchLeadThenRest(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite) {
    if (__builtin_expect(LeadHolds(list, sprite), 1)) return true;
    return LiveListSearchPastLead(list + kLiveListLead, count - kLiveListLead, sprite);
}
#endif

// Which search is chosen is asked before the list's length: the other way round, the AVX-512
// rows with ten ornaments at the front took 0.87 to 0.91 times std::find's against 0.61 to 0.81.
inline bool IsInList(AlpoSprite* const* list, std::size_t count, const AlpoSprite* sprite) {
    const LiveListSearchFunction chosen = g_liveListSearch;
#ifdef YW_VECTOR_SCAN
    if (__builtin_expect(chosen == LiveListSearchAvx512, 1) && __builtin_expect(count > kLiveListLead, 1))
        return SearchLeadThenRest<LeadHoldsAvx512>(list, count, sprite);
    if (__builtin_expect(chosen == LiveListSearchAvx2, 1) && __builtin_expect(count > kLiveListLead, 1))
        return SearchLeadThenRest<LeadHoldsAvx2>(list, count, sprite);
#endif
    return chosen(list, count, sprite);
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
    static constexpr std::size_t kMost = 4;
    LiveListSearch searches[kMost];
    std::size_t count;
    const LiveListSearch* begin() const { return searches; }
    const LiveListSearch* end() const { return searches + count; }
};
LiveListSearchTable LiveListSearches();
// The search of that name, if this processor runs it; else null.
const LiveListSearch* UsableLiveListSearch(const char* name);
