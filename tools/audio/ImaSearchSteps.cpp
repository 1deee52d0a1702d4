// The successor tables, the plain forms of the search steps and the choice between the forms.
#include "ImaSearchSteps.h"

#include <algorithm>

#include "formats/ImaCodec.h"

namespace ima {
namespace search {

// Fills the tables in dependency order: the moves come first, because the lanes at the end are
// copied from them through the successor lists.
StepTables::StepTables() {
    for (int i = 0; i < kStepCount; ++i) {
        for (unsigned code = 0; code < 16; ++code) {
            const int d = Difference(kStepTable[i], code & 7u);
            move[i][code] = Move{(code & 8u) ? -d : d, ClampStepIndex(i + kIndexAdjust[code])};
        }
        // Rounded up, so that a distance lying exactly on a quantiser boundary isn't scaled to
        // just below it. With step 7 and distance 7, 28 * 613566757 >> 32 is 4, while the
        // rounded-down reciprocal would give 3.
        reciprocal[i] = ((uint64_t{1} << 32) + kStepTable[i] - 1) / kStepTable[i];
    }
    for (int nearest = 0; nearest < 8; ++nearest) {
        size_t count = 0;
        // Nearest 3 gives 2, 3, 4, 5; nearest 6 gives only 5, 6, 7 and nearest 7 only 6, 7, so the
        // padding below repeats the 7.
        for (int m = std::max(0, nearest - 1); m <= std::min(7, nearest + 2); ++m)
            successors[nearest][count++] = static_cast<uint8_t>(m);
        if (nearest == 0) successors[nearest][count++] = 8;
        for (size_t k = count; k < kSuccessors; ++k) successors[nearest][k] = successors[nearest][count - 1];
        for (unsigned sign = 0; sign < 2; ++sign) {
            for (size_t k = 0; k < kSuccessors; ++k) {
                // Flipping bit 3 mirrors the whole list for a negative error, and turns the 8
                // listed for nearest 0 into 0, which is then the smallest step upward.
                const unsigned code = successors[nearest][k] ^ (sign ? 8u : 0u);
                codes[nearest][sign][k] = code;
                for (int i = 0; i < kStepCount; ++i) {
                    lanes[i][nearest][sign].delta[k] = move[i][code].delta;
                    lanes[i][nearest][sign].nextIndex[k] = move[i][code].nextIndex;
                }
            }
        }
    }
}

const StepTables& Tables() {
    // Built on the first call; the language makes that initialisation safe when several threads
    // encode blocks at once.
    static const StepTables tables;
    return tables;
}

// Avoids branches that depend on the data (a mispredicted branch costs more than the rest of
// the work on a path): every successor is written, and only those that count are advanced past.
size_t OfferPlain(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    const StepTables& tables = Tables();
    size_t offered = 0;
    for (size_t p = 0; p < parents.count; ++p) {
        // The cast drops the parent and code in the upper word, so PredictorOf needs no mask of
        // its own.
        const uint32_t parentState = static_cast<uint32_t>(parents.paths[p]);
        const int parentPredictor = PredictorOf(parentState);
        const uint32_t parentIndex = parentState & kIndexMask;
        const int64_t parentCost = parents.costs[p];
        const StepTables::Move* moves = tables.move[parentIndex];
        const int delta = target - parentPredictor;
        const unsigned sign = delta < 0 ? 8u : 0u;
        const uint8_t* codes =
            tables.successors[tables.Nearest(static_cast<uint32_t>(delta < 0 ? -delta : delta), parentIndex)];
        // The low four bits are left clear for the code, so a parent's position must fit in 28
        // bits.
        const uint64_t parentFrom = uint64_t{static_cast<uint32_t>(p << 4)} << 32;
        for (size_t k = 0; k < kSuccessors; ++k) {
            const unsigned code = codes[k] ^ sign;
            const StepTables::Move move = moves[code];
            // The error is measured after clamping, against the sample the decoder would really
            // output.
            const int predictor = ClampSample(parentPredictor + move.delta);
            const int64_t error = target - predictor;
            const int64_t cost = parentCost + error * error;
            costs[offered] = cost;
            paths[offered] =
                (parentFrom | uint64_t{code} << 32) |
                (static_cast<uint32_t>(predictor + 32768) << kIndexBits | static_cast<uint32_t>(move.nextIndex));
            // A successor over the bound leaves `offered` where it was, so the next one overwrites
            // it.
            offered += static_cast<size_t>(cost <= bound);
        }
    }
    return offered;
}

void CostRangePlain(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest) {
    cheapest = dearest = costs[0];
    for (size_t j = 1; j < count; ++j) {
        cheapest = std::min(cheapest, costs[j]);
        dearest = std::max(dearest, costs[j]);
    }
}

size_t KeysInBucketPlain(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                         uint64_t* keys) {
    size_t found = 0;
    for (size_t j = 0; j < count; ++j) {
        // With positionBits 10, cost 3 at position 5 gives 3 * 1024 + 5 = 3077. The shifted cost
        // must still fit in 64 bits.
        keys[found] = static_cast<uint64_t>(costs[j]) << positionBits | j;
        // With low 100 and shift 3, a cost of 117 falls in bucket 17 >> 3 = 2.
        found += static_cast<size_t>(static_cast<uint64_t>((costs[j] - low) >> shift) == bucket);
    }
    return found;
}

// Every path is written, only kept ones advance.
size_t KeepUpToPlain(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept) {
    size_t kept = 0;
    for (size_t j = 0; j < count; ++j) {
        const int64_t cost = costs[j];
        // Compacting in place works because `kept` never passes `j`, so no unread path is
        // overwritten.
        costs[kept] = cost;
        paths[kept] = paths[j];
        // The key uses the original position `j`, not `kept`, to match the keys from KeysInBucket.
        // If lastKept stands for cost 9 at position 3, a cost of 9 at position 2 stays and one at
        // position 5 goes.
        kept += static_cast<size_t>((static_cast<uint64_t>(cost) << positionBits | j) <= lastKept);
    }
    return kept;
}

namespace {
bool Vector() {
    // The processor is asked once and the answer kept, since each search step comes through here.
    static const bool vector = VectorFormRuns();
    return vector;
}
} // namespace

size_t OfferSuccessors(const Parents& parents, int target, int64_t bound, int64_t* costs, uint64_t* paths) {
    return Vector() ? OfferVector(parents, target, bound, costs, paths)
                    : OfferPlain(parents, target, bound, costs, paths);
}

void CostRange(const int64_t* costs, size_t count, int64_t& cheapest, int64_t& dearest) {
    Vector() ? CostRangeVector(costs, count, cheapest, dearest) : CostRangePlain(costs, count, cheapest, dearest);
}

size_t KeysInBucket(const int64_t* costs, size_t count, int64_t low, int shift, uint64_t bucket, int positionBits,
                    uint64_t* keys) {
    return Vector() ? KeysInBucketVector(costs, count, low, shift, bucket, positionBits, keys)
                    : KeysInBucketPlain(costs, count, low, shift, bucket, positionBits, keys);
}

size_t KeepUpTo(int64_t* costs, uint64_t* paths, size_t count, int positionBits, uint64_t lastKept) {
    return Vector() ? KeepUpToVector(costs, paths, count, positionBits, lastKept)
                    : KeepUpToPlain(costs, paths, count, positionBits, lastKept);
}

} // namespace search
} // namespace ima
