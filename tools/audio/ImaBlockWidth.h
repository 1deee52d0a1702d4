// How widely the encoder searches each block (see ImaEncoder.h): a ladder of ever wider
// searches, climbed while a step up still pays.
//
// Without evenWidth a block is searched first at the beam width, keeping besides its cheapest
// paths the cheapest path of every step index; then again at twice the width, and so on up to
// the widest width, and the best of the searches is written. The climb stops at the first step
// that lowers the block's error by no more than kWorthwhileGain of it, and is not begun for a
// block already coded to within one unit of the 16-bit samples (rms), where nothing is left to
// buy. So a block that a narrow search codes about as well as it can costs two narrow
// searches, and one whose error still falls by more than 2% a step (a bright tone the step size
// cannot follow, a clipped chord) is searched as widely as the options allow. The rule reads
// only the errors the searches reach, never the kind of signal.
//
// What it buys, on the whole corpus (bench/ima_corpus.py and bench/ima_recordings.py: 21
// generated signals and clip masters and 27 recordings from Debian's sound packages, none of
// which the old rules were shaped on), against ffmpeg -trellis 12 in one make bench run: the
// old default (beam 64 at widths by loudness, noisiness and held starts) was behind on 9
// signals, all recordings, worst by 2.46 dB; this one is behind on one, a camera shutter, by
// 0.02 dB, and ahead on the 46 others. The median distance to the widest search (--beam 2048
// --merge 0.2 --even-width) went from 0.12 to 0.07 dB. The step-index paths alone make an
// alert's onset after near-silence 31.2 dB where the old default made 27.1 and the widest
// search without them 29.1. Its cost: 0.13 of the trellis's one-core time on the whole corpus,
// but more than a quarter of it on 14 signals, most of them quiet recordings that the trellis
// codes fast and 10 to 18 dB worse. Figures: make bench, build/bench/ima_compare.json.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImaEncoder.h"

namespace ima {

// One search of a block: how many cheapest paths it keeps, and whether it also keeps the
// cheapest path of each group of step indices.
struct BlockRung {
    size_t width = 1;
    bool everyIndex = false;
};

// The first search of every block: the beam width, its cheapest paths alone.
BlockRung FirstRung(const EncoderOptions& options);

// The search after `rung`, or false when there is none (evenWidth, or the widest reached):
// after the first, the same width with the paths for every step index; then twice as wide.
bool NextRung(const EncoderOptions& options, BlockRung& rung);

// A step up the ladder pays when it lowers the block's error by more than this share of it.
// 0.03 left a crashing recording (trash-empty) 0.21 dB behind the trellis, 0.05 0.35 dB; 0.015
// gained 0.007 dB on the one still behind for a quarter more time on the slowest.
constexpr double kWorthwhileGain = 0.02;

// A block that the first, plain search codes to within this many units of the 16-bit samples
// (rms) is written as that search left it.
constexpr int64_t kSettledRms = 16;

// Whether a block whose first search leaves `error` over `samples` samples is worth the
// searches that follow: not when the error is at most kSettledRms squared a sample.
bool WorthWidening(int64_t error, size_t samples);

// Whether the step from a search that left `before` to one that left `after` paid, so that the
// next is worth making.
bool StepPaid(int64_t before, int64_t after);

// The most paths any search of any block keeps with these options, besides the index groups'.
size_t MostBlockWidth(const EncoderOptions& options);

} // namespace ima
