// The encoder's search steps in both their forms: the vector forms (where this processor runs
// them) must give exactly what the plain ones give, in the same order, for any layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formats/ImaCodec.h"
#include "ImaSearchSteps.h"

namespace {

using namespace ima::search;

// One layer of the search as two parallel arrays: `costs[i]` is the summed error of the path in
// `paths[i]`, so both must have the same length and order.
struct Layer {
    std::vector<int64_t> costs;
    std::vector<uint64_t> paths;
};

// `count` paths at random states within the predictor range [low, high], all step indices,
// summed errors up to `costLimit`.
Layer RandomLayer(unsigned seed, size_t count, int low, int high, int64_t costLimit) {
    // A fixed seed makes a layer repeatable within one build. The standard leaves the
    // distributions' algorithms open, so another library may draw other layers; the tests
    // therefore compare two results from the same layer and hold no expected values.
    std::mt19937 random(seed);
    Layer layer;
    for (size_t i = 0; i < count; ++i) {
        const int predictor = std::uniform_int_distribution<int>(low, high)(random);
        const int stepIndex = std::uniform_int_distribution<int>(0, ima::kMaxStepIndex)(random);
        layer.costs.push_back(std::uniform_int_distribution<int64_t>(0, costLimit)(random));
        // The position goes in as the path's third part, which keeps paths distinct even when two
        // draw the same state.
        layer.paths.push_back(PackPath(predictor, stepIndex, static_cast<uint32_t>(i)));
    }
    return layer;
}

// What one form offered, cut to the count it returned, in the order it wrote it.
struct Offered {
    std::vector<int64_t> costs;
    std::vector<uint64_t> paths;
};

// Runs either form through the same call, so the two results differ only if the forms do. The
// output has room for `kSuccessors` entries per parent, the most when the bound drops none. The
// fill of -1 cannot pass for a cost, since costs are sums of squares, so an entry that was counted
// but never written shows up.
template <typename Form>
Offered Offer(Form form, const Layer& layer, int target, int64_t bound) {
    Offered out;
    out.costs.assign(kSuccessors * layer.costs.size(), -1);
    out.paths.assign(kSuccessors * layer.costs.size(), 0);
    const size_t n = form(Parents{layer.costs.data(), layer.paths.data(), layer.costs.size()}, target, bound,
                          out.costs.data(), out.paths.data());
    out.costs.resize(n);
    out.paths.resize(n);
    return out;
}

TEST(ImaSearchSteps, VectorFormOffersWhatThePlainOneDoes) {
    if (!VectorFormRuns()) GTEST_SKIP() << "this processor or build has no vector form";
    constexpr int64_t kNoBound = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        int low, high, target;
        int64_t costLimit, bound;
    };
    // The last rows aim at the arithmetic's width. From -32768 to 32767 the error is 65535 and its
    // square 4294836225, which fits 32 bits only unsigned. With costs up to 2^52 and target 0, a
    // step adds at most 32768 squared, 2^30, so the bound of 2^52 + 2^31 lies above any
    // successor's cost and tests comparison of large 64-bit values.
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
            // The lengths run 8, 15, 22 up to 141. As 7 and 8 share no factor, they leave every
            // remainder modulo 8, so layers that do not fill a whole number of vectors are covered
            // too.
            const Layer layer = RandomLayer(seed, 1 + seed * 7, c.low, c.high, c.costLimit);
            const Offered plain = Offer(OfferPlain, layer, c.target, c.bound);
            const Offered vector = Offer(OfferVector, layer, c.target, c.bound);
            ASSERT_EQ(vector.costs, plain.costs) << c.name << ", seed " << seed;
            ASSERT_EQ(vector.paths, plain.paths) << c.name << ", seed " << seed;
        }
    }
}

// Layers of every length around the vector width (the rest goes the plain way), with costs
// spread wide or bunched into few values (ties, whose order the position settles).
TEST(ImaSearchSteps, VectorFormKeepsWhatThePlainOneDoes) {
    if (!VectorFormRuns()) GTEST_SKIP() << "this processor or build has no vector form";
    // Nine bits hold positions up to 511, ample for at most 40 paths. The largest cost, near 2^40,
    // still fits a 64-bit key after the shift by 9.
    constexpr int kPositionBits = 9;
    for (int64_t spread : {int64_t{3}, int64_t{1000}, int64_t{1} << 40}) {
        for (size_t count = 1; count <= 40; ++count) {
            std::mt19937 random(static_cast<unsigned>(count * 31 + spread % 97));
            std::vector<int64_t> costs(count);
            std::vector<uint64_t> paths(count);
            for (size_t j = 0; j < count; ++j) {
                // The base of 5000 keeps the lowest cost away from 0, so a form that ignored the
                // `plainLow` passed to it would not pass unnoticed.
                costs[j] = 5000 + std::uniform_int_distribution<int64_t>(0, spread)(random);
                // Any value will do as a path here: it only has to travel with its cost, so it
                // need not be a valid state.
                paths[j] = random();
            }
            const std::string where = "spread " + std::to_string(spread) + ", " + std::to_string(count) + " paths";

            int64_t plainLow = 0, plainHigh = 0, vectorLow = 0, vectorHigh = 0;
            CostRangePlain(costs.data(), count, plainLow, plainHigh);
            CostRangeVector(costs.data(), count, vectorLow, vectorHigh);
            EXPECT_EQ(vectorLow, plainLow) << where;
            EXPECT_EQ(vectorHigh, plainHigh) << where;

            for (int shift : {0, 3, 20}) {
                for (uint64_t bucket : {uint64_t{0}, uint64_t{1}, uint64_t{5}}) {
                    std::vector<uint64_t> plainKeys(count), vectorKeys(count);
                    const size_t p = KeysInBucketPlain(costs.data(), count, plainLow, shift, bucket, kPositionBits,
                                                       plainKeys.data());
                    // The vector form gets `plainLow` as well, not its own result, so a mismatch
                    // in the cost range is reported above and does not disturb the comparison of
                    // keys.
                    const size_t v = KeysInBucketVector(costs.data(), count, plainLow, shift, bucket, kPositionBits,
                                                        vectorKeys.data());
                    ASSERT_EQ(v, p) << where << ", shift " << shift << ", bucket " << bucket;
                    plainKeys.resize(p);
                    vectorKeys.resize(v);
                    EXPECT_EQ(vectorKeys, plainKeys) << where << ", shift " << shift << ", bucket " << bucket;
                }
            }

            // The last kept: a key of the layer (ties at its cost are kept up to its position),
            // below every key, and above every key.
            std::vector<uint64_t> lasts = {0, ~uint64_t{0}};
            // A key holds the cost above the position, so comparing keys orders by cost first and
            // position second. Cost 5002 at position 3 gives 5002 * 512 + 3 = 2561027; the same
            // cost at position 4 gives 2561028 and falls just past that limit.
            for (size_t j = 0; j < count; j += 3) lasts.push_back(static_cast<uint64_t>(costs[j]) << kPositionBits | j);
            for (uint64_t last : lasts) {
                // Both forms compact the arrays in place, so each needs fresh copies for every
                // limit. What remains beyond the returned count is not part of the result and is
                // cut off before comparing.
                std::vector<int64_t> plainCosts = costs, vectorCosts = costs;
                std::vector<uint64_t> plainPaths = paths, vectorPaths = paths;
                const size_t p = KeepUpToPlain(plainCosts.data(), plainPaths.data(), count, kPositionBits, last);
                const size_t v = KeepUpToVector(vectorCosts.data(), vectorPaths.data(), count, kPositionBits, last);
                ASSERT_EQ(v, p) << where << ", last kept " << last;
                plainCosts.resize(p);
                vectorCosts.resize(v);
                plainPaths.resize(p);
                vectorPaths.resize(v);
                EXPECT_EQ(vectorCosts, plainCosts) << where << ", last kept " << last;
                EXPECT_EQ(vectorPaths, plainPaths) << where << ", last kept " << last;
            }
        }
    }
}

// The plain form against the decoder's own step (ImaCodec.h), one parent at a time: each
// successor's predictor, step index and cost are what decoding its code gives.
TEST(ImaSearchSteps, EverySuccessorIsWhatTheDecoderMakesOfItsCode) {
    const Layer layer = RandomLayer(7, 400, -32768, 32767, 1'000'000);
    const int target = 1234;
    // Without a bound no successor is dropped, so the successors of parent p fill the places from
    // p * `kSuccessors` on. The parent check in the loop relies on that.
    const Offered plain = Offer(OfferPlain, layer, target, std::numeric_limits<int64_t>::max());
    ASSERT_EQ(plain.costs.size(), kSuccessors * layer.costs.size());
    for (size_t j = 0; j < plain.paths.size(); ++j) {
        // The low four bits are the code and the rest is the parent's position: 53 is code 5 from
        // parent 3.
        const uint32_t from = FromOf(plain.paths[j]);
        const size_t parent = from >> 4;
        ASSERT_EQ(parent, j / kSuccessors);
        // The state is the low half of the packed path; the cast drops the upper half.
        const uint32_t parentState = static_cast<uint32_t>(layer.paths[parent]);
        ima::State decoder;
        decoder.predictor = PredictorOf(parentState);
        decoder.stepIndex = static_cast<int>(parentState & kIndexMask);
        // This call also moves `decoder` on to the new state, so the step index compared below is
        // the one after the code.
        const int predictor = ima::DecodeCode(decoder, from & 15u);
        const uint32_t state = static_cast<uint32_t>(plain.paths[j]);
        EXPECT_EQ(PredictorOf(state), predictor) << "successor " << j;
        EXPECT_EQ(static_cast<int>(state & kIndexMask), decoder.stepIndex) << "successor " << j;
        // Held in 64 bits so that the square has room for any target. Here the error reaches at
        // most 34002, but with a target at one rail it could be 65535, whose square overflows a
        // signed 32-bit integer.
        const int64_t error = target - predictor;
        EXPECT_EQ(plain.costs[j], layer.costs[parent] + error * error) << "successor " << j;
    }
}

} // namespace
