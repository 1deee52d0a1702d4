// The store keys a toy writes without the C runtime's printing: the same text as snprintf
// makes of the same words and numbers, also at the ends of the number range and where the
// 64-byte buffer cuts it off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "KeyText.h"

namespace {

struct KeyRow {
    const char* name;
    const char* words;
    int32_t first;
    const char* between;
    int32_t second;
};

const std::string kLongWord(70, 'w');

const KeyRow kKeyRows[] = {
    {"zero", "Yulewood ", 0, " Ornament ", 0},
    {"small ids", "Yulewood ", 7, " Ornament ", 12},
    {"a negative id", "Yulewood ", -1, " Ornament ", 3},
    {"the 16-bit ends", "Yulewood ", -32768, " Ornament ", 32767},
    {"the 32-bit ends", "Yulewood ", INT32_MIN, " Ornament ", INT32_MAX},
    {"powers of ten", "Yulewood ", 1000000000, " Ornament ", -1000000000},
    {"a free ornament's key", "Bauble ", 12, "", 0},
    // 51 + 11 + 1 characters: the second number is the 63rd, the last that fits.
    {"the last character fits", "Yulewood Yulewood Yulewood Yulewood Yulewood Yulewo", INT32_MIN, "", 7},
    // 51 + 11 + 2: the second number loses its last digit.
    {"cut inside the second number", "Yulewood Yulewood Yulewood Yulewood Yulewood Yulewo", INT32_MIN, "", 10},
    // 51 + 11 + 1 + 1: the second number is cut off whole, its sign too.
    {"cut before the second number", "Yulewood Yulewood Yulewood Yulewood Yulewood Yulewo", INT32_MIN, " ", -5},
    {"cut inside the words", kLongWord.c_str(), 5, " Ornament ", 6},
};

std::string Printed(const KeyRow& row) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d%s%d", row.words, row.first, row.between, row.second);
    return text;
}

TEST(KeyTextTest, MakesWhatSnprintfMakes) {
    for (const KeyRow& row : kKeyRows) {
        KeyText key;
        key.Append(row.words).AppendDecimal(row.first).Append(row.between).AppendDecimal(row.second);
        EXPECT_EQ(std::string(key.text), Printed(row)) << row.name;
        EXPECT_EQ(key.length, Printed(row).size()) << row.name;
        EXPECT_LE(key.length, KeyText::kSize - 1) << row.name;
    }
}

TEST(KeyTextTest, AnEmptyKeyIsEmptyText) {
    KeyText key;
    EXPECT_STREQ(key.text, "");
    key.Append("");
    EXPECT_STREQ(key.text, "");
    EXPECT_EQ(key.length, 0u);
}

} // namespace
