// One step of the classic IMA ADPCM decoder, the arithmetic every encoder here is judged by.
//
// A 4-bit code is a sign bit (8) and a magnitude (0..7). The difference it adds is formed by
// shift and add, exactly as the classic decoders do (not by multiplication, which rounds
// differently):   diff = step/8 + (bit 4: step) + (bit 2: step/2) + (bit 1: step/4).
// The predictor saturates at -32768 and 32767; the step index is clamped to 0..88.
#pragma once

#include <cstdint>

#include "ImaTables.h"

namespace ima {

// Decoder state between two samples: the last output and the current step index.
struct State {
    int predictor = 0; // -32768..32767
    int stepIndex = 0; // 0..88
};

// The difference a code's magnitude (0..7) adds at the given step size.
inline int Difference(int step, unsigned magnitude) {
    int diff = step >> 3;
    if (magnitude & 4) diff += step;
    if (magnitude & 2) diff += step >> 1;
    if (magnitude & 1) diff += step >> 2;
    return diff;
}

inline int ClampSample(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }

inline int ClampStepIndex(int i) { return i < 0 ? 0 : (i > kMaxStepIndex ? kMaxStepIndex : i); }

// Applies one code to the state and returns the decoded sample.
inline int DecodeCode(State& s, unsigned code) {
    const int diff = Difference(kStepTable[s.stepIndex], code & 7u);
    s.predictor = ClampSample((code & 8u) ? s.predictor - diff : s.predictor + diff);
    s.stepIndex = ClampStepIndex(s.stepIndex + kIndexAdjust[code & 15u]);
    return s.predictor;
}

} // namespace ima
