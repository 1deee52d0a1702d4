// The build tools behind the toy's resources: the indexed bitmap codec, the silhouette reader,
// the painter, and the generators of strips, texts, load-info and outline. They are native
// tools, so these tests run natively only.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "FileBytes.h"
#include "Generators.h"
#include "IndexedBitmap.h"
#include "Silhouette.h"
#include "TextSource.h"
#include "TreePainter.h"

namespace {

// Tests share one temporary directory, so a reused name overwrites the earlier file. The tests
// below keep to file names of their own.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "yw_tools_" + name; }

// Binary mode keeps LF, CR LF, NUL and high bytes as the test spelled them. The stream is a
// temporary that closes at the end of the statement, so the tool called next finds the whole text
// on disk.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// EXPECT is needed here because gtest's ASSERT macros return without a value, which a function
// returning Bytes cannot do.
Bytes ReadAll(const std::string& path) {
    Bytes b;
    std::string error;
    EXPECT_TRUE(ReadFileBytes(path, b, error)) << error;
    return b;
}

// 5 x 3, no symmetry; colours whose red, green and blue all differ, so a swap shows.
IndexedPicture OddPicture() {
    IndexedPicture p;
    p.width = 5;
    p.height = 3;
    // Gives 1, 8, 15 and so on up to 99, all different. The top row starts with 1, the middle one
    // with 36 and the bottom one with 71, so a row or column out of place changes the pixels.
    for (int i = 0; i < 15; ++i) p.pixels.push_back(uint8_t(7 * i + 1));
    return p;
}

Palette OddPalette() {
    Palette palette;
    // The casts wrap modulo 256: entry 1 is 1, 254, 3 and entry 100 is 100, 155, 44.
    for (int i = 0; i < 256; ++i) palette[i] = Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    return palette;
}

TEST(IndexedBitmap, RoundTripOfAnOddSizedPicture) {
    const Bytes file = EncodeIndexedBmp(OddPicture(), OddPalette());
    // 1078 is 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes. With
    // three rows of 8 the file is 1102 bytes.
    ASSERT_EQ(file.size(), 1078u + 8 * 3); // rows of 5 pixels padded to 8 bytes
    EXPECT_EQ(GetU32(&file[2]), file.size());
    EXPECT_EQ(GetU32(&file[10]), 1078u);
    EXPECT_EQ(GetI32(&file[22]), 3) << "positive height: rows stored bottom-up";
    EXPECT_EQ(file[1078], OddPicture().At(0, 2)) << "the first stored row is the bottom row";
    EXPECT_EQ((Bytes{file[54], file[55], file[56], file[57]}), (Bytes{0, 255, 0, 0}))
        << "entry 0 as blue, green, red, 0";
    // Entry 0 has 0 for both red and blue and cannot tell them apart. Entry 1, with red 1 and blue
    // 3, can.
    EXPECT_EQ((Bytes{file[58], file[59], file[60]}), (Bytes{3, 254, 1})) << "entry 1 as blue, green, red";
    IndexedPicture back;
    Palette palette;
    std::string error;
    ASSERT_TRUE(DecodeIndexedBmp(file, back, palette, error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, OddPicture().pixels);
    EXPECT_TRUE(palette == OddPalette());
}

TEST(IndexedBitmap, TopDownFilesReadTheSame) {
    Bytes file = EncodeIndexedBmp(OddPicture(), OddPalette());
    // Store the rows top row first and say so with a negative height.
    Bytes rows(file.begin() + 1078, file.end());
    // Stored row 0 takes bytes 16 to 23 of the copy, which hold the top row, and stored row 2
    // takes bytes 0 to 7. The source must be a copy, because the file's first row is overwritten
    // before the last pass needs it.
    for (int stored = 0; stored < 3; ++stored)
        std::copy(rows.begin() + 8 * (2 - stored), rows.begin() + 8 * (3 - stored), file.begin() + 1078 + 8 * stored);
    const int32_t negative = -3;
    // Offset 22 is the height field. It is not a multiple of 4, so the value goes in bytewise and
    // not through an int pointer.
    std::memcpy(&file[22], &negative, 4);
    IndexedPicture back;
    Palette palette;
    std::string error;
    ASSERT_TRUE(DecodeIndexedBmp(file, back, palette, error)) << error;
    // Callers get the rows top first whichever way the file stored them.
    EXPECT_EQ(back.pixels, OddPicture().pixels);
}

TEST(IndexedBitmap, FaultsSayWhereAndWhat) {
    struct Case {
        const char* name;
        // Where one byte is overwritten with value, counted from the start of the file.
        size_t offset;
        uint8_t value;
        size_t keep; // bytes of the file kept
        const char* expected;
    };
    const Bytes good = EncodeIndexedBmp(OddPicture(), OddPalette());
    // The two cut rows write 'B' over the 'B' already at offset 0, so the cut is their only
    // damage. One changed byte is enough for the others because the fields are little-endian and
    // hold small numbers: width 5 at offset 18 becomes 0 with its low byte. Dropping one byte of
    // 1102 gives the 1101 in the last message.
    const Case cases[] = {
        {"header cut", 0, 'B', 40, "too short for a bitmap header"},
        {"not BM", 0, 'X', good.size(), "offset 0: file type: expected \"BM\""},
        {"24 bits", 28, 24, good.size(), "offset 28: bits per pixel: expected 8, found 24"},
        {"compressed", 30, 1, good.size(), "offset 30: compression: expected 0 (uncompressed), found 1"},
        {"no width", 18, 0, good.size(), "offset 18: width: expected 1 to 65535, found 0"},
        {"rows cut", 0, 'B', good.size() - 1,
         "offset 1078: 3 rows of 8 bytes run past the end of the file (1101 bytes)"},
    };
    for (const Case& c : cases) {
        Bytes file(good.begin(), good.begin() + c.keep);
        // The cut comes first, so an offset beyond the kept bytes has to be skipped or the write
        // would leave the buffer.
        if (c.offset < file.size()) file[c.offset] = c.value;
        IndexedPicture picture;
        Palette palette;
        std::string error;
        EXPECT_FALSE(DecodeIndexedBmp(file, picture, palette, error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

// A row line is its number, counted from 0, and then spans M:FIRST-LAST with both ends included.
// Row 1 covers columns 0 to 1 and 3 to 5 and leaves column 2 open. The painter test reads this
// text too, so a change here also changes its expected picture.
const char* const kGoodSilhouette = "# a 6 x 3 test silhouette\n"
                                    "tiers-left 1\n"
                                    "tiers-right 1\n"
                                    "0 g:2-3\n"
                                    "1 g:0-1 g:3-5\n"
                                    "2 t:2-2 r:3-4\n";

TEST(Silhouette, ReadsRowsSpansAndTiers) {
    const std::string path = TempPath("good.txt");
    WriteText(path, kGoodSilhouette);
    Silhouette s;
    std::string error;
    ASSERT_TRUE(ReadSilhouette(path, 6, 3, s, error)) << error;
    ASSERT_EQ(s.rows.size(), 3u);
    // Stops the test before the lines below index a second span that is not there.
    ASSERT_EQ(s.rows[1].size(), 2u);
    EXPECT_EQ(s.rows[1][1].first, 3);
    EXPECT_EQ(s.rows[1][1].last, 5);
    EXPECT_EQ(s.rows[2][1].material, 'r');
    EXPECT_EQ(s.leftTierEnds, std::vector<int>{1});
}

TEST(Silhouette, FaultsNameTheLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The valid columns are 0 to 5 and the valid rows 0 to 2, since the reader is called with 6
    // and 3. So 1-6 is one column too wide, and 1-3 followed by 3-4 shares column 3. In "5 2" the
    // 5 is already past the last row and is the value reported. Too few rows belongs to no single
    // line, so its message has no line number.
    const Case cases[] = {
        {"row missing", "0 g:1-2\n2 g:1-2\n", ":2: expected row 1, found \"2\""},
        {"empty row", "0 g:1-2\n1\n2 g:1-2\n", ":2: expected at least one span, found none"},
        {"spans overlap", "0 g:1-3 t:3-4\n", ":1: expected spans left to right, apart, found \"t:3-4\""},
        {"unknown material", "0 x:1-2\n", ":1: expected a span M:FIRST-LAST"},
        {"beyond the width", "0 g:1-6\n", ":1: expected a span M:FIRST-LAST"},
        {"backwards span", "0 g:3-2\n", ":1: expected a span M:FIRST-LAST"},
        {"too few rows", "0 g:1-2\n", ": expected 3 rows, found 1"},
        {"tiers not ascending", "tiers-left 5 2\n", ":1: expected ascending rows from 0 to 2, found \"5\""},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("bad.txt");
        WriteText(path, c.text);
        Silhouette s;
        std::string error;
        EXPECT_FALSE(ReadSilhouette(path, 6, 3, s, error)) << c.name;
        // Joining path and message requires the line number to follow the file name directly.
        EXPECT_NE(error.find(path + c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Painter, PaintsExactlyTheSpansAndAlwaysTheSame) {
    const std::string path = TempPath("paint.txt");
    WriteText(path, kGoodSilhouette);
    Silhouette s;
    std::string error;
    ASSERT_TRUE(ReadSilhouette(path, 6, 3, s, error)) << error;
    // Two paintings of one silhouette must agree pixel for pixel, so the painter may not draw on
    // the clock or on state left from an earlier call.
    const IndexedPicture a = PaintMainPicture(s), b = PaintMainPicture(s);
    EXPECT_EQ(a.pixels, b.pixels);
    // Drawn from the spans of the silhouette: "##.###" is 0-1 and 3-5 of row 1.
    const char* opaque[] = {"..##..", "##.###", "..###."};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(a.At(x, y) != kTransparentIndex, opaque[y][x] == '#') << "x " << x << " y " << y;
        }
    }
    // Column 2 of row 2 is the single pixel of the span t:2-2. The int makes a failure print a
    // number and not a character.
    const int trunk = a.At(2, 2);
    EXPECT_TRUE((trunk >= 119 && trunk <= 136) || (trunk >= 153 && trunk <= 156))
        << "the trunk is brown, found index " << trunk;
}

TEST(Painter, TheMiniatureStaysInItsBoxAndColours) {
    IndexedPicture main;
    main.width = 321;
    main.height = 464;
    // 10 is the lowest index the check below accepts, and the 9 put in the corner lies just under
    // it.
    main.pixels.assign(size_t(321) * 464, 10);
    main.At(0, 0) = 9; // a near-black that the miniature must not carry
    const IndexedPicture away = PaintAwayPicture(main);
    ASSERT_EQ(away.width, 33);
    ASSERT_EQ(away.height, 47);
    for (int y = 0; y < 47; ++y) {
        for (int x = 0; x < 33; ++x) {
            const uint8_t v = away.At(x, y);
            // The box is columns 0 to 31 and rows 1 to 46, so the last column and the top row of
            // the 33 x 47 picture must stay transparent.
            const bool inBox = x <= 31 && y >= 1;
            EXPECT_EQ(v != kTransparentIndex, inBox) << "x " << x << " y " << y;
            if (inBox) {
                EXPECT_TRUE(v >= 10 && v <= 148) << "x " << x << " y " << y << " index " << int(v);
            }
        }
    }
}

TEST(Generators, StripBytesFieldByField) {
    const std::string bmp = TempPath("strip.bmp"), flh = TempPath("strip.flh"), flm = TempPath("strip.flm");
    std::string error;
    ASSERT_TRUE(WriteFileBytes(bmp, EncodeIndexedBmp(OddPicture(), OddPalette()), error)) << error;
    ASSERT_TRUE(WriteStrip(bmp, 65, 65, {{"AwayA", 7}}, flh, flm, error)) << error;
    Bytes expected;
    PutU32(expected, 101);
    PutU16(expected, 1);
    PutU16(expected, 5);
    PutU16(expected, 3);
    PutU16(expected, 0);
    // The corner 65, 65 and then the corner plus the picture's size: 65 + 5 = 70 and 65 + 3 = 68.
    for (uint32_t v : {65, 65, 70, 68}) PutU16(expected, v);
    PutU32(expected, 0);
    PutU16(expected, 256);
    PutU16(expected, 256);
    PutFixedText(expected, "AwayA", 16);
    PutU32(expected, 7);
    PutU32(expected, 0);
    EXPECT_EQ(ReadAll(flh), expected);
    Bytes pixels;
    // The pixel file keeps the bottom row first, and each row of 5 is filled up to 8 bytes with
    // index 253.
    for (int y = 2; y >= 0; --y) {
        for (int x = 0; x < 5; ++x) pixels.push_back(OddPicture().At(x, y));
        pixels.insert(pixels.end(), 3, 253);
    }
    EXPECT_EQ(ReadAll(flm), pixels);
    // The name has 16 letters and would fill the 16-byte field, while the limit is 15.
    EXPECT_FALSE(WriteStrip(bmp, 0, 0, {{"SixteenLettersXX", 1}}, flh, flm, error));
    EXPECT_NE(error.find("expected 1 to 15 characters"), std::string::npos) << error;
}

TEST(Generators, TextResources) {
    struct Case {
        const char* name;
        std::string source;
        std::string written; // empty: refused
        const char* error;
    };
    const Case cases[] = {
        {"LF lines", "a\tb\n\n", "a\tb\r\n\r\n", ""},
        {"CR LF lines kept", "a\r\nb\r\n", "a\r\nb\r\n", ""},
        {"a byte above 7 bits", "ok\nno\xE9\n", "", ":2: expected printable 7-bit ASCII or TAB, found byte 233"},
        {"a NUL", std::string("a\0b\n", 4), "", ":1: expected printable 7-bit ASCII or TAB, found byte 0"},
        {"no last line end", "a\nb", "", ":2: expected the last line to end with a line break"},
    };
    for (const Case& c : cases) {
        const std::string in = TempPath("text.in"), out = TempPath("text.out");
        WriteText(in, c.source);
        // Without this, output left by an earlier row could pass for the output of this one.
        std::remove(out.c_str());
        std::string error;
        const bool ok = WriteTextResource(in, out, error);
        if (c.written.empty()) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_NE(error.find(in + c.error), std::string::npos) << c.name << ": " << error;
        } else {
            ASSERT_TRUE(ok) << c.name << ": " << error;
            EXPECT_EQ(ReadAll(out), Bytes(c.written.begin(), c.written.end())) << c.name;
        }
    }
}

TEST(Generators, LoadInfoRecords) {
    const std::string in = TempPath("loadinfo.txt"), out = TempPath("loadinfo.bin");
    // The comment line must not be counted, so the file starts with 2. 65535 is the largest value
    // a 16-bit word holds.
    WriteText(in, "# objects\nSprite_A A 10091 3 4\nSprite_B Bee 7 65535 0\n");
    std::string error;
    ASSERT_TRUE(WriteLoadInfo(in, out, error)) << error;
    Bytes expected;
    PutU32(expected, 2);
    PutFixedText(expected, "Sprite_A", 32);
    PutFixedText(expected, "A", 32);
    PutU32(expected, 10091);
    PutU16(expected, 3);
    PutU16(expected, 4);
    PutFixedText(expected, "Sprite_B", 32);
    PutFixedText(expected, "Bee", 32);
    PutU32(expected, 7);
    PutU16(expected, 65535);
    PutU16(expected, 0);
    EXPECT_EQ(ReadAll(out), expected);

    // One more than a 16-bit word can hold; it must be refused and not wrap to 0.
    WriteText(in, "Sprite_A A 10091 3 65536\n");
    EXPECT_FALSE(WriteLoadInfo(in, out, error));
    EXPECT_NE(error.find(in + ":1: expected a value and two words"), std::string::npos) << error;
    // 32 characters would fill the name field completely, one more than allowed.
    WriteText(in, std::string(32, 'n') + " A 1 2 3\n");
    EXPECT_FALSE(WriteLoadInfo(in, out, error));
    EXPECT_NE(error.find(in + ":1: expected a name of at most 31 characters"), std::string::npos) << error;
}

TEST(Generators, OutlineRowsAndAnEmptyRowRefused) {
    IndexedPicture p;
    p.width = 4;
    p.height = 2;
    // In the top row columns 1 and 3 are opaque, which gives {1, 3}; the gap at column 2 does not
    // matter. The bottom row has column 0 alone and gives {0, 0}.
    p.pixels = {253, 5, 253, 6, 7, 253, 253, 253};
    const std::string bmp = TempPath("outline.bmp"), inc = TempPath("outline.inc");
    std::string error;
    ASSERT_TRUE(WriteFileBytes(bmp, EncodeIndexedBmp(p, OddPalette()), error)) << error;
    ASSERT_TRUE(WriteOutlineTable(bmp, inc, error)) << error;
    const Bytes text = ReadAll(inc);
    const std::string s(text.begin(), text.end());
    // The table runs from the top row down, although the bitmap stores the bottom row first.
    EXPECT_NE(s.find("\n{1, 3},\n{0, 0},\n"), std::string::npos) << s;

    // The 7 becomes 253, so row 1 has no first or last opaque column to write.
    p.pixels = {253, 5, 253, 6, 253, 253, 253, 253};
    ASSERT_TRUE(WriteFileBytes(bmp, EncodeIndexedBmp(p, OddPalette()), error)) << error;
    EXPECT_FALSE(WriteOutlineTable(bmp, inc, error));
    EXPECT_NE(error.find("row 1 (from the top) has no opaque pixel"), std::string::npos) << error;
}

} // namespace

#endif // native build
