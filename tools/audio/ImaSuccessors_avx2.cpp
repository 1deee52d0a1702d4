// The vector form of OfferSuccessors: a parent's four successors in the lanes of one AVX2
// register, the ones within the bound packed to the front by a shuffle. Built with AVX2 only
// on x86-64 (see CMakeLists.txt) and run only where the processor has it; elsewhere the plain
// form stands in.
#include "ImaSuccessors.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace ima {
namespace search {

#if defined(__AVX2__)

namespace {

// For each set of kept lanes (4 bits), the 32-bit halves that move the kept 64-bit lanes to
// the front, in order.
struct LeftPack {
    alignas(32) int32_t index[16][8];
    int count[16];
    LeftPack() {
        for (int mask = 0; mask < 16; ++mask) {
            int n = 0;
            for (int lane = 0; lane < 4; ++lane) {
                if (mask & (1 << lane)) {
                    index[mask][2 * n] = 2 * lane;
                    index[mask][2 * n + 1] = 2 * lane + 1;
                    ++n;
                }
            }
            count[mask] = n;
            for (int k = 2 * n; k < 8; ++k) index[mask][k] = 0;
        }
    }
};

const LeftPack& Packing() {
    static const LeftPack packing;
    return packing;
}

} // namespace

size_t OfferVector(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    const StepTables& tables = Tables();
    const LeftPack& packing = Packing();
    const __m128i targets = _mm_set1_epi32(target);
    const __m128i lowest = _mm_set1_epi32(-32768), highest = _mm_set1_epi32(32767);
    const __m128i offset = _mm_set1_epi32(32768);
    const __m256i bounds = _mm256_set1_epi64x(bound);
    size_t offered = 0;
    for (size_t p = 0; p < parents.count; ++p) {
        const uint32_t parentState = static_cast<uint32_t>(parents.paths[p]);
        const int parentPredictor = PredictorOf(parentState);
        const uint32_t parentIndex = parentState & kIndexMask;
        const int delta = target - parentPredictor;
        const unsigned sign = delta < 0 ? 1u : 0u;
        const int nearest = tables.Nearest(static_cast<uint32_t>(delta < 0 ? -delta : delta), parentIndex);
        const StepTables::Lanes& lanes = tables.lanes[parentIndex][nearest][sign];

        __m128i predictors = _mm_add_epi32(_mm_set1_epi32(parentPredictor),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.delta)));
        predictors = _mm_min_epi32(_mm_max_epi32(predictors, lowest), highest);
        const __m128i errors = _mm_sub_epi32(targets, predictors);
        // |error| < 2^16, so its square fits 32 bits unsigned: the low half of the product.
        const __m128i squares = _mm_mullo_epi32(errors, errors);
        const __m256i cost = _mm256_add_epi64(_mm256_set1_epi64x(parents.costs[p]), _mm256_cvtepu32_epi64(squares));
        const __m128i states = _mm_or_si128(_mm_slli_epi32(_mm_add_epi32(predictors, offset), kIndexBits),
                                            _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.nextIndex)));
        const __m128i froms = _mm_or_si128(_mm_set1_epi32(static_cast<int>(p << 4)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(tables.codes[nearest][sign])));
        const __m256i path = _mm256_or_si256(_mm256_cvtepu32_epi64(states),
                                             _mm256_slli_epi64(_mm256_cvtepu32_epi64(froms), 32));

        const int over = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(cost, bounds)));
        const int kept = ~over & 15;
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packing.index[kept]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(costs + offered), _mm256_permutevar8x32_epi32(cost, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(paths + offered), _mm256_permutevar8x32_epi32(path, order));
        offered += static_cast<size_t>(packing.count[kept]);
    }
    return offered;
}

bool VectorFormRuns() { return __builtin_cpu_supports("avx2") != 0; }

#else

size_t OfferVector(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    return OfferPlain(parents, target, bound, costs, paths);
}

bool VectorFormRuns() { return false; }

#endif

} // namespace search
} // namespace ima
