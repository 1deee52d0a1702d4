// How widely the encoder searches each block.
#include "ImaBlockWidth.h"

#include <algorithm>

namespace ima {
namespace {

size_t BeamWidth(const EncoderOptions& options) {
    return options.beamWidth < 1 ? 1 : static_cast<size_t>(options.beamWidth);
}

// Noise-like blocks never keep more than this (the widest beam imaenc takes), so the memory a
// search needs is bounded by the beam widths it accepts.
constexpr size_t kWidestNoiseWidth = 16384;

size_t NoiseWidth(size_t beam) {
    return std::max(beam, std::min(2 * beam, kWidestNoiseWidth));
}

} // namespace

double MeanSquare(const int16_t* samples, size_t count) {
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<uint64_t>(int64_t{samples[i]} * samples[i]);
    return count ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
}

BlockMeasure MeasureBlock(const int16_t* samples, size_t count) {
    BlockMeasure measure;
    measure.meanSquare = MeanSquare(samples, count);
    // Whole numbers throughout, so the measure (and the bytes) are the same on every machine.
    int64_t first = 0, second = 0;
    for (size_t i = 1; i < count; ++i) {
        const int64_t d = int64_t{samples[i]} - samples[i - 1];
        first += d * d;
    }
    for (size_t i = 2; i < count; ++i) {
        const int64_t d = int64_t{samples[i]} - 2 * int64_t{samples[i - 1]} + samples[i - 2];
        second += d * d;
    }
    measure.noiseLike = first > 0 && second >= first;
    return measure;
}

size_t BlockWidth(const EncoderOptions& options, const BlockMeasure& block, double clipMeanSquare) {
    const size_t beam = BeamWidth(options);
    if (options.evenWidth) return beam;
    const size_t width = block.noiseLike ? NoiseWidth(beam) : beam;
    if (block.meanSquare >= clipMeanSquare) return width;
    const size_t scaled = static_cast<size_t>(static_cast<double>(width) * (block.meanSquare / clipMeanSquare));
    return std::max({scaled, beam / 8, size_t{1}});
}

size_t MostBlockWidth(const EncoderOptions& options) {
    const size_t beam = BeamWidth(options);
    return options.evenWidth ? beam : NoiseWidth(beam);
}

} // namespace ima
