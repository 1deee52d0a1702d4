// Beam search over IMA ADPCM decoder states, one block at a time (see ImaEncoder.h).
#include "ImaEncoder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ImaBlockLayout.h"
#include "ImaCodec.h"
#include "Parallel.h"

namespace ima {
namespace {

// The difference each magnitude adds at each step index, computed once by the decoder's own
// arithmetic so the search cannot disagree with it, and 2^32 / step to find the nearest
// magnitude without a division.
struct StepTables {
    int32_t diff[kStepCount][8];
    uint64_t reciprocal[kStepCount];
    StepTables() {
        for (int i = 0; i < kStepCount; ++i) {
            for (unsigned m = 0; m < 8; ++m) diff[i][m] = Difference(kStepTable[i], m);
            reciprocal[i] = ((uint64_t{1} << 32) + kStepTable[i] - 1) / kStepTable[i];
        }
    }
};

const StepTables& Tables() {
    static const StepTables tables;
    return tables;
}

// Paths whose predictors differ by less than a fraction of the error made so far are merged:
// their futures are alike, and the beam's room is better spent on different step indices.
constexpr double kMergeFraction = 0.75;
constexpr int kMaxMergeShift = 14;

// One path of the search, as it stands after some sample.
struct Path {
    int64_t cost;       // summed squared error so far
    int32_t predictor;
    int32_t stepIndex;
    uint32_t state;     // step index and predictor (coarsened for merging) in one number
    uint32_t from;      // parent's position in the previous layer << 4 | the code taken
};

bool Cheaper(const Path& a, const Path& b) {
    return a.cost != b.cost ? a.cost < b.cost : a.state < b.state;
}

// The search's working memory, kept between blocks of one clip.
class BlockSearch {
public:
    explicit BlockSearch(int beamWidth)
        : width_(beamWidth < 1 ? 1 : static_cast<size_t>(beamWidth)) {
        // Each path offers at most five successors; keep the merge table under two thirds full.
        size_t slots = 64;
        while (slots < 8 * std::max<size_t>(width_, kStepCount)) slots *= 2;
        merge_.assign(slots, MergeSlot{0, 0, 0});
        hashShift_ = 32;
        while ((size_t{1} << (32 - hashShift_)) < slots) --hashShift_;
    }

    void Encode(const int16_t* samples, size_t count, size_t codeSlots, uint8_t* out) {
        const int first = samples[0];
        beam_.clear();
        for (int i = 0; i < kStepCount; ++i)
            beam_.push_back(Path{0, first, i, static_cast<uint32_t>(i), 0});
        trail_.resize(codeSlots * width_);
        for (size_t t = 0; t < codeSlots; ++t) {
            // Past the clip's end the codes hold its last sample.
            const int target = samples[t + 1 < count ? t + 1 : count - 1];
            Step(target, t, &trail_[t * width_]);
        }
        // The cheapest final path, then back along its trail to the codes and the start index.
        size_t at = 0;
        for (size_t j = 1; j < beam_.size(); ++j)
            if (Cheaper(beam_[j], beam_[at])) at = j;
        codes_.resize(codeSlots);
        for (size_t t = codeSlots; t-- > 0;) {
            const uint32_t from = trail_[t * width_ + at];
            codes_[t] = static_cast<uint8_t>(from & 15u);
            at = from >> 4;
        }
        const int startIndex = codeSlots ? static_cast<int>(at) : 0;

        // Header: first sample, step index, a 0 byte; then the codes, low nibble first.
        out[0] = static_cast<uint8_t>(first & 0xFF);
        out[1] = static_cast<uint8_t>((first >> 8) & 0xFF);
        out[2] = static_cast<uint8_t>(startIndex);
        out[3] = 0;
        for (size_t t = 0; t < codeSlots; t += 2)
            out[kBlockHeaderBytes + t / 2] = static_cast<uint8_t>(codes_[t] | (codes_[t + 1] << 4));
    }

private:
    struct MergeSlot {
        uint32_t generation;
        uint32_t state;
        uint32_t position;
    };

    // How coarsely predictors are compared when merging after sample `t`: a power of two near
    // kMergeFraction of the best path's root mean square error so far.
    int MergeShift(size_t t) const {
        int64_t best = beam_[0].cost;
        for (const Path& p : beam_) best = std::min(best, p.cost);
        const double rms = std::sqrt(static_cast<double>(best) / static_cast<double>(t + 1));
        int shift = 0;
        while (shift < kMaxMergeShift && static_cast<double>(2 << shift) <= rms * kMergeFraction) ++shift;
        return shift;
    }

    // Extends every kept path toward `target` by the codes that can be near it: with the sign
    // of the error, the nearest magnitude, the one below and the two above (overshooting now
    // grows the step for what follows); where the nearest is 0, also the smallest step the
    // other way. Then merges paths that reach like states, keeps the cheapest `width_` and records
    // where each came from.
    void Step(int target, size_t t, uint32_t* trail) {
        const StepTables& tables = Tables();
        const int mergeShift = MergeShift(t);
        ++generation_;
        next_.clear();
        for (size_t p = 0; p < beam_.size(); ++p) {
            const Path& parent = beam_[p];
            const int32_t* diff = tables.diff[parent.stepIndex];
            const int delta = target - parent.predictor;
            const unsigned sign = delta < 0 ? 8u : 0u;
            const uint64_t distance = static_cast<uint64_t>(delta < 0 ? -delta : delta);
            const int nearest = static_cast<int>(std::min<uint64_t>(7, (4 * distance * tables.reciprocal[parent.stepIndex]) >> 32));
            const int lowest = std::max(0, nearest - 1), highest = std::min(7, nearest + 2);
            const int last = nearest == 0 ? highest + 1 : highest;
            for (int m = lowest; m <= last; ++m) {
                const unsigned code = m <= highest ? (sign | static_cast<unsigned>(m)) : (sign ^ 8u);
                const int d = diff[code & 7u];
                const int predictor = ClampSample((code & 8u) ? parent.predictor - d : parent.predictor + d);
                const int stepIndex = ClampStepIndex(parent.stepIndex + kIndexAdjust[code]);
                const int64_t error = target - predictor;
                const uint32_t state = (static_cast<uint32_t>((predictor + 32768) >> mergeShift) << 7) |
                                       static_cast<uint32_t>(stepIndex);
                Offer(Path{parent.cost + error * error, predictor, stepIndex, state,
                           static_cast<uint32_t>(p << 4) | code});
            }
        }
        if (next_.size() > width_) {
            std::nth_element(next_.begin(), next_.begin() + static_cast<ptrdiff_t>(width_ - 1),
                             next_.end(), Cheaper);
            next_.resize(width_);
        }
        for (size_t j = 0; j < next_.size(); ++j) trail[j] = next_[j].from;
        beam_.swap(next_);
    }

    // Adds a path to the next layer unless a path to a like state is at least as cheap.
    void Offer(const Path& path) {
        const uint32_t mask = static_cast<uint32_t>(merge_.size() - 1);
        uint32_t slot = (path.state * 2654435761u) >> hashShift_;
        for (;;) {
            MergeSlot& m = merge_[slot];
            if (m.generation != generation_) {
                m = MergeSlot{generation_, path.state, static_cast<uint32_t>(next_.size())};
                next_.push_back(path);
                return;
            }
            if (m.state == path.state) {
                if (Cheaper(path, next_[m.position])) next_[m.position] = path;
                return;
            }
            slot = (slot + 1) & mask;
        }
    }

    size_t width_;
    std::vector<Path> beam_, next_;
    std::vector<uint32_t> trail_;
    std::vector<uint8_t> codes_;
    std::vector<MergeSlot> merge_;
    int hashShift_ = 0;
    uint32_t generation_ = 0;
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

void EncodeBlock(const int16_t* samples, size_t count, size_t codeSlots,
                 const EncoderOptions& options, uint8_t* out) {
    CheckBlockArguments(count, codeSlots);
    BlockSearch search(options.beamWidth);
    search.Encode(samples, count, codeSlots, out);
}

std::vector<uint8_t> EncodeClip(const std::vector<int16_t>& samples, const EncoderOptions& options) {
    std::vector<uint8_t> data(DataBytesFor(samples.size()));
    const size_t blocks = (samples.size() + kSamplesPerBlock - 1) / kSamplesPerBlock;
    std::vector<BlockSearch> searches(std::min(parallel::WorkerCount(), std::max<size_t>(blocks, 1)),
                                      BlockSearch(options.beamWidth));
    parallel::RunTasks(blocks, [&](size_t worker, size_t block) {
        const size_t at = block * kSamplesPerBlock;
        const size_t count = std::min(kSamplesPerBlock, samples.size() - at);
        searches[worker].Encode(samples.data() + at, count, CodeSlotsFor(count),
                                data.data() + block * kBlockBytes);
    });
    return data;
}

} // namespace ima
