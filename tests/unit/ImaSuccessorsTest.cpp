// The encoder's successor step in both its forms: the vector form (where this processor runs
// it) must offer exactly the paths of the plain one, in the same order, for any layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ImaSuccessors.h"

namespace {

using namespace ima::search;

// Two parallel arrays: costs[i] belongs to paths[i], so both must have the same length. Offer
// passes their raw pointers to a form with one shared count.
struct Layer {
    std::vector<int64_t> costs;
    std::vector<uint64_t> paths;
};

// `count` paths at random states within the predictor range [low, high], all step indices,
// summed errors up to `costLimit`.
Layer RandomLayer(unsigned seed, size_t count, int low, int high, int64_t costLimit) {
    // A fixed seed makes a failing layer repeatable within one build. The distributions are left
    // to the standard library, so another library may draw other layers from the same seed.
    std::mt19937 random(seed);
    Layer layer;
    for (size_t i = 0; i < count; ++i) {
        const int predictor = std::uniform_int_distribution<int>(low, high)(random);
        const int stepIndex = std::uniform_int_distribution<int>(0, ima::kMaxStepIndex)(random);
        layer.costs.push_back(std::uniform_int_distribution<int64_t>(0, costLimit)(random));
        // The loop index goes in as the path's third part, so no two parents have the same path
        // even when their states are equal.
        layer.paths.push_back(PackPath(predictor, stepIndex, static_cast<uint32_t>(i)));
    }
    return layer;
}

struct Offered {
    std::vector<int64_t> costs;
    std::vector<uint64_t> paths;
};

// Runs one form over the layer and returns just what it reported. The buffers have room for every
// parent offering all its successors. The -1 fill can't be a real cost, since costs start at 0 and
// squares only add to them, so a slot that is counted but not written shows up.
template <typename Form>
Offered Offer(Form form, const Layer& layer, int target, int64_t bound) {
    Offered out;
    out.costs.assign(kSuccessors * layer.costs.size(), -1);
    out.paths.assign(kSuccessors * layer.costs.size(), 0);
    const size_t n = form(Parents{layer.costs.data(), layer.paths.data(), layer.costs.size()}, target, bound,
                          out.costs.data(), out.paths.data());
    // Cutting both arrays to the returned count makes the later vector comparison check the number
    // of successors as well as their values.
    out.costs.resize(n);
    out.paths.resize(n);
    return out;
}

TEST(ImaSuccessors, VectorFormOffersWhatThePlainOneDoes) {
    // This has to come before any call to OfferVector, which may only run where VectorFormRuns
    // says so.
    if (!VectorFormRuns()) GTEST_SKIP() << "this processor or build has no vector form";
    constexpr int64_t kNoBound = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        int low, high, target;
        int64_t costLimit, bound;
    };
    // In the full-scale row a path that stays at -32768 is 65535 from the target; the square,
    // 4294836225, fits 32 bits unsigned but not signed. In the last row the error is at most
    // 32768, its square 2^30, so the bound of 2^52 + 2^31 cuts nothing and the row tests wide sums
    // alone.
    const Case cases[] = {
        {"anywhere, no bound", -32768, 32767, 100, 1'000'000, kNoBound},
        {"anywhere, a bound that keeps some", -32768, 32767, -5000, 1'000'000, 1'000'000'000},
        {"near the target, a tight bound", -40, 40, 0, 1000, 1200},
        {"a bound below every cost", -1000, 1000, 0, 1000, -1},
        {"at the top rail, target at the top", 32700, 32767, 32767, 10, kNoBound},
        {"at the bottom rail, target at the bottom", -32768, -32700, -32768, 10, kNoBound},
        {"full-scale jumps: squares near 2^32", -32768, -32000, 32767, 0, kNoBound},
        {"costs near their largest", -32768, 32767, 0, int64_t{1} << 52, (int64_t{1} << 52) + (int64_t{1} << 31)},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Sizes run from 8 to 141 in steps of 7. As 7 is odd, they leave every remainder when
            // divided by 8 or 16, so leftovers after whole vectors are covered too.
            const Layer layer = RandomLayer(seed, 1 + seed * 7, c.low, c.high, c.costLimit);
            const Offered plain = Offer(OfferPlain, layer, c.target, c.bound);
            const Offered vector = Offer(OfferVector, layer, c.target, c.bound);
            ASSERT_EQ(vector.costs, plain.costs) << c.name << ", seed " << seed;
            ASSERT_EQ(vector.paths, plain.paths) << c.name << ", seed " << seed;
        }
    }
}

// The plain form against the decoder's own arithmetic, one parent at a time: each successor's
// predictor, step index and cost are what decoding its code gives.
TEST(ImaSuccessors, EverySuccessorIsWhatTheDecoderMakesOfItsCode) {
    const Layer layer = RandomLayer(7, 400, -32768, 32767, 1'000'000);
    const int target = 1234;
    const Offered plain = Offer(OfferPlain, layer, target, std::numeric_limits<int64_t>::max());
    // Without a bound nothing may be dropped. The loop relies on this, because it takes j /
    // kSuccessors as the parent's place.
    ASSERT_EQ(plain.costs.size(), kSuccessors * layer.costs.size());
    for (size_t j = 0; j < plain.paths.size(); ++j) {
        const uint32_t from = FromOf(plain.paths[j]);
        // The low four bits hold the code and the rest the parent's place: 0x35 is parent 3, code
        // 5.
        const size_t parent = from >> 4;
        ASSERT_EQ(parent, j / kSuccessors);
        const uint32_t parentState = static_cast<uint32_t>(layer.paths[parent]);
        int predictor = PredictorOf(parentState);
        int stepIndex = static_cast<int>(parentState & kIndexMask);
        // The decoder's step, written out: shift-and-add difference, saturation, clamped index.
        const int step = ima::kStepTable[stepIndex];
        const unsigned code = from & 15u;
        // Each shift drops its own fraction, so one multiplication can't replace the sum: step 7
        // with code 7 gives 0 + 7 + 3 + 1 = 11, while 15 * 7 / 8 gives 13.
        int diff = step >> 3;
        if (code & 4) diff += step;
        if (code & 2) diff += step >> 1;
        if (code & 1) diff += step >> 2;
        predictor += (code & 8) ? -diff : diff;
        predictor = predictor < -32768 ? -32768 : (predictor > 32767 ? 32767 : predictor);
        // The index moves only after the parent's step was used, and the clamp keeps it within the
        // step table for the next code.
        stepIndex += ima::kIndexAdjust[code];
        stepIndex = stepIndex < 0 ? 0 : (stepIndex > ima::kMaxStepIndex ? ima::kMaxStepIndex : stepIndex);
        const uint32_t state = static_cast<uint32_t>(plain.paths[j]);
        EXPECT_EQ(PredictorOf(state), predictor) << "successor " << j;
        EXPECT_EQ(static_cast<int>(state & kIndexMask), stepIndex) << "successor " << j;
        const int64_t error = target - predictor;
        EXPECT_EQ(plain.costs[j], layer.costs[parent] + error * error) << "successor " << j;
    }
}

} // namespace
