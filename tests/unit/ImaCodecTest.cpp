// The classic IMA ADPCM arithmetic: shift-and-add differences, the saturating predictor, the
// clamped step index, and the block decoder's byte layout.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ImaCodec.h"
#include "formats/ImaDecoder.h"

namespace {

struct CodeCase {
    const char* name;
    int predictor, stepIndex;
    unsigned code;
    int expectPredictor, expectStepIndex;
};

// Step sizes used below: index 0 = 7, 10 = 19, 40 = 337, 60 = 2272, 88 = 32767.
const CodeCase kCodeCases[] = {
    // 7/8 + 7 + 7/2 + 7/4 by shifts is 0 + 7 + 3 + 1 = 11; a multiply, 15 * 7 / 8, gives 13
    {"shift and add, not multiply", 0, 0, 7, 11, 8},
    {"sign bit subtracts", 0, 0, 15, -11, 8},
    {"code 0 adds an eighth of the step", 100, 10, 0, 102, 9},
    {"step index stays at 0", 0, 0, 3, 4, 0},
    {"step index stays at 88, predictor saturates", 0, 88, 7, 32767, 88},
    {"predictor saturates at 32767", 32000, 60, 4, 32767, 62},
    {"predictor saturates at -32768", -32000, 60, 12, -32768, 62},
    {"reaches 32767 exactly without clamping", 32756, 0, 7, 32767, 8},
    {"magnitude 6 adds step + step/2 + step/8, index +6", -500, 40, 14, -1047, 46},
    {"largest step from the bottom does not overflow", -32768, 88, 5, 12285, 88},
};

TEST(ImaCodec, EachCodeMovesPredictorAndStepIndex) {
    for (const CodeCase& c : kCodeCases) {
        ima::State s;
        s.predictor = c.predictor;
        s.stepIndex = c.stepIndex;
        const int out = ima::DecodeCode(s, c.code);
        EXPECT_EQ(out, c.expectPredictor) << c.name;
        EXPECT_EQ(s.predictor, c.expectPredictor) << c.name;
        EXPECT_EQ(s.stepIndex, c.expectStepIndex) << c.name;
    }
}

TEST(ImaCodec, EveryStateAndCodeStaysInRange) {
    // Exhaustive over step indices and codes at the extremes and the middle of the range.
    for (int predictor : {-32768, -32767, -1, 0, 1, 32766, 32767}) {
        for (int index = 0; index <= ima::kMaxStepIndex; ++index) {
            for (unsigned code = 0; code < 16; ++code) {
                ima::State s;
                s.predictor = predictor;
                s.stepIndex = index;
                ima::DecodeCode(s, code);
                ASSERT_GE(s.predictor, -32768) << predictor << " " << index << " " << code;
                ASSERT_LE(s.predictor, 32767) << predictor << " " << index << " " << code;
                ASSERT_GE(s.stepIndex, 0) << predictor << " " << index << " " << code;
                ASSERT_LE(s.stepIndex, ima::kMaxStepIndex) << predictor << " " << index << " " << code;
                // A positive code never lowers the predictor, a negative one never raises it.
                if (code & 8)
                    ASSERT_LE(s.predictor, predictor) << index << " " << code;
                else
                    ASSERT_GE(s.predictor, predictor) << index << " " << code;
            }
        }
    }
}

TEST(ImaDecoder, BlockHeaderThenCodesLowNibbleFirst) {
    // Header: sample -2, step index 0, pad 0. Byte 0x97: low nibble 7 (+11 -> 9, index 8,
    // step 16), then high nibble 9 (-(2 + 4) -> 3, index 7).
    const std::vector<uint8_t> block = {0xFE, 0xFF, 0x00, 0x00, 0x97};
    std::vector<int16_t> out;
    ima::DecodeBlock(block.data(), block.size(), out);
    EXPECT_EQ(out, (std::vector<int16_t>{-2, 9, 3}));
}

TEST(ImaDecoder, ShortLastBlockDecodesToTheEndOfTheData) {
    std::vector<uint8_t> data(512 + 8, 0);
    data[512 + 2] = 88; // second block starts at the largest step
    const std::vector<int16_t> out = ima::DecodeBlocks(data.data(), data.size(), 512);
    ASSERT_EQ(out.size(), 1017u + 9u);
    EXPECT_EQ(out[1017], 0);
    EXPECT_EQ(out[1018], 32767 / 8) << "code 0 at step 32767 adds 4095";
}

struct BadBlock {
    const char* name;
    std::vector<uint8_t> data;
    const char* message; // part of the error expected
};

TEST(ImaDecoder, RejectsBadBlockHeaders) {
    const BadBlock cases[] = {
        {"step index 89", {0, 0, 89, 0, 0x11}, "expected a step index 0..88, found 89"},
        {"pad byte not 0", {0, 0, 3, 7, 0x11}, "expected a 0 byte after the step index, found 7"},
        {"header cut short", {0, 0, 3}, "expected at least the 4-byte header"},
    };
    for (const BadBlock& c : cases) {
        try {
            ima::DecodeBlocks(c.data.data(), c.data.size(), 512);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("data offset 0"), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
