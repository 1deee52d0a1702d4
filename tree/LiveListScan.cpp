// The live-list search, done a block of pointers at a time where the processor can compare
// several at once. The tree searches the whole list for every record in every frame, so this
// search is most of a frame's cost once a scene holds a few hundred sprites.
//
// Every compare is of whole pointers, so a block in which any lane matches holds the sprite:
// the search answers at once, with nothing to narrow. A block is four vectors (16 or 32
// pointers with 256-bit vectors, 8 or 16 with 128-bit ones, for 64- and 32-bit pointers), one
// branch a block; the last pointers are compared a vector at a time, the last vector ending
// at the list's end (it may overlap pointers compared already, which changes no answer). Only
// a list shorter than one vector is searched pointer by pointer.
//
// The first 16 pointers are one lead, compared before any block; the tree's own calls compare
// it where they are, with no call (LiveListLead.h), and call on only past it. A sprite past it
// costs one block more, and every block after that a few cycles against
// std::find's one compare per pointer. (The search this replaces compared blocks of 64 low
// halves and narrowed a hit block lane by lane through memory; with a scalar lead of 256
// pointers in front of it, a sprite in the middle of a list of 1000 cost 1.28 times std::find.)
//
// Which search runs is chosen at the first search, from what the processor reports (the
// shipped toy is built for processors without vector units, and a native build for any
// x86-64); no constructor runs when the toy is loaded.
#include "LiveListScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef YW_VECTOR_SCAN
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

using PointerList = AlpoSprite* const*;

YW_SEARCH_CALL bool ScanPlain(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    return std::find(at, at + count, sprite) != at + count;
}

#ifdef YW_VECTOR_SCAN
constexpr bool kWidePointers = sizeof(AlpoSprite*) == 8;

// Each unit answers whether `vectors` vectors of pointers from `at` hold the sprite, built for
// its own target. Only pointers and counts pass in and out, so that the search around it, built
// for none, passes no vector to or from a function of another target; once all is inlined into
// the target's search, the sprite is broadcast once, before its loops.
#define YW_SCAN_UNIT_ANY(kTarget)                                                                                      \
    __attribute__((target(kTarget))) static bool Any(PointerList at, std::size_t vectors, const AlpoSprite* sprite) { \
        const Vector wanted = Repeat(sprite);                                                                         \
        Vector matches = Matches(at, wanted);                                                                         \
        _Pragma("GCC unroll 8") for (std::size_t i = 1; i < vectors; ++i) matches =                                  \
            Either(matches, Matches(at + i * kPointers, wanted));                                                     \
        return Test(matches);                                                                                         \
    }

// 128-bit vectors: all-ones lanes where a pointer equals the sprite. SSE2 has no 64-bit
// compare: a 64-bit pointer matches where both its 32-bit halves do.
struct Sse2 {
    using Vector = __m128i;
    static constexpr std::size_t kPointers = 16 / sizeof(AlpoSprite*);

    __attribute__((target("sse2"))) static Vector Repeat(const AlpoSprite* sprite) {
        const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(sprite);
        if constexpr (kWidePointers) return _mm_set1_epi64x(static_cast<long long>(value));
        else return _mm_set1_epi32(static_cast<int>(value));
    }
    __attribute__((target("sse2"))) static Vector Matches(PointerList at, Vector wanted) {
        const Vector halves = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const Vector*>(at)), wanted);
        if constexpr (kWidePointers) return _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
        else return halves;
    }
    __attribute__((target("sse2"))) static Vector Either(Vector a, Vector b) { return _mm_or_si128(a, b); }
    __attribute__((target("sse2"))) static bool Test(Vector matches) { return _mm_movemask_epi8(matches) != 0; }
    YW_SCAN_UNIT_ANY("sse2")
};

struct Avx2 {
    using Vector = __m256i;
    static constexpr std::size_t kPointers = 32 / sizeof(AlpoSprite*);

    // From the register the pointer came in: for _mm256_set1_epi64x GCC stored it in a stack
    // frame aligned to 32 bytes and broadcast it from there, five instructions more a search.
    __attribute__((target("avx2"))) static Vector Repeat(const AlpoSprite* sprite) {
        const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(sprite);
#ifdef __x86_64__
        return _mm256_permute4x64_epi64(_mm256_castsi128_si256(_mm_cvtsi64_si128(static_cast<long long>(value))), 0);
#else
        return _mm256_broadcastd_epi32(_mm_cvtsi32_si128(static_cast<int>(value)));
#endif
    }
    __attribute__((target("avx2"))) static Vector Matches(PointerList at, Vector wanted) {
        const Vector loaded = _mm256_loadu_si256(reinterpret_cast<const Vector*>(at));
        if constexpr (kWidePointers) return _mm256_cmpeq_epi64(loaded, wanted);
        else return _mm256_cmpeq_epi32(loaded, wanted);
    }
    __attribute__((target("avx2"))) static Vector Either(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    __attribute__((target("avx2"))) static bool Test(Vector matches) { return !_mm256_testz_si256(matches, matches); }
    YW_SCAN_UNIT_ANY("avx2")
};

// 128-bit vectors within the AVX2 search, where SSE4.1's 64-bit compare is there too.
struct Avx128 {
    using Vector = __m128i;
    static constexpr std::size_t kPointers = 16 / sizeof(AlpoSprite*);

    __attribute__((target("avx2"))) static Vector Repeat(const AlpoSprite* sprite) {
        const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(sprite);
        if constexpr (kWidePointers) return _mm_set1_epi64x(static_cast<long long>(value));
        else return _mm_set1_epi32(static_cast<int>(value));
    }
    __attribute__((target("avx2"))) static Vector Matches(PointerList at, Vector wanted) {
        const Vector loaded = _mm_loadu_si128(reinterpret_cast<const Vector*>(at));
        if constexpr (kWidePointers) return _mm_cmpeq_epi64(loaded, wanted);
        else return _mm_cmpeq_epi32(loaded, wanted);
    }
    __attribute__((target("avx2"))) static Vector Either(Vector a, Vector b) { return _mm_or_si128(a, b); }
    __attribute__((target("avx2"))) static bool Test(Vector matches) { return !_mm_testz_si128(matches, matches); }
    YW_SCAN_UNIT_ANY("avx2")
};
#undef YW_SCAN_UNIT_ANY

// Inlined into each target's own search below, and compiled for that target there.
template <class Unit>
inline __attribute__((always_inline)) bool ScanVectors(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    constexpr std::size_t kVector = Unit::kPointers;
    constexpr std::size_t kBlock = 4 * kVector;
    if (count < kVector) return ScanPlain(at, count, sprite);
    const PointerList end = at + count;
    for (; static_cast<std::size_t>(end - at) >= kBlock; at += kBlock)
        if (Unit::Any(at, 4, sprite)) return true;
    if (at == end) return false;
    for (; static_cast<std::size_t>(end - at) > kVector; at += kVector)
        if (Unit::Any(at, 1, sprite)) return true;
    return Unit::Any(end - kVector, 1, sprite);
}

__attribute__((target("sse2"), aligned(64))) YW_SEARCH_CALL bool ScanSse2(PointerList at, std::size_t count,
                                                                          const AlpoSprite* sprite) {
    return ScanVectors<Sse2>(at, count, sprite);
}

} // namespace

// What follows the lead, out of line, so that the searches the lead is in set up no stack
// frame: in 32 bits GCC gave the whole search one for its 256-bit blocks.
__attribute__((target("avx2"), noinline)) YW_SEARCH_CALL bool LiveListSearchPastLead(PointerList at, std::size_t count,
                                                                                     const AlpoSprite* sprite) {
    return ScanVectors<Avx2>(at, count, sprite);
}

namespace {
// Lists no longer than the lead, in 128-bit vectors.
__attribute__((target("avx2"), noinline)) YW_SEARCH_CALL bool ScanShortList(PointerList at, std::size_t count,
                                                                            const AlpoSprite* sprite) {
    return ScanVectors<Avx128>(at, count, sprite);
}
} // namespace

// The whole searches, as the search pointer and the tests call them: IsInList's own lead
// (LiveListLead.h, built here for no vector unit, as the tree is), then the blocks.
__attribute__((aligned(64))) YW_SEARCH_CALL bool LiveListSearchAvx512(PointerList at, std::size_t count,
                                                                      const AlpoSprite* sprite) {
    if (__builtin_expect(count > kLiveListLead, 1)) return SearchLeadThenRest<LeadHoldsAvx512>(at, count, sprite);
    return ScanShortList(at, count, sprite);
}

__attribute__((aligned(64))) YW_SEARCH_CALL bool LiveListSearchAvx2(PointerList at, std::size_t count,
                                                                    const AlpoSprite* sprite) {
    if (__builtin_expect(count > kLiveListLead, 1)) return SearchLeadThenRest<LeadHoldsAvx2>(at, count, sprite);
    return ScanShortList(at, count, sprite);
}

namespace {

struct VectorUnits {
    bool sse2 = false;
    bool avx2 = false;   // and the system saves the 256-bit registers
    bool avx512 = false; // AVX-512F, and the system saves the 512-bit and mask registers
};

// Asked of the processor when a search is first chosen. The compiler's own query,
// __builtin_cpu_supports, links in a constructor that asks at load, in every process that
// loads the toy, whether it ever hangs an ornament or not; under Wine that costs about a
// tenth of a millisecond of every LoadLibrary.
VectorUnits AskProcessor() {
    VectorUnits units;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return units;
    units.sse2 = (d & bit_SSE2) != 0;
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return units;
    unsigned savedLow = 0, savedHigh = 0;
    __asm__("xgetbv" : "=a"(savedLow), "=d"(savedHigh) : "c"(0));
    const unsigned kXmmAndYmm = 0x6;
    if ((savedLow & kXmmAndYmm) != kXmmAndYmm || __get_cpuid_max(0, nullptr) < 7) return units;
    __cpuid_count(7, 0, a, b, c, d);
    units.avx2 = (b & bit_AVX2) != 0;
    const unsigned kMaskAndZmm = 0xE0;
    units.avx512 = units.avx2 && (b & bit_AVX512F) != 0 && (savedLow & kMaskAndZmm) == kMaskAndZmm;
    return units;
}
#endif

} // namespace

LiveListSearchTable LiveListSearches() {
#ifdef YW_VECTOR_SCAN
    const VectorUnits units = AskProcessor();
    return {{{"avx512", LiveListSearchAvx512, units.avx512},
             {"avx2", LiveListSearchAvx2, units.avx2},
             {"sse2", ScanSse2, units.sse2},
             {"plain", ScanPlain, true}},
            4};
#else
    return {{{"plain", ScanPlain, true}}, 1};
#endif
}

const LiveListSearch* UsableLiveListSearch(const char* name) {
    static const LiveListSearchTable table = LiveListSearches();
    for (const LiveListSearch& search : table)
        if (search.usable && std::strcmp(search.name, name) == 0) return &search;
    return nullptr;
}

namespace {
LiveListSearchFunction FastestUsable() {
    const LiveListSearchTable table = LiveListSearches();
    for (const LiveListSearch& search : table)
        if (search.usable) return search.search;
    return table.searches[table.count - 1].search;
}

YW_SEARCH_CALL bool ChooseAndSearch(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    g_liveListSearch = FastestUsable();
    return g_liveListSearch(at, count, sprite);
}
} // namespace

// A constant until the first search, so that loading the toy runs no code for it; then set
// once, to the same value whichever caller sets it.
LiveListSearchFunction g_liveListSearch = ChooseAndSearch;
