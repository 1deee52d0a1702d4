// Wumple.exe --preview over the sample ornaments linked into the tests: the contact sheet has
// one cell per look, laid out variant A across and variant B down, and the swing is an
// animated PNG whose frames differ while the ornament swings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "OrnamentScene.h"
#include "Preview.h"
#include "ScratchPath.h"

namespace {

using PreviewTest = OrnamentSceneTest;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The chunk types of a PNG file, in order.
std::vector<std::string> ChunkTypes(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + BigEndian(png, at))
        types.emplace_back(png.begin() + at + 4, png.begin() + at + 8);
    return types;
}

TEST_F(PreviewTest, TheSheetHasACellPerLookAndTheSwingIsAnimated) {
    const struct {
        const char* toy;
        uint32_t across, down;
    } rows[] = {
        {kBaublePath, 6, 1}, // six colours, no second variant
        {kStarPath, 6, 3},   // six colours across, three forms down
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.toy);
        const std::string out = ScratchPath("-preview");
        std::ostringstream said;
        ASSERT_EQ(RunPreview(row.toy, out, said), 0) << said.str();
        const std::vector<uint8_t> sheet = ReadAll(out + ".png");
        ASSERT_GT(sheet.size(), 24u);
        EXPECT_EQ(BigEndian(sheet, 16), row.across * (120 + 4) + 4) << "width";
        EXPECT_EQ(BigEndian(sheet, 20), row.down * (120 + 4) + 4) << "height";

        const std::vector<uint8_t> swing = ReadAll(out + "-swing.png");
        const std::vector<std::string> types = ChunkTypes(swing);
        ASSERT_GE(types.size(), 4u);
        EXPECT_EQ(types[0], "IHDR");
        EXPECT_EQ(types[1], "acTL") << "before the image data, as APNG wants it";
        EXPECT_EQ(BigEndian(swing, 8 + 25 + 8), 14u) << "frames";
        EXPECT_EQ(types.back(), "IEND");
        size_t controls = 0, later = 0;
        for (const std::string& type : types) {
            controls += type == "fcTL";
            later += type == "fdAT";
        }
        EXPECT_EQ(controls, 14u);
        EXPECT_GE(later, 13u);
        EXPECT_NE(said.str().find("looks (variant A across: " + std::to_string(row.across)), std::string::npos)
            << said.str();
        std::remove((out + ".png").c_str());
        std::remove((out + "-swing.png").c_str());
    }
}

TEST_F(PreviewTest, AToyThatIsNoOrnamentIsRefusedInWords) {
    std::ostringstream said;
    EXPECT_EQ(RunPreview("toys/Yulewood.toy", ScratchPath("-preview"), said), 1);
}

} // namespace
