// The lead of the two vector searches: the first pointers of the live list compared at once,
// inline where the tree calls the search (IsInList), with no call, and in the whole searches
// (LiveListScan.cpp).
//
// The tree's ornaments are often the newest sprites, at the front of the list, where std::find
// is cheapest and ends within a few compares. A call costs about as much as that: with ten
// ornaments at the front, a search that did nothing but return took 0.95 to 1.00 times
// std::find's natively and 0.88 to 0.92 in 32 bits. The called search's time also depended on
// the scene: natively, each time the benchmark built the scene anew, a frame of its scans
// took either about 28 ns or about 33 ns, the same build and list, while std::find's stayed
// put; the cause was not found. Side by side, those rows with the lead called and with it here:
//
//   search               natively                  32 bits under Wine
//   AVX-512, called      1.06 to 1.15 (reps 1.28)  0.90 to 1.03
//   AVX-512, here        0.80 to 0.84 (reps 0.92)  0.55 to 0.57
//   AVX2, called         1.16 to 1.25 (reps 1.31)  1.04 to 1.08
//   AVX2, here           0.90 to 0.93 (reps 1.23)  0.69 to 0.73
//
// (times std::find's: medians of fifteen repetitions, and the worst repetition.)
//
// The code is asm because the tree is built for processors without these units: the compiler
// would not put AVX instructions in its functions, and these run only when the processor has
// been asked (IsInList). Each leaves the vector registers' upper halves clear (vzeroupper),
// as the code around it, built without AVX, expects.
#pragma once

#include "AlpoSprite.h"

#include <cstddef>

// The vector searches are built where GCC's x86 intrinsics are; elsewhere only the plain loop.
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define YW_VECTOR_SCAN 1
#endif

constexpr std::size_t kLiveListLead = 16;

#ifdef YW_VECTOR_SCAN

// What the compiler is told of the registers the asm writes: only those it could itself keep
// values in (with no SSE, no vector register; without AVX-512, no mask register).
#if defined(__AVX512F__)
#define YW_LEAD_CLOBBERS "xmm0", "xmm1", "xmm2", "k1", "k2"
#elif defined(__SSE__)
#define YW_LEAD_CLOBBERS "xmm0", "xmm1", "xmm2"
#else
#define YW_LEAD_CLOBBERS
#endif

// The memory the asm reads, so that the compiler orders stores to the list before it.
struct LiveListLeadEntries {
    AlpoSprite* entries[kLiveListLead];
};

// Each asm's operands: out, whether the zero flag is clear (a lane matched); in, the sprite, the
// list's address and the lead's entries.
#define YW_LEAD_OPERANDS                                                                                               \
    : "=@ccnz"(held)                                                                                                   \
    : [sprite] "r"(sprite), [list] "r"(list), "m"(*reinterpret_cast<const LiveListLeadEntries*>(list))                \
    : YW_LEAD_CLOBBERS

// Whether the first kLiveListLead pointers from `list` hold the sprite; AVX-512F. Two 512-bit
// compares into mask registers natively, one in 32 bits.
inline bool LeadHoldsAvx512(AlpoSprite* const* list, const AlpoSprite* sprite) {
    bool held;
#ifdef __x86_64__
    __asm__("vpbroadcastq %[sprite], %%zmm0\n\t"
            "vpcmpeqq (%[list]), %%zmm0, %%k1\n\t"
            "vpcmpeqq 64(%[list]), %%zmm0, %%k2\n\t"
            "kortestw %%k1, %%k2\n\t"
            "vzeroupper" YW_LEAD_OPERANDS);
#else
    __asm__("vpbroadcastd %[sprite], %%zmm0\n\t"
            "vpcmpeqd (%[list]), %%zmm0, %%k1\n\t"
            "kortestw %%k1, %%k1\n\t"
            "vzeroupper" YW_LEAD_OPERANDS);
#endif
    return held;
}

// The same with AVX2: four 256-bit compares natively, two in 32 bits, joined, one test.
inline bool LeadHoldsAvx2(AlpoSprite* const* list, const AlpoSprite* sprite) {
    bool held;
#ifdef __x86_64__
    __asm__("vmovq %[sprite], %%xmm0\n\t"
            "vpbroadcastq %%xmm0, %%ymm0\n\t"
            "vpcmpeqq (%[list]), %%ymm0, %%ymm1\n\t"
            "vpcmpeqq 32(%[list]), %%ymm0, %%ymm2\n\t"
            "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
            "vpcmpeqq 64(%[list]), %%ymm0, %%ymm2\n\t"
            "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
            "vpcmpeqq 96(%[list]), %%ymm0, %%ymm2\n\t"
            "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
            "vptest %%ymm1, %%ymm1\n\t"
            "vzeroupper" YW_LEAD_OPERANDS);
#else
    __asm__("vmovd %[sprite], %%xmm0\n\t"
            "vpbroadcastd %%xmm0, %%ymm0\n\t"
            "vpcmpeqd (%[list]), %%ymm0, %%ymm1\n\t"
            "vpcmpeqd 32(%[list]), %%ymm0, %%ymm2\n\t"
            "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
            "vptest %%ymm1, %%ymm1\n\t"
            "vzeroupper" YW_LEAD_OPERANDS);
#endif
    return held;
}

#undef YW_LEAD_OPERANDS
#undef YW_LEAD_CLOBBERS

#endif
