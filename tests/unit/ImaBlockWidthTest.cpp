// How widely the encoder searches a block: which blocks count as noise-like, and the width a
// block gets from the beam width, its kind and its loudness against its clip's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioFixtures.h"
#include "formats/ImaBlockLayout.h"
#include "ImaBlockWidth.h"

namespace {

// Sums one sine per frequency, each at the level `dbfs`, into `n` samples. Each sum is narrowed to
// 16 bits without clamping, so the level must leave room for the peaks to add up: four tones
// peaking at 8000 reach at most 32000, while four at 9000 could reach 36000 and wrap to a negative
// sample.
std::vector<int16_t> Tones(std::initializer_list<double> hz, double dbfs, size_t n) {
    std::vector<int16_t> out(n, 0);
    for (double f : hz) {
        const std::vector<int16_t> tone = audiotest::Sine(f, dbfs, n);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(out[i] + tone[i]);
    }
    return out;
}

TEST(ImaBlockWidth, NoiseLikeBlocks) {
    const size_t n = ima::kSamplesPerBlock;
    struct Case {
        const char* name;
        std::vector<int16_t> samples;
        bool noiseLike;
    };
    // A tone's second differences carry 2 - 2 cos(2 pi f / rate) of its first differences'
    // energy: as much at a sixth of the rate, 3675 Hz at 22050 Hz.
    const Case cases[] = {
        {"white noise", audiotest::Noise(-12, n), true},
        {"quiet white noise", audiotest::Noise(-70, n), true},
        {"tones from 300 Hz to 2.1 kHz", Tones({300, 733, 1234, 2100}, -15, n), false},
        {"a tone at 3.3 kHz", audiotest::Sine(3300, -6, n), false},
        {"a tone at 4 kHz", audiotest::Sine(4000, -6, n), true},
        {"a full-scale square wave: its edges", audiotest::Square(40, n), true},
        {"one value throughout", std::vector<int16_t>(n, 1234), false},
        {"a single sample", std::vector<int16_t>(1, 99), false},
    };
    // The two single tones sit either side of the point where both energies are equal: at 3300 Hz
    // the factor is about 0.82, at 4000 Hz about 1.16. A constant block has no energy in either
    // difference and a single sample has no differences at all, and neither may count as noise.
    for (const Case& c : cases) {
        const ima::BlockMeasure m = ima::MeasureBlock(c.samples.data(), c.samples.size());
        EXPECT_EQ(m.noiseLike, c.noiseLike) << c.name;
    }
}

TEST(ImaBlockWidth, WidthFromBeamKindAndLoudness) {
    struct Case {
        const char* name;
        int beam;
        bool even, noiseLike;
        double meanSquare, clipMeanSquare;
        size_t expected;
    };
    // The rows also fix the order of the steps. At beam 64, a quarter of the mean square gives 64
    // * 25 / 100 = 16, doubled to 32 for noise. At 1e-6 both kinds end at 64 / 8 = 8, so the lower
    // limit applies after the doubling; the other way round noise would get 16. An eighth of a
    // beam of 1 would be 0 in whole numbers, yet the width must stay 1.
    const Case cases[] = {
        {"as loud as the clip", 64, false, false, 100, 100, 64},
        {"louder than the clip", 64, false, false, 400, 100, 64},
        {"noise-like: twice as wide", 64, false, true, 100, 100, 128},
        {"a quarter of the clip's mean square", 64, false, false, 25, 100, 16},
        {"noise-like at a quarter of the clip's mean square", 64, false, true, 25, 100, 32},
        {"very quiet: an eighth of the beam width", 64, false, false, 1e-6, 100, 8},
        {"very quiet noise: an eighth of the beam width too", 64, false, true, 1e-6, 100, 8},
        {"a silent clip", 64, false, false, 0, 0, 64},
        {"even: the beam width, noise or not", 64, true, true, 1e-6, 100, 64},
        {"even, the toy's clips", 2048, true, false, 1, 100, 2048},
        {"a beam of 1 stays 1 when quiet", 1, false, false, 1e-6, 100, 1},
        {"a beam of 1 in noise", 1, false, true, 100, 100, 2},
        {"a beam of 3 in noise", 3, false, true, 100, 100, 6},
        {"noise-like at a wide beam: no wider than 16384", 10000, false, true, 100, 100, 16384},
        {"noise-like at the widest beam", 16384, false, true, 100, 100, 16384},
    };
    for (const Case& c : cases) {
        ima::EncoderOptions options;
        options.beamWidth = c.beam;
        options.evenWidth = c.even;
        ima::BlockMeasure m;
        m.meanSquare = c.meanSquare;
        m.noiseLike = c.noiseLike;
        const size_t width = ima::BlockWidth(options, m, c.clipMeanSquare);
        EXPECT_EQ(width, c.expected) << c.name;
        // The upper limit depends on the options alone, so it has to cover whatever a block's kind
        // and loudness make of the width.
        EXPECT_LE(width, ima::MostBlockWidth(options)) << c.name;
    }
}

} // namespace
