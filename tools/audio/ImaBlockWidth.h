// How widely the encoder searches each block (see ImaEncoder.h): the beam width it is given,
// twice that where the block is noise-like, narrower where it is quiet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImaEncoder.h"

namespace ima {

// What a block's width depends on, measured from its samples.
struct BlockMeasure {
    double meanSquare = 0;  // how loud it is
    // Its second differences carry at least the energy of its first: the signal's steps are
    // as unpredictable as noise's (noise, edges, or tones above a sixth of the sample rate).
    bool noiseLike = false;
};

BlockMeasure MeasureBlock(const int16_t* samples, size_t count);

// The mean square of the samples.
double MeanSquare(const int16_t* samples, size_t count);

// The paths a block keeps. With evenWidth, the beam width. Otherwise a noise-like block keeps
// twice as many (at most 16384): the step size cannot follow such a signal, so the choice of
// codes decides more and a wider search finds more. A block quieter than its clip on average (clipMeanSquare)
// keeps fewer, in proportion to its mean square against the clip's, down to an eighth of the
// beam width: a quiet block's errors are small beside the loud ones', so the clip's error (and
// its SNR) hardly moves, while the time goes where the error is.
size_t BlockWidth(const EncoderOptions& options, const BlockMeasure& block, double clipMeanSquare);

// The most any block of any clip keeps with these options.
size_t MostBlockWidth(const EncoderOptions& options);

} // namespace ima
