// How widely the encoder searches a block: the ladder of searches each options give, and when
// a step up the ladder counts as paid.
#include <gtest/gtest.h>

#include <vector>

#include "ImaBlockWidth.h"

namespace {

// Every search the ladder offers, in order, as width and whether it keeps a path per index.
std::vector<ima::BlockRung> Ladder(const ima::EncoderOptions& options) {
    std::vector<ima::BlockRung> rungs{ima::FirstRung(options)};
    for (ima::BlockRung rung = rungs.back(); ima::NextRung(options, rung);) rungs.push_back(rung);
    return rungs;
}

TEST(ImaBlockWidth, LadderFromBeamToWidest) {
    struct Case {
        const char* name;
        int beam, widest;
        bool even;
        std::vector<size_t> widths;
    };
    const Case cases[] = {
        {"the defaults", 16, 512, false, {16, 16, 32, 64, 128, 256, 512}},
        {"a widest width between two doublings: the last step reaches it", 16, 100, false, {16, 16, 32, 64, 100}},
        {"widest below the beam: the beam alone", 64, 8, false, {64, 64}},
        {"widest equal to the beam", 32, 32, false, {32, 32}},
        {"a beam of 1", 1, 4, false, {1, 1, 2, 4}},
        {"a beam below 1 counts as 1", 0, 2, false, {1, 1, 2}},
        {"evenWidth: one search at the beam width", 16, 512, true, {16}},
        {"evenWidth, the toy's clips", 2048, 512, true, {2048}},
    };
    for (const Case& c : cases) {
        ima::EncoderOptions options;
        options.beamWidth = c.beam;
        options.widestWidth = c.widest;
        options.evenWidth = c.even;
        const std::vector<ima::BlockRung> rungs = Ladder(options);
        ASSERT_EQ(rungs.size(), c.widths.size()) << c.name;
        for (size_t k = 0; k < rungs.size(); ++k) {
            EXPECT_EQ(rungs[k].width, c.widths[k]) << c.name << ", search " << k;
            // The first search keeps its cheapest paths alone; every later one also the paths
            // kept for their step index.
            EXPECT_EQ(rungs[k].everyIndex, k > 0) << c.name << ", search " << k;
            EXPECT_LE(rungs[k].width, ima::MostBlockWidth(options)) << c.name << ", search " << k;
        }
    }
}

TEST(ImaBlockWidth, WhenAStepPays) {
    struct Case {
        const char* name;
        int64_t before, after;
        bool paid;
    };
    const Case cases[] = {
        {"a tenth less", 1000, 900, true},
        {"just over the share", 100000, 100000 - 2001, true},
        {"exactly the share: not enough", 100000, 100000 - 2000, false},
        {"a little less", 1000, 990, false},
        {"no change", 1000, 1000, false},
        {"worse", 1000, 1200, false},
        {"down to exact", 50, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ima::StepPaid(c.before, c.after), c.paid) << c.name;
}

// The least error that neither beats the block's best nor pays against the search before:
// at it, neither; one below it, one or the other (where it is above 0).
TEST(ImaBlockWidth, WhenASearchMayGiveUp) {
    struct Case {
        const char* name;
        int64_t best, last;
    };
    const Case cases[] = {
        {"the last search the best", 100000, 100000},
        {"the best just under the last", 99000, 100000},
        {"the best far under: paying still counts", 50000, 100000},
        {"the share not a whole number", 123456789, 123456791},
        {"a small error", 7, 9},
        {"exact already", 0, 0},
    };
    for (const Case& c : cases) {
        const int64_t giveUp = ima::GiveUpError(c.best, c.last);
        EXPECT_GE(giveUp, c.best) << c.name;
        EXPECT_FALSE(ima::StepPaid(c.last, giveUp)) << c.name;
        if (giveUp > 0) {
            EXPECT_TRUE(giveUp - 1 < c.best || ima::StepPaid(c.last, giveUp - 1)) << c.name;
        }
    }
    // Before any search to pay against, the search must finish: its error is the next one's
    // measure.
    EXPECT_EQ(ima::GiveUpError(5000, -1), ima::kGaveUp);
}

TEST(ImaBlockWidth, WhenABlockIsWorthWidening) {
    struct Case {
        const char* name;
        int64_t error;
        size_t samples;
        bool worth;
    };
    const Case cases[] = {
        {"exact", 0, 1017, false},
        {"one squared unit a sample", 1017, 1017, false},
        {"16 units rms", 256 * 1017, 1017, false},
        {"just over", 256 * 1017 + 1, 1017, true},
        {"a short last block", 256 * 9 + 1, 9, true},
        {"loud errors", 5000000, 1017, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ima::WorthWidening(c.error, c.samples), c.worth) << c.name;
}

} // namespace
