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
    double snrFloorDb;  // SNR our encoding must reach through the classic decoder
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
            EXPECT_EQ(static_cast<int16_t>(header[0] | (header[1] << 8)), f.samples[at]) << f.name << " block " << block;
            EXPECT_LE(header[2], 88) << f.name << " block " << block;
            EXPECT_EQ(header[3], 0) << f.name << " block " << block;
        }
    }
}

TEST(ImaEncoder, SearchBeatsGreedyCoding) {
    ima::EncoderOptions greedy;
    greedy.beamWidth = 1;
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
        // Each block alone, told its clip's loudness, encodes exactly as within the clip:
        // nothing else carries over.
        const size_t n = f.samples.size();
        const double clipMeanSquare = ima::ClipMeanSquare(f.samples);
        for (size_t at = 0, out = 0; at < n; at += ima::kSamplesPerBlock) {
            const size_t count = std::min(ima::kSamplesPerBlock, n - at);
            std::vector<uint8_t> block(ima::BlockBytesFor(count));
            ima::EncodeBlock(f.samples.data() + at, count, ima::CodeSlotsFor(count), {}, block.data(), clipMeanSquare);
            EXPECT_TRUE(std::equal(block.begin(), block.end(), once.begin() + out)) << f.name << " at " << at;
            out += block.size();
        }
    }
}

// A loud block of noise and a second block of noise at some level below it, each encoded
// within the clip exactly as alone at the width the rule gives it (ImaBlockWidthTest holds the
// rule itself): the loud block at its full width whatever follows it, the second at the width
// its amplitude earns, and both at the beam width with evenWidth.
TEST(ImaEncoder, EachBlockIsSearchedAtItsOwnWidth) {
    struct Case {
        const char* name;
        double secondDb;        // the second block's level against the first
        int expectedWidth;      // its beam at the default beam width of 64
    };
    const Case cases[] = {
        {"as loud as the first: twice as wide", 0, 128},
        // mean squares 1 and 1/4: the clip's 5/8, the second's share 0.4 of 128
        {"half the amplitude", -6.0206, 51},
        // mean squares 1 and 1/10: the clip's 0.55, the second's share 0.182 of 128
        {"-10 dB", -10, 23},
        {"-60 dB: an eighth of the beam width", -60, 8},
    };
    const ima::EncoderOptions defaults;
    ASSERT_EQ(defaults.beamWidth, 64);
    const size_t n = ima::kSamplesPerBlock;
    const auto encodeAlone = [n](const std::vector<int16_t>& block, int width) {
        ima::EncoderOptions even;
        even.beamWidth = width;
        even.evenWidth = true;
        std::vector<uint8_t> out(ima::kBlockBytes);
        ima::EncodeBlock(block.data(), n, ima::CodeSlotsFor(n), even, out.data());
        return out;
    };
    const auto blockOf = [](const std::vector<uint8_t>& data, size_t block) {
        return std::vector<uint8_t>(data.begin() + block * ima::kBlockBytes, data.begin() + (block + 1) * ima::kBlockBytes);
    };
    const std::vector<int16_t> first = audiotest::Noise(-6, n);
    for (const Case& c : cases) {
        const std::vector<int16_t> second = audiotest::Noise(-6 + c.secondDb, n);
        std::vector<int16_t> clip = first;
        clip.insert(clip.end(), second.begin(), second.end());
        const std::vector<uint8_t> encoded = ima::EncodeClip(clip);
        ima::EncoderOptions even = defaults;
        even.evenWidth = true;
        const std::vector<uint8_t> evenEncoded = ima::EncodeClip(clip, even);
        ASSERT_EQ(encoded.size(), 2 * ima::kBlockBytes) << c.name;
        EXPECT_EQ(blockOf(encoded, 0), encodeAlone(first, 128)) << c.name << ": the loud block";
        EXPECT_EQ(blockOf(encoded, 1), encodeAlone(second, c.expectedWidth))
            << c.name << ": not searched at width " << c.expectedWidth;
        EXPECT_EQ(blockOf(evenEncoded, 0), encodeAlone(first, 64)) << c.name << ": evenWidth, the loud block";
        EXPECT_EQ(blockOf(evenEncoded, 1), encodeAlone(second, 64)) << c.name << ": evenWidth, the second block";
        // A quarter fewer or more gives other codes here, so the checks above tell a wrong width.
        for (int other : {c.expectedWidth * 3 / 4, c.expectedWidth * 5 / 4}) {
            EXPECT_NE(encodeAlone(second, c.expectedWidth), encodeAlone(second, other)) << c.name << ", width " << other;
        }
    }
}

// Blocks that start by holding a value, then burst into noise: the narrower search while the
// value holds costs next to nothing against the full width throughout, because the full width
// is back before the burst. (Noise-like, as loud as its clip: 128 paths for the beam of 64.)
TEST(ImaEncoder, AHeldStartCostsAlmostNothing) {
    struct Case {
        const char* name;
        size_t held;
        int value;
    };
    const Case cases[] = {
        {"600 samples of silence", 600, 0},
        {"900 samples at an offset", 900, -7000},
        {"200 samples of silence", 200, 0},
    };
    const size_t n = ima::kSamplesPerBlock;
    for (const Case& c : cases) {
        std::vector<int16_t> samples = audiotest::Noise(-6, n);
        std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(c.held), static_cast<int16_t>(c.value));
        ima::EncoderOptions full;
        full.beamWidth = 128;
        full.evenWidth = true;
        const double narrowed = SnrDb(samples, Decode(ima::EncodeClip(samples)));
        const double throughout = SnrDb(samples, Decode(ima::EncodeClip(samples, full)));
        EXPECT_GE(narrowed, throughout - 0.05) << c.name;
    }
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
        EXPECT_THROW(ima::EncodeBlock(samples.data(), c.count, c.slots, {}, out.data()), std::invalid_argument) << c.name;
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
