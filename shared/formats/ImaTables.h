// The two tables of IMA ADPCM (the IMA Digital Audio Focus and Technical Working Group's
// recommended practice, 1992): the 89 quantiser step sizes and the step-index adjustment
// for each 4-bit code. Every IMA encoder and decoder shares them.
#pragma once

#include <cstdint>

namespace ima {

constexpr int kStepCount = 89;
constexpr int kMaxStepIndex = kStepCount - 1;

extern const int16_t kStepTable[kStepCount];
extern const int8_t kIndexAdjust[16];

} // namespace ima
