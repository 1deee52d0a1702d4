// Beam search over IMA ADPCM decoder states, one block at a time (see ImaEncoder.h).
#include "ImaEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "formats/ImaBlockLayout.h"
#include "ImaBlockWidth.h"
#include "formats/ImaCodec.h"
#include "ImaSearchSteps.h"
#include "Parallel.h"

namespace ima {
namespace {

using search::FromOf;
using search::kIndexBits;
using search::kIndexMask;
using search::kStateBits;
using search::PackPath;

// The coarsest comparison of predictors when merging: paths 16384 apart are never alike.
constexpr int kMaxMergeShift = 14;

// A search that keeps the cheapest path of each step index keeps paths ready for every step
// size the signal may turn to. (Groups of two and of four indices were measured too: with
// them a camera shutter's recording fell 0.29 and 0.55 dB behind ffmpeg's trellis.)
constexpr size_t kIndexesPerGroup = 1;
constexpr size_t kIndexGroups = (kStepCount + kIndexesPerGroup - 1) / kIndexesPerGroup;

// The search's working memory, kept between blocks of one clip. A path is two words in
// parallel arrays: its cost, and its decoder state packed with where it came from, so each of
// a layer's loops moves two words a path and unpacks only what it needs.
class BlockSearch {
public:
    explicit BlockSearch(const EncoderOptions& options)
        : width_(MostBlockWidth(options)),
          stride_(width_ + kIndexGroups),
          mergeFraction_(options.mergeFraction) {
        std::fill(bestKey_, bestKey_ + kIndexGroups, kNoKey);
        // The first layer holds every step index; a later one at most the width and one path
        // for each group of step indices.
        const size_t most = search::kSuccessors * std::max<size_t>(stride_, kStepCount);
        merge_.assign(MergeSlots(most), MergeSlot{0, 0});
        // Selection keys are cost << positionBits_ | position, so equal costs keep a fixed order.
        while ((size_t{1} << positionBits_) < most) ++positionBits_;
        // One more than can be used: the merge writes paths it does not keep to the last.
        for (Layer* layer : {&beam_, &next_, &offered_}) layer->Reserve(most + 1);
        keys_.resize(most + 1);
    }

    // Encodes one block, keeping the `width` cheapest paths (at most the beam width it was
    // made for) and, with `everyIndex`, the cheapest of each group of step indices as well.
    // Returns the block's summed squared error, over every code slot. Paths that cost
    // `giveUp` or more are dropped (a path's cost never falls, so none of them could end below
    // it), and once none is left the search returns kGaveUp and writes nothing. The cheaper
    // paths are those a search without the limit keeps, but where it would keep one of equal
    // cost in another order, or the bound lets through another path for a step index; so a
    // search that finishes gives the same bytes but for such rare ties.
    int64_t Encode(const int16_t* samples, size_t count, size_t codeSlots, size_t width, bool everyIndex,
                   int64_t giveUp, uint8_t* out) {
        const size_t full = std::min(width, width_);
        everyIndex_ = everyIndex;
        giveUp_ = giveUp;
        // A narrow search uses the front of the merge table only, which stays in the nearest
        // cache; the rest keeps older generations' tags, which never look current.
        mergeSlots_ =
            MergeSlots(search::kSuccessors * std::max<size_t>(full + (everyIndex ? kIndexGroups : 0), kStepCount));
        hashShift_ = 32;
        while ((size_t{1} << (32 - hashShift_)) < mergeSlots_) --hashShift_;
        const int first = samples[0];
        if (std::all_of(samples, samples + count, [first](int16_t s) { return s == first; })) {
            // One value throughout (digital silence, most often): step index 0 and codes 0 hold
            // it exactly, the smallest step adding nothing. The search finds the same codes,
            // the first of its exact paths, only far more slowly.
            WriteHeader(first, 0, out);
            std::fill(out + kBlockHeaderBytes, out + kBlockHeaderBytes + codeSlots / 2, uint8_t{0});
            return 0;
        }
        beam_.size = 0;
        beamBounded_ = kStepCount;
        slack_ = -1;
        cheapestKept_ = 0;
        worstKept_ = 0; // the first bound reads it: nothing of the block coded before may count
        for (int i = 0; i < kStepCount; ++i) beam_.Push(0, PackPath(first, i, 0));
        trail_.resize(codeSlots * stride_);
        if (everyIndex) IndexCeilings(samples, count, codeSlots);
        for (size_t t = 0; t < codeSlots; ++t) {
            // Past the clip's end the codes hold its last sample.
            const int target = samples[t + 1 < count ? t + 1 : count - 1];
            ceiling_ = everyIndex ? ceilings_[t] : 0;
            Step(target, t, full, &trail_[t * stride_]);
            if (beam_.size == 0) return kGaveUp;
        }
        // The cheapest final path (the first of equals), then back along its trail to the
        // codes and the start index.
        size_t at = 0;
        for (size_t j = 1; j < beam_.size; ++j)
            if (beam_.cost[j] < beam_.cost[at]) at = j;
        const int64_t error = beam_.cost[at];
        codes_.resize(codeSlots);
        for (size_t t = codeSlots; t-- > 0;) {
            const uint32_t from = trail_[t * stride_ + at];
            codes_[t] = static_cast<uint8_t>(from & 15u);
            at = from >> 4;
        }
        const int startIndex = codeSlots ? static_cast<int>(at) : 0;

        // The header, then the codes, low nibble first.
        WriteHeader(first, startIndex, out);
        for (size_t t = 0; t < codeSlots; t += 2)
            out[kBlockHeaderBytes + t / 2] = static_cast<uint8_t>(codes_[t] | (codes_[t + 1] << 4));
        return error;
    }

private:
    // Keeps the merge table under a quarter full for `paths` offered, so a probe rarely goes
    // past its slot.
    static size_t MergeSlots(size_t paths) {
        size_t slots = 64;
        while (slots < 4 * paths) slots *= 2;
        return slots;
    }

    // For each step t, the highest step index worth a path of its own after it: the largest
    // whose step is at most kCeilingFactor times the largest change between neighbouring
    // targets among the next kCeilingLookahead. A quiet stretch so keeps a few such paths, not
    // 89, and one before an onset keeps the steps the onset needs. A target at either rail
    // allows every step: there a code that overshoots costs nothing (the decoder saturates),
    // so paths climb for free to meet the fall from a clipped top.
    void IndexCeilings(const int16_t* samples, size_t count, size_t codeSlots) {
        ceilings_.resize(codeSlots);
        jumps_.resize(codeSlots + kCeilingLookahead);
        const auto at = [&](size_t i) { return static_cast<int>(samples[i < count ? i : count - 1]); };
        // jumps_[i]: the change into target i + 1, met by step i.
        for (size_t i = 0; i < jumps_.size(); ++i) {
            const int next = at(i + 1);
            const bool rail = next >= 32767 || next <= -32768;
            jumps_[i] = i >= codeSlots ? 0 : rail ? kStepTable[kMaxStepIndex] : std::abs(next - at(i));
        }
        for (size_t t = 0; t < codeSlots; ++t) {
            const int jump = *std::max_element(jumps_.begin() + t, jumps_.begin() + t + kCeilingLookahead);
            const int16_t* const above = std::upper_bound(kStepTable, kStepTable + kStepCount, kCeilingFactor * jump);
            ceilings_[t] = static_cast<uint8_t>(std::max<ptrdiff_t>(0, above - kStepTable - 1));
        }
    }

    // A block header: the first sample, the step index, a 0 byte.
    static void WriteHeader(int first, int stepIndex, uint8_t* out) {
        out[0] = static_cast<uint8_t>(first & 0xFF);
        out[1] = static_cast<uint8_t>((first >> 8) & 0xFF);
        out[2] = static_cast<uint8_t>(stepIndex);
        out[3] = 0;
    }

    // The paths standing after one sample: summed squared error so far, and the packed word.
    struct Layer {
        std::vector<int64_t> cost;
        std::vector<uint64_t> path;
        size_t size = 0;

        void Reserve(size_t n) {
            cost.resize(n);
            path.resize(n);
        }
        void Push(int64_t c, uint64_t p) {
            cost[size] = c;
            path[size] = p;
            ++size;
        }
        void Swap(Layer& other) {
            cost.swap(other.cost);
            path.swap(other.path);
            std::swap(size, other.size);
        }
    };

    // A merge table entry: this layer's generation (9 bits) above the merged state (23 bits)
    // in one tag, and the position in the next layer of the cheapest path to that state so
    // far. The table is wiped when the generation wraps, so an old tag never looks current.
    struct MergeSlot {
        uint32_t tag;
        uint32_t position;
    };
    static constexpr uint32_t kGenerations = 1u << (32 - kStateBits);

    // How coarsely predictors are compared when merging after sample `t`: a power of two near
    // the merge fraction of the best path's root mean square error so far.
    int MergeShift(int64_t best, size_t t) const {
        const double rms = std::sqrt(static_cast<double>(best) / static_cast<double>(t + 1));
        int shift = 0;
        while (shift < kMaxMergeShift && static_cast<double>(2 << shift) <= rms * mergeFraction_) ++shift;
        return shift;
    }

    // Extends every kept path toward `target` by the codes that can be near it: with the sign
    // of the error, the nearest magnitude, the one below and the two above (overshooting now
    // grows the step for what follows); where the nearest is 0, also the smallest step the
    // other way. Then merges paths that reach like states, keeps the cheapest `width` and
    // records where each came from.
    void Step(int target, size_t t, size_t width, uint32_t* trail) {
        const int mergeShift = MergeShift(cheapestKept_, t);
        // Paths above the bound cannot be among the cheapest `width` once that many distinct
        // states lie below it; when fewer do, the guess was too low and the layer is built
        // again without a bound, but for the cost the search gives up at.
        const int64_t ceiling = giveUp_ == kGaveUp ? kGaveUp : giveUp_ - 1;
        const int64_t bound = slack_ < 0 ? ceiling : std::min(ceiling, worstKept_ + slack_);
        Extend(target, mergeShift, bound);
        // The paths kept for their step index are offered past any bound, so only the states
        // the bounded paths reached tell whether the bound was too low.
        if (boundedReached_ < width && bound != ceiling) Extend(target, mergeShift, ceiling);
        int64_t worst, cheapest;
        if (next_.size > width) {
            Keep(width, worst, cheapest);
        } else {
            search::CostRange(next_.cost.data(), next_.size, cheapest, worst);
            beamBoundedNext_ = next_.size;
        }
        if (giveUp_ != kGaveUp) DropDearPaths();
        // The next bound: this layer's worst kept cost, plus twice the amount it just rose by
        // and a quarter of the layer's spread. A looser guess spends more time merging paths
        // that are dropped; a tighter one builds more layers twice.
        slack_ = next_.size < width ? -1 : 2 * std::max<int64_t>(0, worst - worstKept_) + (worst - cheapest) / 4 + 64;
        worstKept_ = worst;
        cheapestKept_ = cheapest;
        const uint64_t* const paths = next_.path.data();
        for (size_t j = 0; j < next_.size; ++j) trail[j] = FromOf(paths[j]);
        beam_.Swap(next_);
        beamBounded_ = beamBoundedNext_;
    }

    // Drops the kept paths that cost giveUp_ or more, the rest keeping their order; these are
    // mostly the ones kept for their step index, which are offered past any bound.
    void DropDearPaths() {
        int64_t* const costs = next_.cost.data();
        uint64_t* const paths = next_.path.data();
        size_t kept = 0, keptBounded = 0;
        for (size_t j = 0; j < next_.size; ++j) {
            costs[kept] = costs[j];
            paths[kept] = paths[j];
            const size_t cheap = static_cast<size_t>(costs[j] < giveUp_);
            keptBounded += j < beamBoundedNext_ ? cheap : 0;
            kept += cheap;
        }
        next_.size = kept;
        beamBoundedNext_ = keptBounded;
    }

    // Builds the next layer from every path's successors at or below `bound` (offered by
    // ImaSearchSteps), merging them with a write that always happens, to a spare slot when the
    // path is not kept: a mispredicted branch costs more than the rest of the work on a path.
    void Extend(int target, int mergeShift, int64_t bound) {
        if (++generation_ == kGenerations) {
            std::fill(merge_.begin(), merge_.end(), MergeSlot{0, 0});
            generation_ = 1;
        }
        const int64_t* const offeredCosts = offered_.cost.data();
        const uint64_t* const offeredPaths = offered_.path.data();
        size_t offered = search::OfferSuccessors({beam_.cost.data(), beam_.path.data(), beamBounded_}, target, bound,
                                                 offered_.cost.data(), offered_.path.data());
        const size_t boundedOffered = offered;
        if (beamBounded_ < beam_.size) {
            // The paths kept for their step index alone go on whatever they cost: they are
            // dear now by design, and the bound would drop them at once.
            const size_t first = beamBounded_;
            const size_t more = search::OfferSuccessors(
                {beam_.cost.data() + first, beam_.path.data() + first, beam_.size - first}, target,
                std::numeric_limits<int64_t>::max(), offered_.cost.data() + offered, offered_.path.data() + offered);
            const uint64_t shift = uint64_t{static_cast<uint32_t>(first << 4)} << 32;
            // Each offers two of its four successors: the cheapest, which follows the signal,
            // and one that climbs to larger step sizes, the last (the two-above magnitude).
            // Where the nearest magnitude is 0 or 1, none of the four climbs (every one of
            // them shrinks the step), so there it is the smallest code that does (magnitude
            // 4, toward the sample): without it no path leaves the smallest steps during
            // digital silence, and an onset after it is met at step index 0. All four cost
            // twice the time for no gain that the corpus shows.
            const search::StepTables& tables = search::Tables();
            size_t kept = offered;
            for (size_t j = offered; j + search::kSuccessors <= offered + more; j += search::kSuccessors) {
                size_t cheapest = j;
                for (size_t k = 1; k < search::kSuccessors; ++k)
                    if (offered_.cost[j + k] < offered_.cost[cheapest]) cheapest = j + k;
                const size_t last = j + search::kSuccessors - 1;
                int64_t climbCost = offered_.cost[last];
                uint64_t climbPath = offered_.path[last];
                if ((FromOf(climbPath) & 7u) < 4u) {
                    const size_t parent = first + (j - offered) / search::kSuccessors;
                    const uint32_t state = static_cast<uint32_t>(beam_.path[parent]);
                    const int predictor = search::PredictorOf(state);
                    const unsigned code = 4u | (target < predictor ? 8u : 0u);
                    const search::StepTables::Move move = tables.move[state & kIndexMask][code];
                    const int reached = ClampSample(predictor + move.delta);
                    const int64_t error = target - reached;
                    climbCost = beam_.cost[parent] + error * error;
                    climbPath = PackPath(reached, move.nextIndex, static_cast<uint32_t>((parent - first) << 4) | code);
                }
                offered_.cost[kept] = offered_.cost[cheapest];
                offered_.path[kept] = offered_.path[cheapest] + shift;
                ++kept;
                if (cheapest != last || climbPath != offered_.path[last]) {
                    offered_.cost[kept] = climbCost;
                    offered_.path[kept] = climbPath + shift;
                    ++kept;
                }
            }
            offered = kept;
        }

        const uint32_t current = generation_;
        const uint32_t generation = current << kStateBits;
        const uint32_t mask = static_cast<uint32_t>(mergeSlots_ - 1);
        const int hashShift = hashShift_;
        const int predictorShift = kIndexBits + mergeShift;
        MergeSlot* const merge = merge_.data();
        int64_t* const costs = next_.cost.data();
        uint64_t* const paths = next_.path.data();
        const uint32_t spare = static_cast<uint32_t>(next_.cost.size() - 1);
        uint32_t size = 0;
        for (size_t j = 0; j < offered; ++j) {
            if (j == boundedOffered) boundedReached_ = size;
            const int64_t cost = offeredCosts[j];
            const uint64_t path = offeredPaths[j];
            const uint32_t exact = static_cast<uint32_t>(path);
            const uint32_t state = (exact >> predictorShift) << kIndexBits | (exact & kIndexMask);
            // Adds the path unless a path to a like state is at least as cheap.
            const uint32_t tag = generation | state;
            uint32_t slot = (state * 2654435761u) >> hashShift;
            // Only a slot taken by another state of this layer is passed, which is rare; whether
            // the state is new to the layer is the flag `fresh`, not a branch. seen ^ tag is 0
            // for this state, at least 2^kStateBits for an older generation's tag (or none), and
            // between for another state of this layer: one comparison tells the last.
            uint32_t seen = merge[slot].tag;
            while (((seen ^ tag) - 1u) < (1u << kStateBits) - 1u) {
                slot = (slot + 1) & mask;
                seen = merge[slot].tag;
            }
            MergeSlot& found = merge[slot];
            const uint32_t fresh = static_cast<uint32_t>(seen != tag);
            // Selections by mask: the compiler would make branches of them otherwise. With
            // those branches (and the probe as two), imaenc took a quarter to two fifths more
            // time: on the 0.22-second alert 24.2 ms against 19.3, a crashing recording
            // 183 against 142, a bell jingle 802 against 569 (one core, start-up included,
            // medians of 15).
            const uint32_t freshMask = 0u - fresh;
            const uint32_t position = (size & freshMask) | (found.position & ~freshMask);
            const uint32_t cheaperMask = freshMask | (0u - static_cast<uint32_t>(cost < costs[position]));
            const uint32_t at = (position & cheaperMask) | (spare & ~cheaperMask);
            found = MergeSlot{tag, position};
            size += fresh;
            costs[at] = cost;
            paths[at] = path;
        }
        if (offered == boundedOffered) boundedReached_ = size;
        next_.size = size;
    }

    // Keeps the `width` cheapest paths of the next layer, in the order they were offered;
    // of equal costs, the ones offered first. Gives the dearest and cheapest kept costs.
    void Keep(size_t width, int64_t& worst, int64_t& cheapest) {
        const size_t size = next_.size;
        int64_t* const costs = next_.cost.data();
        uint64_t* const paths = next_.path.data();
        uint64_t* const keys = keys_.data();
        const int positionBits = positionBits_;
        // A histogram of the costs finds the bucket the worst kept path falls in; only that
        // bucket's few paths are then ordered exactly. It spans the costs up to the dearest
        // state the bounded paths reached where they reached `width` of them (the worst kept
        // is no dearer), not the paths kept for their step index, which are dear by design and
        // would crowd all the others into the first bucket; dearer costs count in the last.
        int64_t low = 0, high = 0;
        search::CostRange(costs, size, low, high);
        if (boundedReached_ >= width && boundedReached_ < size) {
            int64_t boundedLow = 0;
            search::CostRange(costs, boundedReached_, boundedLow, high);
        }
        int shift = 0;
        while (((high - low) >> shift) >= static_cast<int64_t>(kBuckets)) ++shift;
        uint32_t counts[kBuckets] = {};
        for (size_t j = 0; j < size; ++j)
            ++counts[std::min<int64_t>((costs[j] - low) >> shift, static_cast<int64_t>(kBuckets) - 1)];
        size_t bucket = 0, below = 0;
        while (below + counts[bucket] < width) below += counts[bucket++];
        const size_t inBucket = search::KeysInBucket(costs, size, low, shift, bucket, positionBits, keys);
        const size_t rank = width - below - 1;
        std::nth_element(keys, keys + rank, keys + inBucket);
        const uint64_t worstKept = keys[rank];
        if (everyIndex_) {
            // The cheapest path of each group of step indices (the first of equals: the
            // smallest key), found before any is moved; then those of them the cost alone does
            // not keep, in order. Only the groups the layer reaches are read and reset.
            uint64_t* const bestKey = bestKey_;
            uint32_t lowGroup = kIndexGroups, highGroup = 0;
            for (size_t j = 0; j < size; ++j) {
                const uint32_t group = (static_cast<uint32_t>(paths[j]) & kIndexMask) / kIndexesPerGroup;
                const uint64_t key = static_cast<uint64_t>(costs[j]) << positionBits | j;
                bestKey[group] = std::min(bestKey[group], key);
                lowGroup = std::min(lowGroup, group);
                highGroup = std::max(highGroup, group);
            }
            uint32_t extra[kIndexGroups];
            size_t extras = 0;
            const uint64_t positionMask = (uint64_t{1} << positionBits) - 1;
            const uint32_t lastGroup =
                std::min<uint32_t>(highGroup, static_cast<uint32_t>(ceiling_ / kIndexesPerGroup));
            for (uint32_t g = lowGroup; g <= lastGroup; ++g) {
                if (bestKey[g] != kNoKey && bestKey[g] > worstKept)
                    extra[extras++] = static_cast<uint32_t>(bestKey[g] & positionMask);
            }
            for (uint32_t g = lowGroup; g <= highGroup; ++g) bestKey[g] = kNoKey;
            std::sort(extra, extra + extras);
            // The extra paths lie past the kept ones, which move only forward: copy them out first.
            int64_t extraCost[kIndexGroups];
            uint64_t extraPath[kIndexGroups];
            for (size_t k = 0; k < extras; ++k) {
                extraCost[k] = costs[extra[k]];
                extraPath[k] = paths[extra[k]];
            }
            size_t kept = search::KeepUpTo(costs, paths, size, positionBits, worstKept);
            beamBoundedNext_ = kept;
            worst = static_cast<int64_t>(worstKept >> positionBits);
            for (size_t k = 0; k < extras; ++k, ++kept) {
                costs[kept] = extraCost[k];
                paths[kept] = extraPath[k];
            }
            next_.size = kept;
        } else {
            next_.size = search::KeepUpTo(costs, paths, size, positionBits, worstKept);
            beamBoundedNext_ = next_.size;
            worst = static_cast<int64_t>(worstKept >> positionBits);
        }
        cheapest = low;
    }

    static constexpr size_t kBuckets = 64;
    static constexpr uint64_t kNoKey = ~uint64_t{0};
    // The paths kept for their step index go up to a step twice the largest change among the
    // next 32 targets (IndexCeilings): paths climb 2 to 8 step indices a sample, so that is
    // notice enough to be ready for an onset; 8 samples' notice coded the onset after digital
    // silence of the encoder's tests 4.7 dB worse.
    static constexpr size_t kCeilingLookahead = 32;
    static constexpr int kCeilingFactor = 2;

    int64_t giveUp_ = kGaveUp; // paths that cost this much are dropped
    size_t width_;
    size_t stride_; // a layer's room in the trail: the width and one path per index group
    double mergeFraction_;
    bool everyIndex_ = false;
    size_t ceiling_ = 0; // the highest step index kept for itself after this sample
    std::vector<uint8_t> ceilings_;
    std::vector<int> jumps_;
    // Per group of step indices, the key of its cheapest path in the layer being kept, or kNoKey.
    uint64_t bestKey_[kIndexGroups];
    size_t beamBounded_ = 0; // the kept paths before those kept for their step index alone
    size_t beamBoundedNext_ = 0;
    size_t boundedReached_ = 0; // states reached by the bounded paths' successors
    Layer beam_, next_, offered_;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> trail_;
    std::vector<uint8_t> codes_;
    std::vector<MergeSlot> merge_;
    size_t mergeSlots_ = 0;
    int hashShift_ = 0;
    int positionBits_ = 0;
    uint32_t generation_ = 0;
    int64_t worstKept_ = 0;
    int64_t cheapestKept_ = 0;
    int64_t slack_ = -1;
};

void CheckBlockArguments(size_t count, size_t codeSlots) {
    if (count < 1 || count > kSamplesPerBlock)
        throw std::invalid_argument("IMA block of " + std::to_string(count) + " samples: expected 1 to 1017");
    if (codeSlots % 2 != 0 || codeSlots + 1 < count || codeSlots > kSamplesPerBlock - 1)
        throw std::invalid_argument("IMA block of " + std::to_string(count) + " samples with " +
                                    std::to_string(codeSlots) +
                                    " code slots: expected an even number from count - 1 to 1016");
}

} // namespace

namespace {

// Climbs the ladder of searches for one block (ImaBlockWidth.h) and writes the best of them;
// `spare` holds a block of the same size. A search after the first two gives up once it can
// neither be written nor pay (GiveUpError).
void SearchBlock(BlockSearch& search, const EncoderOptions& options, const int16_t* samples, size_t count,
                 size_t codeSlots, uint8_t* out, uint8_t* spare) {
    const size_t bytes = kBlockHeaderBytes + codeSlots / 2;
    BlockRung rung = FirstRung(options);
    int64_t best = search.Encode(samples, count, codeSlots, rung.width, rung.everyIndex, kGaveUp, out);
    if (!WorthWidening(best, count)) return;
    int64_t last = -1; // the error of the last search that kept the paths for every step index
    while (NextRung(options, rung)) {
        const int64_t error = search.Encode(samples, count, codeSlots, rung.width, rung.everyIndex,
                                            options.giveUp ? GiveUpError(best, last) : kGaveUp, spare);
        if (error < best) {
            std::copy(spare, spare + bytes, out);
            best = error;
        }
        if (last >= 0 && !StepPaid(last, error)) break;
        last = error;
    }
}

} // namespace

void EncodeBlock(const int16_t* samples, size_t count, size_t codeSlots, const EncoderOptions& options, uint8_t* out) {
    CheckBlockArguments(count, codeSlots);
    BlockSearch search(options);
    std::vector<uint8_t> spare(kBlockBytes);
    SearchBlock(search, options, samples, count, codeSlots, out, spare.data());
}

std::vector<uint8_t> EncodeClip(const std::vector<int16_t>& samples, const EncoderOptions& options) {
    std::vector<uint8_t> data(DataBytesFor(samples.size()));
    const size_t blocks = (samples.size() + kSamplesPerBlock - 1) / kSamplesPerBlock;
    const size_t workers = std::min(parallel::WorkerCount(), std::max<size_t>(blocks, 1));
    std::vector<BlockSearch> searches(workers, BlockSearch(options));
    std::vector<uint8_t> spares(workers * kBlockBytes);
    parallel::RunTasks(blocks, [&](size_t worker, size_t block) {
        const size_t at = block * kSamplesPerBlock;
        const size_t count = std::min(kSamplesPerBlock, samples.size() - at);
        SearchBlock(searches[worker], options, samples.data() + at, count, CodeSlotsFor(count),
                    data.data() + block * kBlockBytes, spares.data() + worker * kBlockBytes);
    });
    return data;
}

} // namespace ima
