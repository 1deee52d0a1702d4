// The arithmetic of each step of the encoder's search (ImaEncoder.cpp), apart from merging:
// every kept path offers the few codes that can land near the next sample, those whose summed
// error stays within a bound go on to be merged, and of the merged paths the cheapest are
// kept. It is most of the search's work, so each piece has a vector form for processors that
// have AVX2, chosen once at run time; both forms give the same paths in the same order, so the
// bytes never depend on the machine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/ImaTables.h"

namespace ima {
namespace search {

// Each path offers four successors: the nearest magnitude, the one below and the two above, or
// where the nearest is 0, magnitudes 0 to 2 and the smallest step the other way. Where fewer
// exist (near magnitude 7) the last is offered again: it reaches the same state at the same
// cost, so the merge drops the repeat.
constexpr size_t kSuccessors = 4;

// A path is two words: its summed squared error, and this one, which holds the decoder state
// in its low 23 bits (the predictor offset to be unsigned, above the step index) and, above
// them, the parent's position in the previous layer << 4 | the code taken.
constexpr int kStateBits = 23;
constexpr int kIndexBits = 7;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

inline uint64_t PackPath(int predictor, int stepIndex, uint32_t from) {
    return uint64_t{from} << 32 | static_cast<uint32_t>(predictor + 32768) << kIndexBits |
           static_cast<uint32_t>(stepIndex);
}
inline int PredictorOf(uint32_t state) { return static_cast<int>(state >> kIndexBits) - 32768; }
inline uint32_t FromOf(uint64_t path) { return static_cast<uint32_t>(path >> 32); }

// The kept paths of one layer, extended toward `target`.
struct Parents {
    const int64_t* costs;
    const uint64_t* paths;
    size_t count;
};

// Writes, in order of parent and then code, the successors whose cost is at most `bound` to
// `costs` and `paths`, and returns how many. Both need room for kSuccessors per parent.
size_t OfferSuccessors(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths);

// Keeping the cheapest paths of a layer goes by keys, cost << positionBits | position, so
// that of equal costs the path offered first comes first; positionBits holds any position.
//
// The cheapest and the dearest of `count` costs (count >= 1).
void CostRange(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest);
// Writes to `keys` the key of every path whose cost lies in [low + bucket << shift,
// low + (bucket + 1) << shift), in order, and returns how many. `keys` needs room for count.
size_t KeysInBucket(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                    uint64_t* keys);
// Moves the paths whose key is at most `lastKept` to the front, in order, and returns how many.
size_t KeepUpTo(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept);

// The two forms of each, for the test that holds them to the same result. The vector ones are
// the plain ones where the processor or the build has no AVX2 (VectorFormRuns says which).
size_t OfferPlain(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths);
size_t OfferVector(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths);
void CostRangePlain(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest);
void CostRangeVector(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest);
size_t KeysInBucketPlain(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                         uint64_t* keys);
size_t KeysInBucketVector(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                          uint64_t* keys);
size_t KeepUpToPlain(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept);
size_t KeepUpToVector(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept);
bool VectorFormRuns();

// What the decoder does with each code at each step index, computed once by its own
// arithmetic so the search cannot disagree with it; 2^32 / step to find the nearest magnitude
// without a division; and, for each nearest magnitude, the codes tried (to be XORed with the
// sign of the error; 8 is the smallest step the other way).
struct StepTables {
    struct Move {
        int32_t delta;     // signed difference added to the predictor
        int32_t nextIndex; // step index after the code, clamped
    };
    // The four successors' moves laid out for the vector form, by step index, nearest
    // magnitude and sign, and the codes themselves by nearest magnitude and sign.
    struct Lanes {
        alignas(16) int32_t delta[kSuccessors];
        alignas(16) int32_t nextIndex[kSuccessors];
    };
    Move move[kStepCount][16];
    uint64_t reciprocal[kStepCount];
    uint8_t successors[8][kSuccessors];
    Lanes lanes[kStepCount][8][2];
    alignas(16) uint32_t codes[8][2][kSuccessors];
    StepTables();

    // The nearest magnitude (0..7) to `distance` at `stepIndex`, by the decoder's quantiser.
    int Nearest(uint32_t distance, uint32_t stepIndex) const {
        const uint64_t scaled = (4 * uint64_t{distance} * reciprocal[stepIndex]) >> 32;
        return static_cast<int>(scaled < 7 ? scaled : 7);
    }
};

const StepTables& Tables();

} // namespace search
} // namespace ima
