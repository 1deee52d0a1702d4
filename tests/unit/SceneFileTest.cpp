// The scene file: a saved list comes back field for field, damaged files are refused with the
// line and what was wrong, and a failed write leaves the old file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchPath.h"
#include "SceneFile.h"

namespace {

SavedScene TwoSprites() {
    SavedScene scene;
    scene.shownArea = "Play";
    SavedSprite tree;
    tree.instanceId = 1;
    tree.area = "Play";
    tree.drawPoint = {-40, 20};
    tree.loadIndex = 0;
    tree.flags = 0x00000200;
    tree.physical = false;
    tree.saveable = true;
    tree.grabable = true;
    tree.label = "fir";
    tree.modulePath = "dist/Yulewood.toy";
    SavedSprite shelved;
    shelved.instanceId = -32768;
    shelved.area = "Shelf";
    shelved.drawPoint = {2147483647, -2147483647 - 1};
    shelved.loadIndex = 3;
    shelved.flags = 0xFFFFFFFF;
    shelved.physical = true;
    shelved.saveable = true;
    shelved.shelved = true;
    shelved.modulePath = "C:\\Toys\\My Bauble.toy"; // blanks and backslashes in a path
    scene.sprites = {tree, shelved};
    return scene;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SceneFile, ComesBackFieldForField) {
    const SavedScene saved = TwoSprites();
    SavedScene read;
    SceneFileError error;
    ASSERT_TRUE(ParseSceneFile(FormatSceneFile(saved), read, error))
        << "line " << error.line << ": expected " << error.expected << ", found " << error.found;
    EXPECT_EQ(read.shownArea, "Play");
    ASSERT_EQ(read.sprites.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const SavedSprite& a = saved.sprites[i];
        const SavedSprite& b = read.sprites[i];
        EXPECT_EQ(a.instanceId, b.instanceId) << i;
        EXPECT_EQ(a.area, b.area) << i;
        EXPECT_EQ(a.drawPoint, b.drawPoint) << i;
        EXPECT_EQ(a.loadIndex, b.loadIndex) << i;
        EXPECT_EQ(a.flags, b.flags) << i;
        EXPECT_EQ(a.physical, b.physical) << i;
        EXPECT_EQ(a.saveable, b.saveable) << i;
        EXPECT_EQ(a.grabable, b.grabable) << i;
        EXPECT_EQ(a.shelved, b.shelved) << i;
        EXPECT_EQ(a.label, b.label) << i;
        EXPECT_EQ(a.modulePath, b.modulePath) << i;
    }
}

TEST(SceneFile, EmptySceneIsThreeLines) {
    SavedScene empty;
    const std::string text = FormatSceneFile(empty);
    EXPECT_EQ(text.rfind("yulewood-scene 1\nshown -\nend 0 ", 0), 0u) << text;
    SavedScene read;
    SceneFileError error;
    EXPECT_TRUE(ParseSceneFile(text, read, error)) << error.expected;
    EXPECT_TRUE(read.sprites.empty());
    EXPECT_EQ(read.shownArea, "");
}

// Replaces the first `from` in `text` by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Puts a correct checksum back on text whose lines before "end" were edited, so that the
// reader reaches the field check itself.
std::string Resealed(const std::string& text) {
    const std::size_t end = text.rfind("end ");
    std::string body = text.substr(0, end);
    std::size_t sprites = 0;
    for (std::size_t at = body.find("\nsprite "); at != std::string::npos; at = body.find("\nsprite ", at + 1)) ++sprites;
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", sprites, static_cast<unsigned>(Crc32(body)));
    return body + trailer;
}

TEST(SceneFile, RefusesDamagedFilesSayingWhereAndWhat) {
    const std::string good = FormatSceneFile(TwoSprites());
    const std::string firstSprite = "sprite 1 Play -40 20 0 0x00000200 no yes yes no fir dist/Yulewood.toy";
    ASSERT_NE(good.find(firstSprite), std::string::npos) << good;
    struct Row {
        const char* name;
        std::string text;
        int line;
        std::string expected;
        std::string found;
    } rows[] = {
        {"empty", "", 1, "\"yulewood-scene 1\"", "an empty file"},
        {"other format", "PNG\n", 1, "\"yulewood-scene 1\"", "\"PNG\""},
        {"newer version", Edited(good, "scene 1", "scene 2"), 1, "\"yulewood-scene 1\"", "\"yulewood-scene 2\""},
        {"cut before the end line", good.substr(0, good.rfind("end ")), 5, "\"end COUNT CRC\"", "the end of the file"},
        {"cut inside a sprite line", good.substr(0, good.find("fir dist")), 3, "a label", "the end of the line"},
        {"one byte altered", Edited(good, "-40 20", "-40 21"), 5, "checksum", ""},
        {"sprite line dropped, count kept", Edited(good, firstSprite + "\n", ""), 4, "2 sprite lines", "1"},
        {"text after the end", good + "sprite 9\n", 6, "the end of the file", "more text"},
        {"id out of 16 bits", Resealed(Edited(good, "sprite 1 ", "sprite 32768 ")), 3,
         "a instance id (-32768 to 32767)", "\"32768\""},
        {"flags not hex", Resealed(Edited(good, "0x00000200", "0x0000020G")), 3,
         "a flags word (0x and 8 hex digits)", "\"0x0000020G\""},
        {"flag not yes or no", Resealed(Edited(good, "no yes yes no fir", "no yes true no fir")), 3,
         "a grabable (yes/no)", "\"true\""},
        {"negative load index", Resealed(Edited(good, "20 0 0x", "20 -1 0x")), 3, "a load index (0 or more)", "\"-1\""},
        {"no module path", Resealed(Edited(good, " fir dist/Yulewood.toy", " fir")), 3, "a module path",
         "the end of the line"},
        {"sprite before shown", Resealed(Edited(good, "shown Play\n", "")), 2, "\"shown AREA\"", ""},
    };
    for (const Row& row : rows) {
        SavedScene read;
        SceneFileError error;
        EXPECT_FALSE(ParseSceneFile(row.text, read, error)) << row.name;
        EXPECT_EQ(error.line, row.line) << row.name;
        EXPECT_EQ(error.expected.rfind(row.expected, 0), 0u) << row.name << ": " << error.expected;
        EXPECT_EQ(error.found.rfind(row.found, 0), 0u) << row.name << ": " << error.found;
    }
}

TEST(SceneFile, WriteReplacesWholeAndAFailedWriteLeavesTheOldFile) {
    const std::string path = ScratchPath(".scene");
    std::remove(path.c_str());
    SavedScene first = TwoSprites();
    ASSERT_EQ(WriteSceneFile(path, first), "");
    const std::string before = ReadAll(path);
    EXPECT_EQ(before, FormatSceneFile(first));

    // The temporary file cannot be made when its name is taken by a folder.
    const std::string blocker = path + ".new";
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    SavedScene second;
    EXPECT_NE(WriteSceneFile(path, second), "");
    EXPECT_EQ(ReadAll(path), before);
    std::filesystem::remove(blocker);

    ASSERT_EQ(WriteSceneFile(path, second), "");
    SavedScene read;
    SceneFileError error;
    EXPECT_TRUE(ReadSceneFile(path, read, error)) << error.expected;
    EXPECT_TRUE(read.sprites.empty());
    std::remove(path.c_str());
}

TEST(SceneFile, MissingFileIsLineZero) {
    SavedScene read;
    SceneFileError error;
    EXPECT_FALSE(ReadSceneFile("/nonexistent/x.scene", read, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.expected, "a readable scene file");
    EXPECT_FALSE(error.found.empty());
}

TEST(SceneFile, Crc32MatchesTheZipCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

} // namespace
