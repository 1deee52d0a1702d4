// Files saved by an earlier build, committed byte for byte as it wrote them: a data file and a
// scene file, each ending in its CRC-32. Today's readers take them whole, and the data file
// written again from what was read is the same bytes, checksum included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "SceneFile.h"
#include "ZipCrc32.h"

namespace {

const std::string kFixtures = std::string(YW_SOURCE_DIR) + "/tests/unit/fixtures/";

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

TEST(OlderSavedFiles, TheDataFileReadsAndWritesBackTheSameBytes) {
    const std::vector<uint8_t> saved = FileBytes(kFixtures + "before-zlib.data");
    ASSERT_EQ(saved.size(), 1287u) << "the fixture is missing or changed";
    CDataFile store;
    std::string error;
    ASSERT_TRUE(DecodeDataFile(store, saved, "before-zlib.data", error)) << error;

    const std::vector<std::string> keys = DataFileKeys(store);
    EXPECT_EQ(keys, (std::vector<std::string>{"Every byte value", "Yulewood 7", "Yulewood 7 Ornament 0",
                                              "Yulewood 7 Ornament 1", "Yulewood 7 Ornament 2"}));
    std::vector<uint8_t> data;
    int32_t kind = 0;
    ASSERT_TRUE(ReadDataFileEntry(store, "Every byte value", data, &kind));
    ASSERT_EQ(data.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(data[i], i) << "byte " << i;
    EXPECT_EQ(kind, 5);
    ASSERT_TRUE(ReadDataFileEntry(store, "Yulewood 7", data, &kind));
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_TRUE(ReadDataFileEntry(store, "Yulewood 7 Ornament 2", data));
    ASSERT_EQ(data.size(), 288u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[24])), std::string(263, 'p'));

    EXPECT_EQ(EncodeDataFile(store), saved);
    EXPECT_EQ(ZipCrc32(saved.data(), saved.size() - 4), Le32(saved, saved.size() - 4));
}

TEST(OlderSavedFiles, TheSceneFileReadsWithItsChecksum) {
    SavedScene scene;
    SceneFileError error;
    ASSERT_TRUE(ReadSceneFile(kFixtures + "before-zlib.scene", scene, error))
        << "line " << error.line << ": expected " << error.expected << ", found " << error.found;
    EXPECT_EQ(scene.shownArea, "Play");
    ASSERT_EQ(scene.sprites.size(), 2u);
    EXPECT_EQ(scene.sprites[0].label, "fir");
    EXPECT_EQ(scene.sprites[1].drawPoint, (XPoint{-3, 549}));
    EXPECT_EQ(scene.sprites[1].flags, 0xdeadbeefu);
    EXPECT_EQ(scene.sprites[1].modulePath, "toys/Star with a blank.toy");
}

// Long inputs, where a table-driven or sliced CRC differs from a bytewise one if it is wrong:
// the check value, and a megabyte against the bit-at-a-time definition.
TEST(ZipCrc32, MatchesTheBitwiseDefinition) {
    EXPECT_EQ(ZipCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ZipCrc32(nullptr, 0), 0u);
    std::vector<uint8_t> bytes(1 << 20);
    uint32_t state = 1;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    EXPECT_EQ(ZipCrc32(bytes.data(), bytes.size()), ~crc);
}

} // namespace
