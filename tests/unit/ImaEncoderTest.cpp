// Our IMA ADPCM encoder against the classic decoder: sizes, headers, quality floors, the
// search beating a greedy encoder, quiet padding of the last block, and repeatable output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "formats/ImaBlockLayout.h"
#include "formats/ImaDecoder.h"
#include "ImaEncoder.h"

namespace {

using audiotest::SnrDb;

struct Fixture {
    const char* name;
    std::vector<int16_t> samples;
    double snrFloorDb; // SNR our encoding must reach through the classic decoder
};

std::vector<Fixture> Fixtures() {
    // A struck tone dying away into silence: loud and quiet in one block.
    std::vector<int16_t> struck = audiotest::Sine(1318.5, -2, 3000);
    for (size_t i = 0; i < struck.size(); ++i)
        struck[i] = static_cast<int16_t>(struck[i] * std::exp(-12.0 * i / 22050));
    return {
        {"440 Hz sine at -6 dBFS, two blocks and a bit", audiotest::Sine(440, -6, 2100), 39},
        {"sweep 100 Hz to 8 kHz, falling 30 dB", audiotest::Chirp(100, 8000, 4 * 1017 + 500), 27},
        {"full-scale square, saturating both ways", audiotest::Square(40, 2500), 6.5},
        {"white noise at -12 dBFS", audiotest::Noise(-12, 3000), 16},
        {"struck tone dying away", struck, 29},
        {"one block and one sample", audiotest::Sine(1000, -3, 1018), 32},
    };
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& data) {
    return ima::DecodeBlocks(data.data(), data.size(), ima::kBlockBytes);
}

TEST(ImaEncoder, FixturesRoundTripAboveTheirFloors) {
    for (const Fixture& f : Fixtures()) {
        const size_t n = f.samples.size();
        const std::vector<uint8_t> data = ima::EncodeClip(f.samples);
        ASSERT_EQ(data.size(), ima::DataBytesFor(n)) << f.name;
        const std::vector<int16_t> decoded = Decode(data);
        // Every code slot decodes: the clip plus the 0 to 7 unused slots of its last block.
        ASSERT_GE(decoded.size(), n) << f.name;
        EXPECT_LE(decoded.size(), n + 7) << f.name;
        EXPECT_GE(SnrDb(f.samples, decoded), f.snrFloorDb) << f.name;
        for (size_t at = 0, block = 0; at < n; at += ima::kSamplesPerBlock, ++block) {
            const uint8_t* header = data.data() + block * ima::kBlockBytes;
            EXPECT_EQ(static_cast<int16_t>(header[0] | (header[1] << 8)), f.samples[at])
                << f.name << " block " << block;
            EXPECT_LE(header[2], 88) << f.name << " block " << block;
            EXPECT_EQ(header[3], 0) << f.name << " block " << block;
        }
    }
}

TEST(ImaEncoder, SearchBeatsGreedyCoding) {
    ima::EncoderOptions greedy;
    greedy.beamWidth = 1;
    greedy.evenWidth = true;
    for (const Fixture& f : Fixtures()) {
        const double searched = SnrDb(f.samples, Decode(ima::EncodeClip(f.samples)));
        const double greedySnr = SnrDb(f.samples, Decode(ima::EncodeClip(f.samples, greedy)));
        EXPECT_GT(searched, greedySnr) << f.name;
    }
}

TEST(ImaEncoder, SameSamplesGiveSameBytesBlockByBlock) {
    for (const Fixture& f : Fixtures()) {
        const std::vector<uint8_t> once = ima::EncodeClip(f.samples);
        EXPECT_EQ(once, ima::EncodeClip(f.samples)) << f.name;
        // Each block alone encodes exactly as within the clip: nothing else carries over.
        const size_t n = f.samples.size();
        for (size_t at = 0, out = 0; at < n; at += ima::kSamplesPerBlock) {
            const size_t count = std::min(ima::kSamplesPerBlock, n - at);
            std::vector<uint8_t> block(ima::BlockBytesFor(count));
            ima::EncodeBlock(f.samples.data() + at, count, ima::CodeSlotsFor(count), {}, block.data());
            EXPECT_TRUE(std::equal(block.begin(), block.end(), once.begin() + out)) << f.name << " at " << at;
            out += block.size();
        }
    }
}

// The error of each block of `samples` encoded with `options`, through the classic decoder.
std::vector<double> BlockErrors(const std::vector<int16_t>& samples, const ima::EncoderOptions& options) {
    const std::vector<int16_t> decoded = Decode(ima::EncodeClip(samples, options));
    std::vector<double> errors;
    for (size_t at = 0; at < samples.size(); at += ima::kSamplesPerBlock) {
        double error = 0;
        for (size_t i = at; i < std::min(samples.size(), at + ima::kSamplesPerBlock); ++i)
            error += (double(samples[i]) - decoded[i]) * (double(samples[i]) - decoded[i]);
        errors.push_back(error);
    }
    return errors;
}

// The ladder writes the best of its searches: no block is coded worse than by its searches at
// the beam width alone (widest = beam), and the fixtures a narrow search leaves room in get
// better.
TEST(ImaEncoder, ClimbingNeverCodesABlockWorse) {
    ima::EncoderOptions firstOnly;
    firstOnly.widestWidth = firstOnly.beamWidth;
    bool someBetter = false;
    for (const Fixture& f : Fixtures()) {
        const std::vector<double> climbed = BlockErrors(f.samples, {});
        const std::vector<double> first = BlockErrors(f.samples, firstOnly);
        for (size_t b = 0; b < climbed.size(); ++b) {
            EXPECT_LE(climbed[b], first[b]) << f.name << ", block " << b;
            someBetter = someBetter || climbed[b] < first[b];
        }
    }
    EXPECT_TRUE(someBetter) << "no block got better by a wider search";
}

// A search of the ladder that gives up once it can neither be written nor pay leaves the
// bytes as if every search had run to its end. Besides the fixtures, blocks that each open
// with a loud burst and fade to a faint tail: their error is made at the start, so the wider
// searches that lose to a narrower one are given up within the block, having dropped the
// dear paths on the way.
TEST(ImaEncoder, GivingUpASearchKeepsTheBytes) {
    std::vector<Fixture> cases = Fixtures();
    std::vector<int16_t> bursts = audiotest::Noise(-3, 4 * ima::kSamplesPerBlock);
    const std::vector<int16_t> tone = audiotest::Sine(2900, -6, bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) {
        const double k = static_cast<double>(i % ima::kSamplesPerBlock);
        bursts[i] = static_cast<int16_t>(std::lround((bursts[i] + tone[i]) * 0.5 * std::exp(-k / 40)));
    }
    cases.push_back({"loud bursts fading to a faint tail", bursts, 0});
    ima::EncoderOptions toTheEnd;
    toTheEnd.giveUp = false;
    for (const Fixture& f : cases)
        EXPECT_EQ(ima::EncodeClip(f.samples), ima::EncodeClip(f.samples, toTheEnd)) << f.name;
}

// A loud onset after near-silence, rising over ten samples: a search that keeps only its
// cheapest paths lets those with large step sizes go while the signal is quiet, and meets the
// onset with steps far too small. Keeping the cheapest path of every step index codes it
// better at 16 paths than evenWidth does at 256. The onset falls in the middle of each block.
TEST(ImaEncoder, PathsForEveryStepSizeMeetAnOnset) {
    struct Case {
        const char* name;
        double quietDb; // the level before the onset
    };
    // Digital silence is the hardest of them: there every path's nearest code shrinks the
    // step, so unless a code that climbs is offered all the paths decay to the smallest steps
    // long before the onset (before that was mended: 33.0 dB here, 38.7 at even width 256).
    const Case cases[] = {{"digital silence before it", -HUGE_VAL},
                          {"a faint hiss at -70 dBFS before it", -70},
                          {"a hiss at -60 dBFS", -60}};
    const size_t n = 3 * ima::kSamplesPerBlock;
    for (const Case& c : cases) {
        std::vector<int16_t> samples =
            std::isinf(c.quietDb) ? std::vector<int16_t>(n, 0) : audiotest::Noise(c.quietDb, n);
        const std::vector<int16_t> tone = audiotest::Sine(300, -3, n);
        for (size_t i = 0; i < n; ++i) {
            const size_t k = i % ima::kSamplesPerBlock;
            if (k < 500) continue;
            const double rise = std::min(1.0, std::pow((k - 500) / 10.0, 2));
            samples[i] = static_cast<int16_t>(samples[i] + std::lround(rise * tone[i]));
        }
        ima::EncoderOptions narrow;
        narrow.widestWidth = narrow.beamWidth; // 16, and the paths for every step index
        ima::EncoderOptions wideEven;
        wideEven.beamWidth = 256;
        wideEven.evenWidth = true;
        const double kept = SnrDb(samples, Decode(ima::EncodeClip(samples, narrow)));
        const double even = SnrDb(samples, Decode(ima::EncodeClip(samples, wideEven)));
        EXPECT_GT(kept, even + 1.0) << c.name << ": " << kept << " dB against " << even << " dB";
    }
}

// A chord driven 12 dB past full scale: flat tops at the rails, then steep falls. At a rail a
// code that overshoots costs nothing (the decoder saturates), so the paths kept for their step
// index climb there for free and meet the fall with the step it needs; a search that keeps
// only its cheapest paths (or those kept up to the steps of the flat top) meets it with small
// steps. Before paths could climb at the rails: 19.6 dB at 16 paths, 24.5 at even width 256.
TEST(ImaEncoder, PathsClimbAtTheRailsToMeetTheFall) {
    const size_t n = 3 * ima::kSamplesPerBlock;
    const double kPi = 3.14159265358979323846;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / 22050;
        const double v = 4.0 * (0.5 * std::sin(2 * kPi * 196 * t) + 0.3 * std::sin(2 * kPi * 294 * t) +
                                0.2 * std::sin(2 * kPi * 523 * t));
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(v * 32768, -32768.0, 32767.0)));
    }
    ima::EncoderOptions narrow;
    narrow.widestWidth = narrow.beamWidth;
    ima::EncoderOptions wideEven;
    wideEven.beamWidth = 256;
    wideEven.evenWidth = true;
    const double kept = SnrDb(samples, Decode(ima::EncodeClip(samples, narrow)));
    const double even = SnrDb(samples, Decode(ima::EncodeClip(samples, wideEven)));
    EXPECT_GT(kept, even + 6.0) << kept << " dB against " << even << " dB";
}

TEST(ImaEncoder, UnusedSlotsOfTheLastBlockHoldTheLastSample) {
    // Clips ending loud and away from 0, each leaving 7 code slots unused: 9 codes in 16 slots.
    struct Ending {
        const char* name;
        int level;
    };
    const Ending endings[] = {{"ends high", 24000}, {"ends low", -30000}, {"ends near 0", 40}};
    for (const Ending& e : endings) {
        std::vector<int16_t> samples = audiotest::Sine(300, -20, 1017 + 10);
        for (size_t i = 1017; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(e.level);
        const std::vector<int16_t> decoded = Decode(ima::EncodeClip(samples));
        ASSERT_EQ(decoded.size(), samples.size() + 7) << e.name;
        for (size_t i = samples.size(); i < decoded.size(); ++i)
            EXPECT_LE(std::abs(decoded[i] - e.level), 600) << e.name << ": slot " << i - samples.size();
    }
}

TEST(ImaEncoder, BlocksOfOneValueDecodeExactly) {
    // Silence and held values, at the rails too; the lengths give a full block, a full block
    // and one sample, and a short last block with unused slots.
    for (int value : {0, -1234, 32767, -32768}) {
        for (size_t n : {size_t{1017}, size_t{1018}, size_t{2 * 1017 + 10}}) {
            const std::vector<int16_t> samples(n, static_cast<int16_t>(value));
            const std::vector<int16_t> decoded = Decode(ima::EncodeClip(samples));
            ASSERT_GE(decoded.size(), n) << value << " x " << n;
            for (size_t i = 0; i < decoded.size(); ++i)
                ASSERT_EQ(decoded[i], value) << value << " x " << n << ": sample " << i;
        }
    }
    // A block of one value after a loud one: each block starts afresh from its header.
    std::vector<int16_t> samples = audiotest::Sine(700, -1, 1017);
    samples.resize(2 * 1017, 500);
    const std::vector<int16_t> decoded = Decode(ima::EncodeClip(samples));
    for (size_t i = 1017; i < decoded.size(); ++i) ASSERT_EQ(decoded[i], 500) << "sample " << i;
}

TEST(ImaEncoder, RejectsBlocksThatDoNotFit) {
    struct Case {
        const char* name;
        size_t count, slots;
    };
    const Case cases[] = {
        {"no samples", 0, 0},
        {"more than 1017 samples", 1018, 1016},
        {"odd slot count", 10, 11},
        {"fewer slots than codes", 10, 8},
        {"more than 1016 slots", 5, 1018},
    };
    std::vector<int16_t> samples(1100, 0);
    std::vector<uint8_t> out(600);
    for (const Case& c : cases)
        EXPECT_THROW(ima::EncodeBlock(samples.data(), c.count, c.slots, {}, out.data()), std::invalid_argument)
            << c.name;
}

TEST(ImaBlockLayout, SizesOfTheToysClips) {
    struct Case {
        const char* name;
        size_t samples, dataBytes, lastBlockBytes, unusedSlots;
    };
    const Case cases[] = {
        {"XMAS3: 66 blocks and 46 samples", 67168, 33820, 28, 3},
        {"XMAS5: last block full to its end", 63943, 32192, 448, 0},
        {"XMAS6", 60577, 30500, 292, 3},
        {"XMAS7", 57885, 29144, 472, 4},
        {"XMAS8", 64307, 32380, 124, 5},
        {"a whole number of blocks", 2 * 1017, 1024, 512, 0},
        {"one sample past a block", 1018, 516, 4, 0},
        {"two samples past a block", 1019, 520, 8, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ima::DataBytesFor(c.samples), c.dataBytes) << c.name;
        const size_t rest = c.samples % 1017 ? c.samples % 1017 : 1017;
        EXPECT_EQ(ima::BlockBytesFor(rest), c.lastBlockBytes) << c.name;
        EXPECT_EQ(ima::CodeSlotsFor(rest) - (rest - 1), c.unusedSlots) << c.name;
    }
}

} // namespace
