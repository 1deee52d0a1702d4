// The vector forms of the search steps: four paths in the lanes of one AVX2 register, the
// ones that count packed to the front by a shuffle, in order; what is left over when the count
// is not a multiple of four goes the plain way. Built with AVX2 only on x86-64 (see
// CMakeLists.txt) and run only where the processor has it; elsewhere the plain forms stand in.
#include "ImaSearchSteps.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include <limits>
#endif

namespace ima {
namespace search {

#if defined(__AVX2__)

namespace {

// For each set of kept lanes (4 bits), the 32-bit halves that move the kept 64-bit lanes to
// the front, in order.
struct LeftPack {
    // Each row is 32 bytes, so aligning the table aligns every row, as the aligned loads of a row
    // in the functions below require.
    alignas(32) int32_t index[16][8];
    int count[16];
    LeftPack() {
        for (int mask = 0; mask < 16; ++mask) {
            int n = 0;
            for (int lane = 0; lane < 4; ++lane) {
                if (mask & (1 << lane)) {
                    // A 64-bit lane moves as two 32-bit halves, because the shuffle used here
                    // works on 32-bit elements. Mask 10 (binary 1010) keeps lanes 1 and 3, so its
                    // row begins 2, 3, 6, 7 and its count is 2.
                    index[mask][2 * n] = 2 * lane;
                    index[mask][2 * n + 1] = 2 * lane + 1;
                    ++n;
                }
            }
            count[mask] = n;
            // The rest of a row repeats half 0. Those lanes come out as filler, which callers
            // overwrite with their next store or leave beyond the returned count.
            for (int k = 2 * n; k < 8; ++k) index[mask][k] = 0;
        }
    }
};

// The table is built on the first call, and the language makes that safe across threads. Callers
// fetch the reference once, ahead of their loops.
const LeftPack& Packing() {
    static const LeftPack packing;
    return packing;
}

} // namespace

// Every parent stores four full lanes however few are kept, so costs and paths each need room for
// 4 * parents.count entries and must not overlap the parents' arrays, which are still being read.
size_t OfferVector(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    const StepTables& tables = Tables();
    const LeftPack& packing = Packing();
    const __m128i targets = _mm_set1_epi32(target);
    const __m128i lowest = _mm_set1_epi32(-32768), highest = _mm_set1_epi32(32767);
    const __m128i offset = _mm_set1_epi32(32768);
    const __m256i bounds = _mm256_set1_epi64x(bound);
    size_t offered = 0;
    for (size_t p = 0; p < parents.count; ++p) {
        // The low 32 bits of a path are the decoder state: the step index in the lowest bits, the
        // offset predictor above it.
        const uint32_t parentState = static_cast<uint32_t>(parents.paths[p]);
        const int parentPredictor = PredictorOf(parentState);
        const uint32_t parentIndex = parentState & kIndexMask;
        const int delta = target - parentPredictor;
        const unsigned sign = delta < 0 ? 1u : 0u;
        // The lookup takes the size of the difference; its sign picks the table row separately.
        const int nearest = tables.Nearest(static_cast<uint32_t>(delta < 0 ? -delta : delta), parentIndex);
        const StepTables::Lanes& lanes = tables.lanes[parentIndex][nearest][sign];

        __m128i predictors = _mm_add_epi32(_mm_set1_epi32(parentPredictor),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.delta)));
        // Clamping comes before the error is taken, so the cost is that of the saturated sample:
        // 32760 plus 20 counts as 32767. It also keeps the offset predictor below within 0 to
        // 65535.
        predictors = _mm_min_epi32(_mm_max_epi32(predictors, lowest), highest);
        const __m128i errors = _mm_sub_epi32(targets, predictors);
        // |error| < 2^16, so its square fits 32 bits unsigned: the low half of the product.
        const __m128i squares = _mm_mullo_epi32(errors, errors);
        // The squares must widen without sign: 65535 squared is 4294836225, which a signed
        // widening would turn negative.
        const __m256i cost = _mm256_add_epi64(_mm256_set1_epi64x(parents.costs[p]), _mm256_cvtepu32_epi64(squares));
        const __m128i states = _mm_or_si128(_mm_slli_epi32(_mm_add_epi32(predictors, offset), kIndexBits),
                                            _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.nextIndex)));
        // The parent's position sits above the four code bits, and the whole goes into the path's
        // high 32 bits, so positions must stay below 2^28.
        const __m128i froms =
            _mm_or_si128(_mm_set1_epi32(static_cast<int>(p << 4)),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(tables.codes[nearest][sign])));
        const __m256i path =
            _mm256_or_si256(_mm256_cvtepu32_epi64(states), _mm256_slli_epi64(_mm256_cvtepu32_epi64(froms), 32));

        // Only a cost above the bound is dropped; an equal one stays. With bound 100 and costs 90,
        // 120, 100, 130, over is binary 1010 and kept is 0101, so lanes 0 and 2 move to the front.
        const int over = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(cost, bounds)));
        const int kept = ~over & 15;
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packing.index[kept]));
        // Costs and paths go through the same order, which keeps each pair at one position.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(costs + offered), _mm256_permutevar8x32_epi32(cost, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(paths + offered), _mm256_permutevar8x32_epi32(path, order));
        offered += static_cast<size_t>(packing.count[kept]);
    }
    return offered;
}

void CostRangeVector(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest) {
    // The vector path needs a full register to start from; short inputs, empty ones included, are
    // left to the plain form.
    if (count < 8) return CostRangePlain(costs, count, cheapest, dearest);
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs)), high = low;
    size_t j = 4;
    for (; j + 4 <= count; j += 4) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs + j));
        // AVX2 has no 64-bit minimum or maximum, so a comparison selects the lanes to replace.
        low = _mm256_blendv_epi8(low, c, _mm256_cmpgt_epi64(low, c));
        high = _mm256_blendv_epi8(high, c, _mm256_cmpgt_epi64(c, high));
    }
    alignas(32) int64_t lows[4], highs[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low);
    _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high);
    int64_t unused = 0;
    // Each call folds four lanes into one value; the other end of its range is discarded.
    CostRangePlain(lows, 4, cheapest, unused);
    CostRangePlain(highs, 4, unused, dearest);
    // At most three costs remain: with a count of 10, the registers cover 0 to 7 and this loop
    // takes 8 and 9.
    for (; j < count; ++j) {
        cheapest = cheapest < costs[j] ? cheapest : costs[j];
        dearest = dearest > costs[j] ? dearest : costs[j];
    }
}

// Collects, in input order, a key for each cost in the given bucket: the cost shifted up, with its
// position in the low bits. Cost 5 at position 2 with 3 position bits gives 42. Positions must fit
// in positionBits, and keys needs room for count entries, since found never passes j.
size_t KeysInBucketVector(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                          uint64_t* keys) {
    const LeftPack& packing = Packing();
    const __m128i keyShift = _mm_cvtsi32_si128(positionBits), bucketShift = _mm_cvtsi32_si128(shift);
    const __m256i lows = _mm256_set1_epi64x(low);
    const __m256i buckets = _mm256_set1_epi64x(static_cast<int64_t>(bucket));
    const __m256i four = _mm256_set1_epi64x(4);
    __m256i positions = _mm256_setr_epi64x(0, 1, 2, 3);
    size_t found = 0, j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs + j));
        const __m256i key = _mm256_or_si256(_mm256_sll_epi64(c, keyShift), positions);
        // With low 100 and shift 4, bucket 3 holds costs 148 to 163. This shift brings in zeros
        // while the one in the tail brings in the sign, so costs are expected to be at least low.
        const __m256i in = _mm256_cmpeq_epi64(_mm256_srl_epi64(_mm256_sub_epi64(c, lows), bucketShift), buckets);
        const int mask = _mm256_movemask_pd(_mm256_castsi256_pd(in));
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packing.index[mask]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + found), _mm256_permutevar8x32_epi32(key, order));
        found += static_cast<size_t>(packing.count[mask]);
        positions = _mm256_add_epi64(positions, four);
    }
    for (; j < count; ++j) {
        // The key is written without a branch and counts only if the bucket matches; otherwise the
        // next one overwrites it.
        keys[found] = static_cast<uint64_t>(costs[j]) << positionBits | j;
        found += static_cast<size_t>(static_cast<uint64_t>((costs[j] - low) >> shift) == bucket);
    }
    return found;
}

// Compacts both arrays in place, keeping order, and returns the new length; entries beyond it are
// leftovers. The position in the key settles equal costs: with 4 position bits and lastKept 114
// (cost 7, position 2), cost 7 at position 5 has key 117 and goes.
size_t KeepUpToVector(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept) {
    const LeftPack& packing = Packing();
    const __m128i keyShift = _mm_cvtsi32_si128(positionBits);
    // Keys compare unsigned: with the top bit flipped, a signed comparison does.
    const __m256i top = _mm256_set1_epi64x(std::numeric_limits<int64_t>::min());
    const __m256i lasts = _mm256_xor_si256(_mm256_set1_epi64x(static_cast<int64_t>(lastKept)), top);
    const __m256i four = _mm256_set1_epi64x(4);
    __m256i positions = _mm256_setr_epi64x(0, 1, 2, 3);
    size_t kept = 0, j = 0;
    // Four paths are read before any is written, and never ahead of them: kept <= j.
    for (; j + 4 <= count; j += 4) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs + j));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(paths + j));
        const __m256i key = _mm256_or_si256(_mm256_sll_epi64(c, keyShift), positions);
        const __m256i over = _mm256_cmpgt_epi64(_mm256_xor_si256(key, top), lasts);
        const int mask = ~_mm256_movemask_pd(_mm256_castsi256_pd(over)) & 15;
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packing.index[mask]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(costs + kept), _mm256_permutevar8x32_epi32(c, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(paths + kept), _mm256_permutevar8x32_epi32(p, order));
        kept += static_cast<size_t>(packing.count[mask]);
        // Keys use positions from before the compaction, so this advances by four however many
        // paths were kept.
        positions = _mm256_add_epi64(positions, four);
    }
    for (; j < count; ++j) {
        const int64_t cost = costs[j];
        costs[kept] = cost;
        paths[kept] = paths[j];
        // The comparison includes equality, so the path whose key is lastKept itself stays.
        kept += static_cast<size_t>((static_cast<uint64_t>(cost) << positionBits | j) <= lastKept);
    }
    return kept;
}

// Callers must ask this before using the vector forms, which would fault on a processor without
// AVX2. The init call fills the data the check reads, even if this runs before static
// constructors.
bool VectorFormRuns() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

#else

// Without AVX2 the same names forward to the plain forms, so callers link and behave alike in
// either build.
size_t OfferVector(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    return OfferPlain(parents, target, bound, costs, paths);
}

void CostRangeVector(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest) {
    CostRangePlain(costs, count, cheapest, dearest);
}

size_t KeysInBucketVector(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                          uint64_t* keys) {
    return KeysInBucketPlain(costs, count, low, shift, bucket, positionBits, keys);
}

size_t KeepUpToVector(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept) {
    return KeepUpToPlain(costs, paths, count, positionBits, lastKept);
}

bool VectorFormRuns() { return false; }

#endif

} // namespace search
} // namespace ima
