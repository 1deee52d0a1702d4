// An ornament's PNG pictures as they come from paint programs and from anywhere else: the
// structure is read and bounded before decoding, and a file that is not a right PNG gets a
// message that says what it is. Every file is built here, chunk by chunk, its picture data in
// stored (uncompressed) deflate blocks, so each row can claim exactly what it needs to.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "PngLayout.h"
#include "PngPicture.h"

namespace {

// Builds PNG files in memory and checks what DecodePngPicture and PngLayout::FilteredSize make of
// them. Pixel rows from RgbaRows or a hand-written table go through Zlib into an IDAT chunk, and
// Png strings the chunks together behind the signature, with PutU32Be and Crc32 supplying the
// big-endian numbers and checksums. Chunks land in the file in call order and nothing is
// validated, so a row can leave out, repeat or misplace a chunk as it likes. The first test
// compares complete error messages, the second compares size and one pixel per picture, and the
// third needs no file at all.
void PutU32Be(Bytes& out, uint32_t v) {
    // The shift has to be signed: the loop ends when it reaches -8, and an unsigned one would wrap
    // round and never end.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Checksums the bytes from index `from` to the end, which lets Chunk pass the whole file so far
// and cover only the chunk being added. This is PNG's CRC-32, worked bit by bit without a table.
uint32_t Crc32(const Bytes& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // `0u - (crc & 1)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A zlib stream of stored blocks holding `data` as it is.
Bytes Zlib(const Bytes& data) {
    // A zlib header read as one big-endian number must be a multiple of 31: 0x7801 is 31 * 991.
    // The bad-header row below starts with 0x78, 0x02, which is one more and so fails.
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    // The body runs once even for empty data, because a deflate stream needs at least one block
    // marked final.
    do {
        // A stored block keeps its length in 16 bits, so longer data is split over several blocks.
        const size_t n = std::min<size_t>(data.size() - at, 65535);
        out.push_back(at + n == data.size() ? 1 : 0); // BFINAL, BTYPE 00
        // The length goes low byte first, followed by its complement, unlike the big-endian
        // numbers of PNG itself. For 63 bytes the four bytes are 3F 00 C0 FF.
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + at, data.begin() + at + n);
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    // Adler-32 over the unpacked data. The comma keeps the order: b must add the a that already
    // includes this byte.
    for (uint8_t byte : data) a = (a + byte) % 65521, b = (b + a) % 65521;
    // The trailer is big-endian. With it, the 63 bytes of a 5 x 3 picture become 2 + 5 + 63 + 4 =
    // 74 bytes, the IDAT length that the messages below quote.
    PutU32Be(out, b << 16 | a);
    return out;
}

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct Png {
    Bytes bytes;

    Png() : bytes(std::begin(kSignature), std::end(kSignature)) {}
    // Appends length, type, data and checksum, and returns the object so that calls can be
    // chained. `type` must have at least four characters; exactly four are copied, and they need
    // not be letters, which one row relies on. The length is always the true one, so a false claim
    // has to be written by hand, as ClaimingIdat does.
    Png& Chunk(const char* type, const Bytes& data) {
        PutU32Be(bytes, static_cast<uint32_t>(data.size()));
        const size_t typeAt = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        // The checksum covers type and data but not the length, hence the start at typeAt. It is
        // computed before PutU32Be appends anything, so it never includes itself.
        PutU32Be(bytes, Crc32(bytes, typeAt));
        return *this;
    }
    // The defaults describe an 8-bit RGBA picture that is not interlaced. Values are written
    // unchecked, so that rows can ask for colour type 5 or a width of 0. The chunk takes 12 + 13 =
    // 25 bytes, which puts whatever follows the first header at byte 33.
    Png& Header(uint32_t width, uint32_t height, uint8_t depth = 8, uint8_t colour = 6, uint8_t interlace = 0) {
        Bytes data;
        PutU32Be(data, width);
        PutU32Be(data, height);
        // The two fixed zeros are the compression and filter methods, the only values PNG defines
        // for them.
        data.insert(data.end(), {depth, colour, 0, 0, interlace});
        return Chunk("IHDR", data);
    }
    Png& Data(const Bytes& filteredRows) { return Chunk("IDAT", Zlib(filteredRows)); }
    Png& End() { return Chunk("IEND", {}); }
};

// The filtered rows of a `width` x `height` RGBA picture: filter 0, then the pixels, each
// pixel (x, y) red x * 40, green y * 60, blue 200, alpha 255 but 0 at (0, 0).
Bytes RgbaRows(uint32_t width, uint32_t height) {
    Bytes rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < width; ++x)
            rows.insert(rows.end(), {uint8_t(x * 40), uint8_t(y * 60), 200, uint8_t(x == 0 && y == 0 ? 0 : 255)});
    }
    return rows;
}

// 131 bytes in all: signature 8, IHDR 25, IDAT 12 + 74, IEND 12. The offsets expected in the
// truncation rows follow from this layout.
Bytes Good() { return Png().Header(5, 3).Data(RgbaRows(5, 3)).End().bytes; }

// Takes its own copy, so the caller's bytes stay whole. A size beyond the end would pad with zeros
// rather than cut.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// A string literal passed here becomes a std::string that ends at the first zero byte, so the JPEG
// row's file is just FF D8 FF E0.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes of the good file with its IDAT length field set to `length` and nothing after
// the first 1000 bytes of its data.
Bytes ClaimingIdat(uint32_t length) {
    Png png;
    png.Header(5, 3);
    // Written by hand because Chunk would store the real size. The file ends at 33 + 8 + 1000 =
    // 1041 bytes, with no checksum, and that is the end the 1.5 GB row expects to be told.
    PutU32Be(png.bytes, length);
    png.bytes.insert(png.bytes.end(), {'I', 'D', 'A', 'T'});
    png.bytes.resize(png.bytes.size() + 1000, 0);
    return png.bytes;
}

// Many files break off right after the faulty chunk, so the expected message also pins which fault
// is reported first: 100000 x 100000 is refused for its size although it has no picture data
// either. Offsets in the messages count from the start of the file.
TEST(PngPictureTest, FilesThatAreNotRightPngsAreNamedForWhatTheyAre) {
    Bytes rows = RgbaRows(5, 3);
    Bytes more = rows;
    // 163 bytes where the 5 x 3 picture needs 63; the stream itself is valid, so only the amount
    // is wrong.
    more.resize(rows.size() + 100, 0);
    const struct {
        const char* name;
        Bytes file;
        std::string says; // after "hung.png: "
    } rows_[] = {
        {"an empty file", {}, "expected a PNG picture, found an empty file"},
        {"a JPEG named .png", Text("\xFF\xD8\xFF\xE0\x00\x10JFIF"),
         "expected a PNG picture, found a JPEG picture, not a PNG: save it as PNG in the paint program"},
        {"a GIF named .png", Text("GIF89a\x05\x00"),
         "expected a PNG picture, found a GIF picture, not a PNG: save it as PNG in the paint program"},
        {"text", Text("not a picture\n"),
         "expected a PNG picture, found a file that does not begin as one (its first bytes are 6E 6F 74 20 61 20 "
         "70 69, a PNG's are 89 50 4E 47 0D 0A 1A 0A)"},
        {"cut inside the signature", Cut(Good(), 5),
         "truncated PNG: the file ends at byte 5, inside the PNG signature"},
        {"the signature alone", Cut(Good(), 8),
         "truncated PNG: the file ends at byte 8, inside the head of the chunk at byte 8: the file was cut short; "
         "export it again"},
        {"100000 x 100000, refused by its header", Png().Header(100000, 100000).End().bytes,
         "expected a picture of at most 256 x 256 pixels, found 100000 x 100000"},
        {"one pixel too wide", Png().Header(257, 1).Data(RgbaRows(257, 1)).End().bytes,
         "expected a picture of at most 256 x 256 pixels, found 257 x 1"},
        {"no pixels", Png().Header(0, 5).End().bytes,
         "damaged PNG: its header says 0 x 5 pixels, a picture of nothing"},
        {"no header first", Png().Chunk("gAMA", {0, 0, 0, 1}).Header(5, 3).bytes,
         "damaged PNG: its first chunk is gAMA, not the header IHDR"},
        {"a short header", Png().Chunk("IHDR", Bytes(12, 1)).bytes,
         "damaged PNG: its header IHDR holds 12 bytes, not 13"},
        {"colour type 5", Png().Header(5, 3, 8, 5).bytes,
         "damaged PNG: its header gives colour type 5, which PNG does not have (0, 2, 3, 4 or 6)"},
        {"16-bit palette", Png().Header(5, 3, 16, 3).bytes,
         "damaged PNG: its header gives 16 bits a sample for a palette picture, which PNG does not allow"},
        {"interlace method 2", Png().Header(5, 3, 8, 6, 2).bytes,
         "damaged PNG: its header gives interlace method 2, where PNG has only 0 (none) and 1 (Adam7)"},
        {"an IDAT that claims 1.5 GB", ClaimingIdat(1500000000),
         "truncated PNG: its IDAT chunk at byte 33 claims 1500000000 bytes, but the file ends at byte 1041: the file "
         "was cut short; export it again"},
        {"a chunk longer than PNG allows", ClaimingIdat(0x80000000u),
         "damaged PNG: its IDAT chunk at byte 33 claims 2147483648 bytes, more than a PNG chunk may hold"},
        {"cut inside the picture data", Cut(Good(), 60),
         "truncated PNG: its IDAT chunk at byte 33 claims 74 bytes, but the file ends at byte 60: the file was cut "
         "short; export it again"},
        {"no end chunk", Png().Header(5, 3).Data(rows).bytes,
         "truncated PNG: the file ends at byte 119 without the end chunk IEND: the file was cut short; export it "
         "again"},
        {"a chunk type that is no type", Png().Header(5, 3).Chunk("ID\x01T", {}).bytes,
         "damaged PNG: the chunk at byte 33 has no chunk type (its type bytes are 49 44 01 54)"},
        {"a second header", Png().Header(5, 3).Header(5, 3).bytes, "damaged PNG: a second header IHDR at byte 33"},
        {"no picture data", Png().Header(5, 3).End().bytes, "damaged PNG: it holds no picture data (no IDAT chunk)"},
        {"only empty picture data", Png().Header(5, 3).Chunk("IDAT", {}).End().bytes,
         "damaged PNG: it holds no picture data (its IDAT chunks are empty)"},
        {"a palette picture without its palette", Png().Header(5, 3, 8, 3).Data(Bytes(3 * 6, 0)).End().bytes,
         "damaged PNG: a palette picture whose palette (PLTE) does not come before its picture data"},
        {"a palette of 4 bytes", Png().Header(5, 3, 8, 3).Chunk("PLTE", {1, 2, 3, 4}).bytes,
         "damaged PNG: its palette PLTE at byte 33 holds 4 bytes, where a palette holds 1 to 256 colours of 3 bytes"},
        {"a critical chunk of no PNG", Png().Header(5, 3).Chunk("ABCD", {}).bytes,
         "expected a plain PNG picture, found one with a ABCD chunk at byte 33, which a reader must understand and "
         "this one does not: export it again as a plain PNG"},
        {"data that unpacks to more than the picture", Png().Header(5, 3).Data(more).End().bytes,
         "damaged PNG: its picture data unpacks to more than the 63 bytes of its 5 x 3 picture"},
        {"data that unpacks to less", Png().Header(5, 3).Data(Cut(rows, 40)).End().bytes,
         "truncated PNG: its picture data unpacks to 40 of the 63 bytes of its 5 x 3 picture: the last rows are "
         "missing; export it again"},
        {"data that is no zlib stream", Png().Header(5, 3).Chunk("IDAT", {0x78, 0x02, 1, 2}).End().bytes,
         "damaged PNG: its compressed picture data cannot be unpacked (bad zlib header)"},
    };
    for (size_t i = 0; i < sizeof rows_ / sizeof rows_[0]; ++i) {
        RgbaPicture picture;
        std::string error;
        EXPECT_FALSE(DecodePngPicture("hung.png", rows_[i].file, picture, error)) << "#" << i << " " << rows_[i].name;
        // The entire text is compared, so rewording a message in the decoder means changing its
        // row here.
        EXPECT_EQ(error, "hung.png: " + rows_[i].says) << "#" << i << " " << rows_[i].name;
    }
}

TEST(PngPictureTest, RightPngsOfEveryKindDecode) {
    const Bytes rows = RgbaRows(5, 3);
    const Bytes stream = Zlib(rows);
    Bytes grey; // 9 x 2, 1 bit: row 0 every other pixel white, row 1 only the last
    // Nine 1-bit pixels need two bytes a row after the filter byte. The ninth is the top bit of
    // the second byte, so pixel 17 (row 1, column 8) is the white one that is checked.
    grey.insert(grey.end(), {0, 0xAA, 0x80, 0, 0x00, 0x80});
    Bytes rgba16; // 2 x 1, 16 bits: red 0x12xx, alpha 0xFFxx and 0x00xx
    // One filter byte and two pixels of eight bytes, high byte first. The expected colour keeps
    // the high byte of each sample: red 0x1234 becomes 0x12.
    rgba16.insert(rgba16.end(), {0, 0x12, 0x34, 0, 0, 0, 0, 0xFF, 0xFF, 0x56, 0, 0, 0, 0, 0, 0, 0});
    Bytes adam7; // 5 x 3 RGBA interlaced, white: the seven passes, width x height each
    // The sizes add up to 1 + 1 + 0 + 1 + 3 + 4 + 5 = 15 pixels, the whole picture. The third pass
    // starts at row 4, below a picture of three rows.
    const struct { size_t width, height; } passes[] = {{1, 1}, {1, 1}, {0, 0}, {1, 1}, {3, 1}, {2, 2}, {5, 1}};
    for (const auto& pass : passes)
        for (size_t r = 0; r < pass.height; ++r) {
            // Every row of every pass has its own filter byte; a pass without rows adds nothing,
            // not even that.
            adam7.push_back(0);
            adam7.insert(adam7.end(), pass.width * 4, 0xFF);
        }
    const struct {
        const char* name;
        Bytes file;
        int width, height;
        // In a picture 5 wide, pixel 7 is (2, 1): red 80, green 60, blue 200, opaque, hence
        // 0x503CC8FF.
        size_t pixel;  // which pixel is checked (row-major)
        uint32_t rgba; // its colour, 0xRRGGBBAA
    } rows_[] = {
        {"RGBA", Good(), 5, 3, 7, 0x503CC8FF},
        {"an empty IDAT first, the data in two more",
         Png()
             .Header(5, 3)
             .Chunk("IDAT", {})
             .Chunk("IDAT", Cut(stream, 10))
             .Chunk("IDAT", Bytes(stream.begin() + 10, stream.end()))
             .End()
             .bytes,
         5, 3, 14, 0xA078C8FF},
        {"a palette with transparency",
         Png()
             .Header(2, 2, 8, 3)
             .Chunk("PLTE", {9, 8, 7, 200, 100, 50})
             .Chunk("tRNS", {0})
             .Data({0, 0, 1, 0, 1, 1})
             .End()
             .bytes,
         2, 2, 0, 0x09080700},
        {"grey, 1 bit", Png().Header(9, 2, 1, 0).Data(grey).End().bytes, 9, 2, 17, 0xFFFFFFFF},
        {"RGBA, 16 bits", Png().Header(2, 1, 16, 6).Data(rgba16).End().bytes, 2, 1, 0, 0x120000FF},
        {"interlaced", Png().Header(5, 3, 8, 6, 1).Data(adam7).End().bytes, 5, 3, 13, 0xFFFFFFFF},
        {"what follows IEND is left alone",
         [] {
             Bytes b = Good();
             b.insert(b.end(), 50, 0xEE);
             return b;
         }(),
         5, 3, 0, 0x0000C800},
    };
    for (size_t i = 0; i < sizeof rows_ / sizeof rows_[0]; ++i) {
        RgbaPicture picture;
        std::string error;
        // Stops the test on failure, because the checks after it index into the decoded pixels.
        ASSERT_TRUE(DecodePngPicture("hung.png", rows_[i].file, picture, error))
            << "#" << i << " " << rows_[i].name << ": " << error;
        EXPECT_EQ(picture.width, rows_[i].width) << "#" << i;
        EXPECT_EQ(picture.height, rows_[i].height) << "#" << i;
        const uint8_t* p = &picture.rgba[rows_[i].pixel * 4];
        EXPECT_EQ(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3], rows_[i].rgba)
            << "#" << i << " " << rows_[i].name;
    }
}

// The sizes are written as sums of rows, each one filter byte plus its pixels rounded up to whole
// bytes: 9 pixels of 1 bit take 1 + 2. Interlacing raises 5 x 3 RGBA from 63 to 67 bytes, since
// its passes have seven rows in all instead of three.
TEST(PngPictureTest, FilteredSizeCountsEveryPassOfAnInterlacedPicture) {
    const struct {
        uint32_t width, height;
        uint8_t depth, colour, interlace;
        size_t bytes;
    } rows[] = {
        {5, 3, 8, 6, 0, 3 * (1 + 20)},
        {5, 3, 8, 6, 1, 5 + 5 + 0 + 5 + 13 + 2 * 9 + 21}, // passes 1 to 7; pass 3 starts at row 4
        {9, 2, 1, 0, 0, 2 * (1 + 2)},
        {256, 256, 16, 6, 0, 256 * (1 + 256 * 8)},
        {1, 1, 8, 2, 1, 1 + 3}, // only pass 1 holds a pixel
    };
    for (const auto& row : rows) {
        PngLayout layout;
        layout.width = row.width, layout.height = row.height, layout.bitDepth = row.depth;
        layout.colourType = row.colour, layout.interlace = row.interlace;
        EXPECT_EQ(layout.FilteredSize(), row.bytes)
            << row.width << " x " << row.height << " interlace " << int(row.interlace);
    }
}

} // namespace
#endif
