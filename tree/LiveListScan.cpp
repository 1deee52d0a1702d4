// The live-list search, done a block of pointers at a time where the processor can compare
// several at once. The tree searches the whole list for every record in every frame, so this
// search is most of a frame's cost once a scene holds a few hundred sprites.
//
// A block is compared 32 bits at a time: in a build with 64-bit pointers only the words that
// hold a pointer's low half take part, so a block "hits" when some low half matches, and the
// vectors of that block are then compared again one by one, and the one that hits searched
// pointer by pointer. A false hit costs one block; none is missed.
//
// The first kPlainLead entries are searched with std::find, inline, before any vector search
// is called: a sprite near the front of the list is found there as soon as by the plain loop,
// where the call into a vector search and its first block cost more than the whole find (with
// the blocks alone, a sprite among the first hundred entries cost 1.6 to 3 times std::find).
//
// Which search runs is chosen once, from what the processor reports (the shipped toy is built
// for processors without vector units, and a native build for any x86-64).
#include "LiveListScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define YW_VECTOR_SCAN 1
#include <cpuid.h>
#endif

namespace {

using PointerList = AlpoSprite* const*;

// Entries searched with std::find before a vector search is called. 64 left the frames with
// 100 ornaments at the front of the list at 2 times the plain loop's time; 1024 gives away
// the vector search's gain on the lists of 1000.
constexpr std::size_t kPlainLead = 256;

bool ScanPlain(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    return std::find(at, at + count, sprite) != at + count;
}

#ifdef YW_VECTOR_SCAN
typedef std::uint32_t Words128 __attribute__((vector_size(16)));
typedef std::uint64_t Halves128 __attribute__((vector_size(16)));
typedef std::uint32_t Words256 __attribute__((vector_size(32)));
typedef std::uint64_t Halves256 __attribute__((vector_size(32)));

// The block at `at` hit: finds the vector that holds the sprite, if one does.
template <class Words, std::size_t kVectors>
inline __attribute__((always_inline)) bool ScanHitBlock(PointerList at, Words wanted, Words sieve,
                                                        const AlpoSprite* sprite) {
    constexpr std::size_t kPerVector = sizeof(Words) / sizeof(AlpoSprite*);
    for (std::size_t i = 0; i < kVectors; ++i) {
        Words words;
        std::memcpy(&words, at + i * kPerVector, sizeof words);
        const Words hits = (words == wanted) & sieve;
        bool any = false;
        for (std::size_t k = 0; k < sizeof(Words) / sizeof(std::uint32_t); ++k) any |= hits[k] != 0;
        if (any && ScanPlain(at + i * kPerVector, kPerVector, sprite)) return true;
    }
    return false;
}

// `Words` and `Halves` are the same vector seen as 32- and 64-bit lanes; kVectors vectors
// make a block.
template <class Words, class Halves, std::size_t kVectors>
inline __attribute__((always_inline)) bool ScanBlocks(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    constexpr std::size_t kPerVector = sizeof(Words) / sizeof(AlpoSprite*);
    constexpr std::size_t kBlock = kVectors * kPerVector;

    const AlpoSprite* repeated[kPerVector];
    std::uintptr_t lowHalves[kPerVector];
    for (std::size_t i = 0; i < kPerVector; ++i) {
        repeated[i] = sprite;
        lowHalves[i] = 0xFFFFFFFFu; // all of a 32-bit pointer, the low half of a 64-bit one
    }
    Words wanted;
    Words sieve;
    std::memcpy(&wanted, repeated, sizeof wanted);
    std::memcpy(&sieve, lowHalves, sizeof sieve);

    for (; count >= kBlock; at += kBlock, count -= kBlock) {
        Words hits = Words{};
#pragma GCC unroll 16
        for (std::size_t i = 0; i < kVectors; ++i) {
            Words words;
            std::memcpy(&words, at + i * kPerVector, sizeof words);
            hits |= words == wanted;
        }
        hits &= sieve;
        Halves wide;
        std::memcpy(&wide, &hits, sizeof wide);
        std::uint64_t any = 0;
        for (std::size_t i = 0; i < sizeof(Halves) / sizeof(std::uint64_t); ++i) any |= wide[i];
        if (any != 0 && ScanHitBlock<Words, kVectors>(at, wanted, sieve, sprite)) return true;
    }
    return ScanPlain(at, count, sprite);
}

__attribute__((target("sse2"))) bool ScanSse2(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    return ScanBlocks<Words128, Halves128, 16>(at, count, sprite);
}

__attribute__((target("avx2"))) bool ScanAvx2(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    return ScanBlocks<Words256, Halves256, 16>(at, count, sprite);
}

struct VectorUnits {
    bool sse2 = false;
    bool avx2 = false; // and the system saves the 256-bit registers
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
    return units;
}
#endif

} // namespace

LiveListSearchTable LiveListSearches() {
#ifdef YW_VECTOR_SCAN
    const VectorUnits units = AskProcessor();
    return {{{"avx2", ScanAvx2, units.avx2}, {"sse2", ScanSse2, units.sse2}, {"plain", ScanPlain, true}}, 3};
#else
    return {{{"plain", ScanPlain, true}}, 1};
#endif
}

namespace {
LiveListSearch FastestUsable() {
    const LiveListSearchTable table = LiveListSearches();
    for (const LiveListSearch& search : table)
        if (search.usable) return search;
    return table.searches[table.count - 1];
}
} // namespace

// On a line of its own, so that where the linker puts the code around it cannot slow the
// lead's loop (an unaligned std::find measured up to twice an aligned one in the benchmarks).
// The vector search is chosen at the first search that reaches past the lead, by the toy's
// own code: no constructor runs when it is loaded.
__attribute__((aligned(64))) bool IsInList(PointerList at, std::size_t count, const AlpoSprite* sprite) {
    const std::size_t lead = count < kPlainLead ? count : kPlainLead;
    if (ScanPlain(at, lead, sprite)) return true;
    if (lead == count) return false;
    static const LiveListSearch chosen = FastestUsable();
    return chosen.search(at + lead, count - lead, sprite);
}
