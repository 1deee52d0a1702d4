// The scene file: a saved list comes back field for field, damaged files are refused with the
// line and what was wrong, and a failed write leaves the old file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileReplace.h"
#include "ScratchPath.h"
#include "SceneFile.h"

namespace {

// The first sprite has everyday values with adjectives and a label. The second has values at the
// edge of their ranges and leaves label and adjectives empty, so empty fields are covered as well.
// Later tests rely on this order and on the exact text the first sprite gives.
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
    // Pairs of index and value, in rising order of index as the reader demands; they are written
    // as 2=63,9=-7.
    tree.adjectives = {{2, 63}, {9, -7}};
    tree.label = "fir";
    tree.modulePath = "dist/Yulewood.toy";
    SavedSprite shelved;
    // The lowest id the reader takes; the range ends at 32767.
    shelved.instanceId = -32768;
    shelved.area = "Shelf";
    // The largest and the smallest int. The smallest is spelled as a subtraction because
    // 2147483648 does not fit an int before the minus applies.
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

// Reads in binary so that line ends compare exactly. A file that cannot be opened gives "", the
// same as an empty one.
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
    // Must stop the test on a mismatch, as the loop indexes both sprites.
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
        EXPECT_EQ(a.adjectives, b.adjectives) << i;
        EXPECT_EQ(a.label, b.label) << i;
        EXPECT_EQ(a.modulePath, b.modulePath) << i;
    }
}

TEST(SceneFile, EmptySceneIsFourLines) {
    SavedScene empty;
    const std::string text = FormatSceneFile(empty);
    // Finding the text at position 0 means the file starts with it; the checksum after "end 0 " is
    // left open. The "-" stands for no shown area, which is why an area cannot be saved under that
    // name.
    EXPECT_EQ(text.rfind("yulewood-scene 2\nshown -\ndata 0\nend 0 ", 0), 0u) << text;
    SavedScene read;
    SceneFileError error;
    EXPECT_TRUE(ParseSceneFile(text, read, error)) << error.expected;
    EXPECT_TRUE(read.sprites.empty());
    EXPECT_EQ(read.shownArea, "");
}

// Replaces the first `from` in `text` by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Reports a pattern that no longer occurs, so that a case does not go on with an undamaged
    // file unnoticed.
    EXPECT_NE(at, std::string::npos) << from;
    // replace() throws when given npos as its position.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Puts a correct checksum back on text whose lines before "end" were edited, so that the
// reader reaches the field check itself.
std::string Resealed(const std::string& text) {
    // Expects text with an "end " line. The search runs from the back so that the same letters
    // earlier in the file do no harm.
    const std::size_t end = text.rfind("end ");
    std::string body = text.substr(0, end);
    std::size_t sprites = 0;
    // The line break in the pattern ties the count to line starts, so "sprite " inside a path is
    // not counted.
    for (std::size_t at = body.find("\nsprite "); at != std::string::npos; at = body.find("\nsprite ", at + 1))
        ++sprites;
    char trailer[64];
    // The checksum covers everything before "end" and nothing of the end line itself. The count is
    // renewed too, or a case that adds a sprite line would carry a wrong count.
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", sprites, static_cast<unsigned>(Crc32(body)));
    return body + trailer;
}

TEST(SceneFile, RefusesDamagedFilesSayingWhereAndWhat) {
    const std::string good = FormatSceneFile(TwoSprites());
    const std::string firstSprite = "sprite 1 Play -40 20 0 0x00000200 no yes yes no 2=63,9=-7 fir dist/Yulewood.toy";
    // The edits below search for pieces of this line. If the format changes, the test stops here
    // and shows the text.
    ASSERT_NE(good.find(firstSprite), std::string::npos) << good;
    // Rows without Resealed keep the old end line, so they test the count, the checksum or a
    // missing end. In the row with a dropped sprite both count and checksum are wrong, and the
    // count is the one reported. Resealed rows have a correct end line and reach the field's own
    // check.
    struct Row {
        const char* name;
        std::string text;
        // Counted from 1. For a file cut short it is the line that should have come next: 6 when
        // the end line is gone.
        int line;
        // The start of the reader's text; the rest of its wording may differ.
        std::string expected;
        // Also just a start, so "" accepts anything, as for the checksum.
        std::string found;
    } rows[] = {
        {"empty", "", 1, "\"yulewood-scene 2\" or \"yulewood-scene 1\"", "an empty file"},
        {"other format", "PNG\n", 1, "\"yulewood-scene 2\"", "\"PNG\""},
        {"newer version", Edited(good, "scene 2", "scene 3"), 1, "\"yulewood-scene 2\"", "\"yulewood-scene 3\""},
        {"cut before the end line", good.substr(0, good.rfind("end ")), 6, "\"end COUNT CRC\"", "the end of the file"},
        {"cut inside a sprite line", good.substr(0, good.find("fir dist")), 3, "a label", "the end of the line"},
        {"one byte altered", Edited(good, "-40 20", "-40 21"), 6, "checksum", ""},
        {"sprite line dropped, count kept", Edited(good, firstSprite + "\n", ""), 5, "2 sprite lines", "1"},
        {"text after the end", good + "sprite 9\n", 7, "the end of the file", "more text"},
        {"id out of 16 bits", Resealed(Edited(good, "sprite 1 ", "sprite 32768 ")), 3,
         "a instance id (-32768 to 32767)", "\"32768\""},
        {"flags not hex", Resealed(Edited(good, "0x00000200", "0x0000020G")), 3, "a flags word (0x and 8 hex digits)",
         "\"0x0000020G\""},
        {"flag not yes or no", Resealed(Edited(good, "no yes yes no 2=63", "no yes true no 2=63")), 3,
         "a grabable (yes/no)", "\"true\""},
        {"negative load index", Resealed(Edited(good, "20 0 0x", "20 -1 0x")), 3, "a load index (0 or more)", "\"-1\""},
        {"no module path", Resealed(Edited(good, " fir dist/Yulewood.toy", " fir")), 3, "a module path",
         "the end of the line"},
        {"sprite before shown", Resealed(Edited(good, "shown Play\n", "")), 2, "\"shown AREA\"", ""},
        {"no data block", Resealed(Edited(good, "data 0\n", "")), 5, "\"data SIZE\" before \"end\"", "\"end "},
        {"sprite after the data", Resealed(Edited(good, "data 0\n", "data 0\n" + firstSprite + "\n")), 6,
         "\"end COUNT CRC\"", "\"sprite 1 "},
        {"data size not a number", Resealed(Edited(good, "data 0", "data x")), 5, "\"data SIZE\"", "\"data x\""},
        {"data shorter than its size", Resealed(Edited(good, "data 0", "data 2\n00")), 6,
         "2 bytes of instance data in lower-case hex", "\"00\""},
        {"data in upper case", Resealed(Edited(good, "data 0", "data 1\nAB")), 6, "1 bytes of instance data", "\"AB\""},
        {"data cut off", Edited(good, "data 0\n", "data 1\n").substr(0, good.find("data 0") + 7), 6,
         "1 bytes of instance data", "the end of the file"},
        {"a data block in the first layout", Resealed(Edited(good, "scene 2", "scene 1")), 5,
         "\"sprite ...\" or \"end COUNT CRC\"", "\"data 0\""},
        {"a control byte in a module path", Resealed(Edited(good, "dist/Yulewood", "dist/Yule\twood")), 3,
         "a line without control bytes",
         "\"sprite 1 Play -40 20 0 0x00000200 no yes yes no 2=63,9=-7 fir dist/Yule\\x09wood"},
        {"adjectives out of order", Resealed(Edited(good, "2=63,9=-7", "9=-7,2=63")), 3, "a adjective values",
         "\"9=-7,2=63\""},
        {"adjective index past 31", Resealed(Edited(good, "2=63,9=-7", "2=63,32=1")), 3, "a adjective values",
         "\"2=63,32=1\""},
        {"adjective without a value", Resealed(Edited(good, "2=63,9=-7", "2=63,9")), 3, "a adjective values",
         "\"2=63,9\""},
    };
    for (const Row& row : rows) {
        SavedScene read;
        SceneFileError error;
        EXPECT_FALSE(ParseSceneFile(row.text, read, error)) << row.name;
        EXPECT_EQ(error.line, row.line) << row.name;
        // rfind with position 0 tries the start of the string alone, which makes this a prefix
        // test.
        EXPECT_EQ(error.expected.rfind(row.expected, 0), 0u) << row.name << ": " << error.expected;
        EXPECT_EQ(error.found.rfind(row.found, 0), 0u) << row.name << ": " << error.found;
    }
}

TEST(SceneFile, WriteReplacesWholeAndAFailedWriteLeavesTheOldFile) {
    const std::string path = ScratchPath(".scene");
    // A file left from an earlier run must not influence the first write.
    std::remove(path.c_str());
    SavedScene first = TwoSprites();
    // The writer returns the problem as text, and "" means success.
    ASSERT_EQ(WriteSceneFile(path, first), "");
    const std::string before = ReadAll(path);
    EXPECT_EQ(before, FormatSceneFile(first));

    // The temporary file cannot be made when its name is taken by a folder.
    const std::string blocker = TemporaryPathFor(path);
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    // An empty scene, easily told from the first one: had the failed write got through, the
    // comparison with the old text would show it.
    SavedScene second;
    EXPECT_NE(WriteSceneFile(path, second), "");
    EXPECT_EQ(ReadAll(path), before);
    // Clears the way, so the next write shows that an earlier failure does not hinder a later one.
    std::filesystem::remove(blocker);

    ASSERT_EQ(WriteSceneFile(path, second), "");
    SavedScene read;
    SceneFileError error;
    EXPECT_TRUE(ReadSceneFile(path, read, error)) << error.expected;
    EXPECT_TRUE(read.sprites.empty());
    std::remove(path.c_str());
}

TEST(SceneFile, InstanceDataComesBackByteForByteAtEverySize) {
    // Sizes around the 32 bytes of a data line, and every byte value.
    for (std::size_t size : {0u, 1u, 31u, 32u, 33u, 64u, 300u}) {
        SavedScene saved = TwoSprites();
        saved.hasInstanceData = true;
        // Gives 255, 6, 13 and so on. Since 7 is odd, 256 steps in a row pass through all byte
        // values, which size 300 covers.
        for (std::size_t i = 0; i < size; ++i) saved.instanceData.push_back(static_cast<uint8_t>(i * 7 + 255));
        SavedScene read;
        SceneFileError error;
        ASSERT_TRUE(ParseSceneFile(FormatSceneFile(saved), read, error))
            << size << ": line " << error.line << ": expected " << error.expected << ", found " << error.found;
        // Holds for size 0 too: an empty data block still counts as present, unlike a file with no
        // block at all.
        EXPECT_TRUE(read.hasInstanceData) << size;
        EXPECT_EQ(read.instanceData, saved.instanceData) << size;
        EXPECT_EQ(read.sprites.size(), 2u) << size;
    }
}

// A file as the first layout wrote it, before the instance data moved in: it has no data block,
// and its data is in a file of its own.
TEST(SceneFile, AFileOfTheFirstLayoutIsStillRead) {
    // This layout also has no adjectives field: the label "fir" follows the four yes/no words
    // directly. Read by the rules of layout 2, "fir" would be taken for adjectives.
    const std::string body = "yulewood-scene 1\nshown Play\n"
                             "sprite 3 Play 240 116 0 0x00000000 yes yes yes no fir toys/Yulewood.toy\n";
    char trailer[32];
    // Sealed by hand with the count 1, so the text does not depend on the present writer.
    std::snprintf(trailer, sizeof trailer, "end 1 %08x\n", static_cast<unsigned>(Crc32(body)));
    SavedScene read;
    SceneFileError error;
    ASSERT_TRUE(ParseSceneFile(body + trailer, read, error)) << error.expected << ", found " << error.found;
    // Tells the caller that the scene file itself held no instance data.
    EXPECT_FALSE(read.hasInstanceData);
    ASSERT_EQ(read.sprites.size(), 1u);
    EXPECT_EQ(read.sprites[0].label, "fir");
    EXPECT_EQ(read.sprites[0].modulePath, "toys/Yulewood.toy");
}

// Whatever the writer takes comes back the same; what could not come back is refused, with the
// name, before any file is touched.
TEST(SceneFile, NamesReadBackOrAreRefusedAtWriteTime) {
    // Long enough to show up a fixed 255 or 256 character buffer in the reader or writer.
    const std::string longName(300, 'a');
    struct Row {
        const char* name;
        // A plain function pointer, which a lambda can become only without captures. That is why
        // the long name is passed in as a parameter.
        void (*edit)(SavedScene&, const std::string&);
        const char* problem; // "" when it must read back
    } rows[] = {
        {"a 300-character area name",
         [](SavedScene& s, const std::string& n) {
             // The sprite's area and the shown area are separate fields on separate lines, so both
             // get the long name.
             s.sprites[0].area = n;
             s.shownArea = n;
         },
         ""},
        {"a 300-character label", [](SavedScene& s, const std::string& n) { s.sprites[0].label = n; }, ""},
        {"a 263-character path with blanks",
         [](SavedScene& s, const std::string& n) { s.sprites[0].modulePath = "My Toys/" + n.substr(0, 255); }, ""},
        {"a path with bytes above 127",
         [](SavedScene& s, const std::string&) { s.sprites[0].modulePath = "Spi\xE8le.toy"; }, ""},
        {"a path ending in blanks", [](SavedScene& s, const std::string&) { s.sprites[0].modulePath = "odd.toy  "; },
         ""},
        {"a NUL in an area name",
         [](SavedScene& s, const std::string&) { s.sprites[0].area = std::string("Pl\0ay", 5); },
         "the area name of sprite #1 \"Pl\\x00ay\" cannot be saved"},
        {"a blank in an area name", [](SavedScene& s, const std::string&) { s.sprites[1].area = "Back Room"; },
         "the area name of sprite #-32768 \"Back Room\" cannot be saved"},
        {"an empty area name", [](SavedScene& s, const std::string&) { s.sprites[1].area = ""; },
         "the area name of sprite #-32768 \"\" cannot be saved"},
        {"an area named -", [](SavedScene& s, const std::string&) { s.shownArea = "-"; },
         "the shown area's name \"-\" cannot be saved"},
        {"a line feed in a label", [](SavedScene& s, const std::string&) { s.sprites[0].label = "a\nb"; },
         "the label of sprite #1 \"a\\x0Ab\" cannot be saved"},
        {"a NUL in a module path",
         [](SavedScene& s, const std::string&) { s.sprites[0].modulePath = std::string("a.toy\0b", 7); },
         "the module path of sprite #1 \"a.toy\\x00b\" cannot be saved"},
        {"a path beginning with a blank", [](SavedScene& s, const std::string&) { s.sprites[0].modulePath = " a.toy"; },
         "the module path of sprite #1 \" a.toy\" cannot be saved"},
        {"an empty module path", [](SavedScene& s, const std::string&) { s.sprites[0].modulePath = ""; },
         "the module path of sprite #1 \"\" cannot be saved"},
    };
    const std::string path = ScratchPath(".scene");
    for (const Row& row : rows) {
        SavedScene scene = TwoSprites();
        row.edit(scene, longName);
        // The check that a refused scene leaves no file is worth something only if none was there
        // before.
        std::remove(path.c_str());
        const std::string problem = WriteSceneFile(path, scene);
        // Text in problem means the row must be refused. The message has to name the field, the
        // sprite and the value, with control bytes written as \x and two digits.
        if (*row.problem) {
            EXPECT_NE(problem.find(row.problem), std::string::npos) << row.name << ": " << problem;
            EXPECT_FALSE(std::filesystem::exists(path)) << row.name;
            continue;
        }
        // Stops the whole test and not just this row, since reading back would have nothing to go
        // by.
        ASSERT_EQ(problem, "") << row.name;
        SavedScene read;
        SceneFileError error;
        ASSERT_TRUE(ReadSceneFile(path, read, error))
            << row.name << ": line " << error.line << ": expected " << error.expected << ", found " << error.found;
        // Compared with the edited scene and not with TwoSprites(), so the unusual name itself
        // must survive, including blanks at the end of a path.
        EXPECT_EQ(read.shownArea, scene.shownArea) << row.name;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(read.sprites[i].area, scene.sprites[i].area) << row.name;
            EXPECT_EQ(read.sprites[i].label, scene.sprites[i].label) << row.name;
            EXPECT_EQ(read.sprites[i].modulePath, scene.sprites[i].modulePath) << row.name;
        }
    }
    std::remove(path.c_str());
}

TEST(SceneFile, MissingFileIsLineZero) {
    SavedScene read;
    SceneFileError error;
    EXPECT_FALSE(ReadSceneFile("/nonexistent/x.scene", read, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.expected, "a readable scene file");
    // The reason is checked for being there, not for its wording.
    EXPECT_FALSE(error.found.empty());
}

TEST(SceneFile, Crc32MatchesTheZipCheckValue) {
    // The usual check value of the CRC-32 used by zip. The scene files here are sealed with the
    // same Crc32() the reader is tested against, so this fixed number is what ties it to the
    // standard.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // With no input the starting value and the final inversion cancel out.
    EXPECT_EQ(Crc32(""), 0u);
}

} // namespace
