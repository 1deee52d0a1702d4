// Beam search over IMA ADPCM decoder states, one block at a time (see ImaEncoder.h).
#include "ImaEncoder.h"

#include <algorithm>
#include <cmath>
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

// The search's working memory, kept between blocks of one clip. A path is two words in
// parallel arrays: its cost, and its decoder state packed with where it came from, so each of
// a layer's loops moves two words a path and unpacks only what it needs.
class BlockSearch {
public:
    explicit BlockSearch(const EncoderOptions& options)
        : width_(MostBlockWidth(options)), mergeFraction_(options.mergeFraction), narrowHeld_(!options.evenWidth) {
        const size_t most = search::kSuccessors * std::max<size_t>(width_, kStepCount);
        // Keep the merge table under a quarter full so a probe rarely goes past its slot.
        size_t slots = 64;
        while (slots < 4 * most) slots *= 2;
        merge_.assign(slots, MergeSlot{0, 0});
        hashShift_ = 32;
        while ((size_t{1} << (32 - hashShift_)) < slots) --hashShift_;
        // Selection keys are cost << positionBits_ | position, so equal costs keep a fixed order.
        while ((size_t{1} << positionBits_) < most) ++positionBits_;
        // One more than can be used: the merge writes paths it does not keep to the last.
        for (Layer* layer : {&beam_, &next_, &offered_}) layer->Reserve(most + 1);
        keys_.resize(most + 1);
    }

    // Encodes one block, keeping `width` paths (at most the beam width it was made for).
    void Encode(const int16_t* samples, size_t count, size_t codeSlots, size_t width, uint8_t* out) {
        const size_t full = std::min(width, width_);
        const int first = samples[0];
        if (std::all_of(samples, samples + count, [first](int16_t s) { return s == first; })) {
            // One value throughout (digital silence, most often): step index 0 and codes 0 hold
            // it exactly, the smallest step adding nothing. The search finds the same codes,
            // the first of its exact paths, only far more slowly.
            WriteHeader(first, 0, out);
            std::fill(out + kBlockHeaderBytes, out + kBlockHeaderBytes + codeSlots / 2, uint8_t{0});
            return;
        }
        beam_.size = 0;
        slack_ = -1;
        cheapestKept_ = 0;
        for (int i = 0; i < kStepCount; ++i) beam_.Push(0, PackPath(first, i, 0));
        trail_.resize(codeSlots * width_);
        // While the samples hold the block's first value, every path competes to hold it too
        // and the paths worth keeping are few; a long run of it is searched an eighth as wide,
        // up to kHeldLead samples before it ends, when the full width is back for what follows.
        size_t held = 1;
        while (held < count && samples[held] == first) ++held;
        const size_t narrow = narrowHeld_ ? std::max<size_t>(1, full / 8) : full;
        for (size_t t = 0; t < codeSlots; ++t) {
            // Past the clip's end the codes hold its last sample.
            const int target = samples[t + 1 < count ? t + 1 : count - 1];
            const size_t kept = held >= 2 * kHeldLead && t + 1 + kHeldLead < held ? narrow : full;
            Step(target, t, kept, &trail_[t * width_]);
        }
        // The cheapest final path (the first of equals), then back along its trail to the
        // codes and the start index.
        size_t at = 0;
        for (size_t j = 1; j < beam_.size; ++j)
            if (beam_.cost[j] < beam_.cost[at]) at = j;
        codes_.resize(codeSlots);
        for (size_t t = codeSlots; t-- > 0;) {
            const uint32_t from = trail_[t * width_ + at];
            codes_[t] = static_cast<uint8_t>(from & 15u);
            at = from >> 4;
        }
        const int startIndex = codeSlots ? static_cast<int>(at) : 0;

        // The header, then the codes, low nibble first.
        WriteHeader(first, startIndex, out);
        for (size_t t = 0; t < codeSlots; t += 2)
            out[kBlockHeaderBytes + t / 2] = static_cast<uint8_t>(codes_[t] | (codes_[t + 1] << 4));
    }

private:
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
        // again without a bound.
        const int64_t bound = slack_ < 0 ? std::numeric_limits<int64_t>::max() : worstKept_ + slack_;
        Extend(target, mergeShift, bound);
        if (next_.size < width && bound != std::numeric_limits<int64_t>::max()) {
            Extend(target, mergeShift, std::numeric_limits<int64_t>::max());
        }
        int64_t worst, cheapest;
        if (next_.size > width)
            Keep(width, worst, cheapest);
        else
            search::CostRange(next_.cost.data(), next_.size, cheapest, worst);
        // The next bound: this layer's worst kept cost, plus twice the amount it just rose by
        // and a quarter of the layer's spread. A looser guess spends more time merging paths
        // that are dropped; a tighter one builds more layers twice.
        slack_ = next_.size < width ? -1
                                : 2 * std::max<int64_t>(0, worst - worstKept_) + (worst - cheapest) / 4 + 64;
        worstKept_ = worst;
        cheapestKept_ = cheapest;
        const uint64_t* const paths = next_.path.data();
        for (size_t j = 0; j < next_.size; ++j) trail[j] = FromOf(paths[j]);
        beam_.Swap(next_);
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
        const size_t offered = search::OfferSuccessors({beam_.cost.data(), beam_.path.data(), beam_.size}, target, bound,
                                                       offered_.cost.data(), offered_.path.data());

        const uint32_t current = generation_;
        const uint32_t generation = current << kStateBits;
        const uint32_t mask = static_cast<uint32_t>(merge_.size() - 1);
        const int hashShift = hashShift_;
        const int predictorShift = kIndexBits + mergeShift;
        MergeSlot* const merge = merge_.data();
        int64_t* const costs = next_.cost.data();
        uint64_t* const paths = next_.path.data();
        const uint32_t spare = static_cast<uint32_t>(next_.cost.size() - 1);
        uint32_t size = 0;
        for (size_t j = 0; j < offered; ++j) {
            const int64_t cost = offeredCosts[j];
            const uint64_t path = offeredPaths[j];
            const uint32_t exact = static_cast<uint32_t>(path);
            const uint32_t state = (exact >> predictorShift) << kIndexBits | (exact & kIndexMask);
            // Adds the path unless a path to a like state is at least as cheap.
            const uint32_t tag = generation | state;
            uint32_t slot = (state * 2654435761u) >> hashShift;
            while (merge[slot].tag != tag && (merge[slot].tag >> kStateBits) == current)
                slot = (slot + 1) & mask;
            MergeSlot& found = merge[slot];
            const bool fresh = found.tag != tag;
            const uint32_t position = fresh ? size : found.position;
            const bool cheaper = fresh || cost < costs[position];
            const uint32_t at = cheaper ? position : spare;
            found = MergeSlot{tag, position};
            size += fresh;
            costs[at] = cost;
            paths[at] = path;
        }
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
        // bucket's few paths are then ordered exactly.
        int64_t low = 0, high = 0;
        search::CostRange(costs, size, low, high);
        int shift = 0;
        while (((high - low) >> shift) >= static_cast<int64_t>(kBuckets)) ++shift;
        uint32_t counts[kBuckets] = {};
        for (size_t j = 0; j < size; ++j) ++counts[(costs[j] - low) >> shift];
        size_t bucket = 0, below = 0;
        while (below + counts[bucket] < width) below += counts[bucket++];
        const size_t inBucket = search::KeysInBucket(costs, size, low, shift, bucket, positionBits, keys);
        const size_t rank = width - below - 1;
        std::nth_element(keys, keys + rank, keys + inBucket);
        const uint64_t worstKept = keys[rank];
        next_.size = search::KeepUpTo(costs, paths, size, positionBits, worstKept);
        worst = static_cast<int64_t>(worstKept >> positionBits);
        cheapest = low;
    }

    static constexpr size_t kBuckets = 64;

    static constexpr size_t kHeldLead = 32;

    size_t width_;
    double mergeFraction_;
    bool narrowHeld_;
    Layer beam_, next_, offered_;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> trail_;
    std::vector<uint8_t> codes_;
    std::vector<MergeSlot> merge_;
    int hashShift_ = 0;
    int positionBits_ = 0;
    uint32_t generation_ = 0;
    int64_t worstKept_ = 0;
    int64_t cheapestKept_ = 0;
    int64_t slack_ = -1;
};

void CheckBlockArguments(size_t count, size_t codeSlots) {
    if (count < 1 || count > kSamplesPerBlock)
        throw std::invalid_argument("IMA block of " + std::to_string(count) +
                                    " samples: expected 1 to 1017");
    if (codeSlots % 2 != 0 || codeSlots + 1 < count || codeSlots > kSamplesPerBlock - 1)
        throw std::invalid_argument("IMA block of " + std::to_string(count) + " samples with " +
                                    std::to_string(codeSlots) +
                                    " code slots: expected an even number from count - 1 to 1016");
}

} // namespace

double ClipMeanSquare(const std::vector<int16_t>& samples) {
    return MeanSquare(samples.data(), samples.size());
}

void EncodeBlock(const int16_t* samples, size_t count, size_t codeSlots, const EncoderOptions& options,
                 uint8_t* out, double clipMeanSquare) {
    CheckBlockArguments(count, codeSlots);
    const BlockMeasure measure = MeasureBlock(samples, count);
    BlockSearch search(options);
    search.Encode(samples, count, codeSlots,
                  BlockWidth(options, measure, clipMeanSquare < 0 ? measure.meanSquare : clipMeanSquare), out);
}

std::vector<uint8_t> EncodeClip(const std::vector<int16_t>& samples, const EncoderOptions& options) {
    std::vector<uint8_t> data(DataBytesFor(samples.size()));
    const size_t blocks = (samples.size() + kSamplesPerBlock - 1) / kSamplesPerBlock;
    const double clipMeanSquare = ClipMeanSquare(samples);
    std::vector<BlockSearch> searches(std::min(parallel::WorkerCount(), std::max<size_t>(blocks, 1)),
                                      BlockSearch(options));
    parallel::RunTasks(blocks, [&](size_t worker, size_t block) {
        const size_t at = block * kSamplesPerBlock;
        const size_t count = std::min(kSamplesPerBlock, samples.size() - at);
        const size_t width = BlockWidth(options, MeasureBlock(samples.data() + at, count), clipMeanSquare);
        searches[worker].Encode(samples.data() + at, count, CodeSlotsFor(count), width,
                                data.data() + block * kBlockBytes);
    });
    return data;
}

} // namespace ima
