// How widely the encoder searches each block (see ImaEncoder.h): a ladder of ever wider
// searches, climbed while a step up still pays.
//
// Without evenWidth a block is searched first at the beam width keeping its cheapest paths
// alone, the cheapest search there is. A block that search codes to within kSettledRms units
// of the 16-bit samples (rms) is written as it left it. Any other is searched again at the
// same width keeping also the cheapest path of every step index that the next samples can use
// (ImaEncoder.cpp), then at twice the width, and so on up to the widest, and the best of the
// searches is written. The climb stops at the first doubling that lowers the block's error by
// no more than kWorthwhileGain of it. So a quiet block costs one narrow search, a block a
// narrow search codes about as well as it can costs three, and one whose error still falls by
// more than 2% a doubling (a bright tone the step size cannot follow, a loud noise burst) is
// searched as widely as the options allow. The rule reads only the errors the searches reach,
// never the kind of signal.
//
// What it buys, on the whole corpus (bench/ima_corpus.py and bench/ima_recordings.py: 21
// generated signals and clip masters and 27 recordings from Debian's sound packages), against
// ffmpeg -trellis 12 in make bench's comparison, one core, before and after in two runs of it
// minutes apart: ahead on all 47 non-silent signals (before, 46; a camera shutter 0.018 dB
// behind, now 0.002 dB ahead, the thinnest margin); 0.084 of the trellis's one-core time on the
// whole corpus (before 0.136), and more than a quarter of it on one signal, a 0.22-second
// alert (0.36; before, 12 signals, worst 0.58), whose one loud block still gains 6 to 13% a
// doubling up to 128 paths, and where the trellis's time is mostly ffmpeg starting up; a
// median distance to the widest search (--beam 2048 --merge 0.2 --even-width) of 0.062 dB
// (before 0.071), worst 0.61 dB (before 1.54). The plain first search is what settles the
// quiet recordings that the trellis codes fast and 10 to 18 dB worse: at 16 units a cello's
// recording went from 0.51 to 0.16 of the trellis's time for 0.49 dB (still 10.9 dB ahead; by
// the searches' path counts 12 units would have left it at 0.24). Most of the gain in quality
// is the step-index paths climbing where the nearest code would shrink the step: a clipped
// chord went from 24.1 to 39.0 dB, 13.3 dB above the widest search. Figures: make bench,
// build/bench/ima_compare.json. (The times in this paragraph are from before the searches gave
// up early, below.)
//
// A search after the first two gives up as soon as it can no longer matter: once every path
// it keeps costs at least GiveUpError, as much as the block's best search so far and too much
// for the step up to pay, it can neither be written nor lead to the next, and the ladder goes
// on exactly as if it had finished. On the way it drops the paths that already cost that much
// (a path's cost never falls), so the widest search of a block whose error is all made early
// dwindles and stops within it: the alert's loud block is coded in its first 200 samples, and
// its 256-path search, which loses to the 128-path one, gave up at sample 705 of 1016,
// merging 374 successors a sample instead of 1120. Measured side by side in one run (the
// encoder before and after alternating on each signal of the corpus, one core, medians of 3):
// the same bytes on all 48 signals, and with the merge without branches (ImaEncoder.cpp) the
// alert went from 0.349 to 0.211 of the trellis's one-core time, the whole corpus from 0.075
// to 0.062; giving up alone took the alert from 0.354 to 0.254 (15 alternations on it).
// Giving up also where a search could still be written but not pay, so that a gain of less
// than 2% at the top of the ladder would be left, was counted from the searches' errors on
// the corpus: it would have left the camera shutter 0.020 dB behind the trellis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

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

// What a search that gives up returns (ImaEncoder.cpp), more than any block's error; also "no
// limit" for GiveUpError.
constexpr int64_t kGaveUp = std::numeric_limits<int64_t>::max();

// The least error at which the search after one that left `last` can neither be written, its
// block's best so far being `best`, nor pay (StepPaid): the search may give up once every path
// it keeps costs that much, for the ladder goes on as it would have. kGaveUp when `last` is
// negative (no search to pay against yet): that search's error is what the next is measured
// against, so it must finish.
int64_t GiveUpError(int64_t best, int64_t last);

// The most paths any search of any block keeps with these options, besides the index groups'.
size_t MostBlockWidth(const EncoderOptions& options);

} // namespace ima
