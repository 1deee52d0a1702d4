// The toy resource formats of shared/formats/: each encoder against bytes written out by hand
// from the layout (so a shifted or swapped field shows), each decoder on what it must refuse,
// and the strip pixels on a picture of odd width whose rows differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace {

// The away strip of the tree: one entry "AwayA", value 7, a 33 x 47 picture placed at (65, 65).
// clang-format off
const Bytes kAwayStripHeader = {
    101, 0, 0, 0,  1, 0,  33, 0,  47, 0,  0, 0,               // magic, count, width, height, 0
    65, 0,  65, 0,  98, 0,  112, 0,                           // left, top, right, bottom
    0, 0, 0, 0,                                               // first picture
    0, 1,  0, 1,                                              // 256, 256
    'A', 'w', 'a', 'y', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // name
    7, 0, 0, 0,                                               // per-entry value
    0, 0, 0, 0,                                               // picture count
};
// clang-format on

TEST(StripFormat, HeaderBytesFieldByFieldAndBack) {
    Bytes flh;
    std::string error;
    // The entry is given as a corner and a size, and the record holds edges: right is 65 + 33 = 98
    // and bottom is 65 + 47 = 112.
    ASSERT_TRUE(EncodeStripHeader(33, 47, {StripEntryAtOrigin("AwayA", 7, 65, 65, 33, 47)}, flh, error)) << error;
    EXPECT_EQ(flh, kAwayStripHeader);

    StripHeader header;
    std::vector<StripEntry> entries;
    FormatFault fault;
    // Decoding takes two steps, and the second needs the header filled by the first, because the
    // entry count in it sets how many bytes must follow.
    ASSERT_TRUE(DecodeStripHeader(flh, header, fault));
    EXPECT_EQ(header.magic, kStripMagic);
    EXPECT_EQ(header.entryCount, 1);
    EXPECT_EQ(header.width, 33);
    EXPECT_EQ(header.height, 47);
    ASSERT_TRUE(DecodeStripEntries(flh, header, entries, fault)) << fault.Text();
    ASSERT_EQ(entries.size(), 1u);
    const StripEntry& e = entries[0];
    // Compared as one list, so a failure prints all four edges together and a swapped pair is easy
    // to see.
    EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}), (std::vector<int>{65, 65, 98, 112}));
    EXPECT_EQ(e.name, "AwayA");
    EXPECT_EQ(e.value, 7u);
    // The caller sets neither word; the two 256s in the expected bytes come from the entry's own
    // defaults.
    EXPECT_EQ(e.wordA, kStripEntryWord);
    EXPECT_EQ(e.wordB, kStripEntryWord);
}

// An entry can stand for a run of pictures. Picture 0 belongs to "HungA", and "HangingA" has the
// eight from picture 1 to picture 8.
TEST(StripFormat, PictureRunsRoundTrip) {
    StripEntry swing = StripEntryAtOrigin("HangingA", 6, 0, 0, 3, 2);
    swing.firstPicture = 1;
    swing.pictureCount = 8;
    Bytes flh;
    std::string error;
    ASSERT_TRUE(EncodeStripHeader(3, 2, {StripEntryAtOrigin("HungA", 7, 0, 0, 3, 2), swing}, flh, error));
    // The offset of an entry just past the last one is also the size of the whole header: 12 + 2 *
    // 40 = 92 bytes.
    EXPECT_EQ(flh.size(), StripEntryAt(2));
    // These two read the bytes at their offsets instead of using the decoder, so a mistake that
    // encoder and decoder share would still show.
    EXPECT_EQ(GetU32(flh.data() + StripEntryAt(1) + kEntryFirstPictureAt), 1u);
    EXPECT_EQ(GetU32(flh.data() + StripEntryAt(1) + kEntryPictureCountAt), 8u);
    StripHeader header;
    std::vector<StripEntry> entries;
    FormatFault fault;
    ASSERT_TRUE(DecodeStripHeader(flh, header, fault) && DecodeStripEntries(flh, header, entries, fault));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ShownPictures(), 1u) << "a count of 0 shows one picture";
    EXPECT_EQ(entries[1].firstPicture, 1u);
    EXPECT_EQ(entries[1].ShownPictures(), 8u);
    // First picture 1 plus 8 pictures makes 9, so a strip of 9 pictures is just enough and one of
    // 8 is one short.
    EXPECT_TRUE(entries[1].FitsPictures(9));
    EXPECT_FALSE(entries[1].FitsPictures(8));
    StripEntry far;
    // In 32 bits 0xFFFFFFFF + 2 wraps round to 1, which would seem to fit into 3 pictures.
    far.firstPicture = 0xFFFFFFFFu;
    far.pictureCount = 2;
    EXPECT_FALSE(far.FitsPictures(3)) << "the sum must not wrap";
}

// The name field has 16 bytes and must keep room for the closing NUL, so 15 characters is the
// limit. Width and height are stored in 16 bits, which makes 65536 the first height that does not
// fit.
TEST(StripFormat, EncoderRefusesWhatTheHostCannotRead) {
    struct Case {
        const char* name;
        int width, height;
        // A std::string and not a char pointer, so that the row with a NUL inside its name keeps
        // all 6 characters; a plain C string would end after "Hu".
        std::string entryName;
        bool encodes;
    };
    const Case cases[] = {
        {"15 characters", 3, 2, "FifteenLetters1", true},
        {"16 characters leave no NUL", 3, 2, "SixteenLetters12", false},
        {"an empty name", 3, 2, "", false},
        {"a NUL inside the name", 3, 2, std::string("Hu\0ngA", 6), false},
        {"zero width", 0, 2, "A", false},
        {"too high for 16 bits", 3, 65536, "A", false},
    };
    for (const Case& c : cases) {
        // Starts with recognisable bytes, so that a refused call which cleared or partly filled
        // the output is noticed.
        Bytes flh{1, 2, 3};
        std::string error;
        const bool encoded =
            EncodeStripHeader(c.width, c.height, {StripEntryAtOrigin(c.entryName, 1, 0, 0, 3, 2)}, flh, error);
        EXPECT_EQ(encoded, c.encodes) << c.name;
        if (!c.encodes) {
            EXPECT_FALSE(error.empty()) << c.name;
            EXPECT_EQ(flh, (Bytes{1, 2, 3})) << c.name << ": a refused header leaves the output alone";
        }
    }
}

// The size must match the entry count exactly, so spare bytes are refused just as missing ones
// are. Two entries take 12 + 2 * 40 = 92 bytes.
TEST(StripFormat, DecoderRefusesHeadersOfTheWrongSize) {
    Bytes twoEntries;
    std::string error;
    ASSERT_TRUE(EncodeStripHeader(
        3, 2, {StripEntryAtOrigin("A", 1, 0, 0, 3, 2), StripEntryAtOrigin("B", 1, 0, 0, 3, 2)}, twoEntries, error));
    struct Case {
        const char* name;
        Bytes flh;
        // False only where the bytes are too few for the 12-byte header. The other faults are
        // found by the entry decoder, after the header itself has been read.
        bool headerRead;
        const char* fault; // empty: the entries are read
    };
    const Case cases[] = {
        {"11 bytes", Bytes(11, 0), false, "expected a 12-byte header at least, found 11 bytes"},
        {"one byte short", Bytes(twoEntries.begin(), twoEntries.end() - 1), true,
         "expected 92 bytes for 2 entries (12 + 40 each), found 91 bytes"},
        {"one entry too many",
         [&] {
             Bytes b = twoEntries;
             // Only the count is lowered, so the bytes of the second entry become 40 too many: 92
             // found where one entry needs 52.
             SetU16(b, kStripCountAt, 1);
             return b;
         }(),
         true, "expected 52 bytes for 1 entries (12 + 40 each), found 92 bytes"},
        {"exact", twoEntries, true, ""},
    };
    for (const Case& c : cases) {
        StripHeader header;
        std::vector<StripEntry> entries;
        FormatFault fault;
        const bool headerRead = DecodeStripHeader(c.flh, header, fault);
        ASSERT_EQ(headerRead, c.headerRead) << c.name;
        // The entry decoder runs only after a header that could be read, so the fault checked in
        // the else branch comes from whichever of the two steps refused.
        if (headerRead && DecodeStripEntries(c.flh, header, entries, fault)) {
            EXPECT_STREQ(c.fault, "") << c.name;
            EXPECT_EQ(entries.size(), 2u) << c.name;
        } else {
            EXPECT_EQ(fault.Text(), c.fault) << c.name;
            EXPECT_TRUE(entries.empty()) << c.name;
        }
    }
}

// Rows are padded to a multiple of 4 bytes, so a row of 5 takes 8 bytes and the picture 3 * 8 =
// 24. The last row comes first, and the fill bytes are 253.
TEST(StripFormat, PicturesAreStoredBottomUpWithFillBytes) {
    // 5 x 3: two fill bytes a row, and every row different so that a flip shows.
    const std::vector<uint8_t> picture = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bytes flm;
    AppendStripPicture(flm, picture.data(), 5, 3);
    // The same picture is added again so that reading picture 1 below has to skip the 24 bytes of
    // picture 0.
    AppendStripPicture(flm, picture.data(), 5, 3);
    const Bytes one = {11, 12, 13, 14, 15, 253, 253, 253, 6, 7, 8, 9, 10, 253, 253, 253, 1, 2, 3, 4, 5, 253, 253, 253};
    ASSERT_EQ(flm.size(), 2 * StripPictureBytes(5, 3));
    EXPECT_EQ(Bytes(flm.begin(), flm.begin() + 24), one);
    EXPECT_EQ(Bytes(flm.begin() + 24, flm.end()), one);
    std::vector<uint8_t> back(15, 0);
    // Reading turns the rows the right way up again and drops the fill bytes, so the buffer needs
    // just 5 * 3 = 15 bytes.
    ReadStripPicture(flm, 1, 5, 3, back.data());
    EXPECT_EQ(back, picture);

    struct Count {
        size_t bytes, width, height, pictures;
    };
    // Bytes that are not a whole number of pictures count as none: 47 gives 0, not 1. A width of 0
    // also gives 0. The last two rows check the padding, 321 going up to 324 and 33 to 36.
    const Count counts[] = {
        {48, 5, 3, 2}, {47, 5, 3, 0}, {0, 5, 3, 0}, {24, 0, 3, 0}, {324 * 464, 321, 464, 1}, {36 * 47, 33, 47, 1},
    };
    for (const Count& c : counts)
        EXPECT_EQ(StripPictureCount(c.bytes, c.width, c.height), c.pictures)
            << c.bytes << " bytes of " << c.width << " x " << c.height;
}

TEST(PaletteFormat, BitmapBytesFieldByFieldAndBack) {
    // Colours that show a swap of red and blue, or of one entry with the next.
    std::vector<uint8_t> rgb;
    // Red rises, blue falls and green changes every third entry. Entry 2, for example, is red 2,
    // green 0, blue 253.
    for (int i = 0; i < 256; ++i) rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i / 3), uint8_t(255 - i)});
    const Bytes bitmap = EncodePaletteBitmap(rgb);
    // 14 + 40 bytes of headers, 256 * 4 of colour table and 4 for the single pixel row make 1082.
    // The pixels start at 54 + 1024 = 1078.
    ASSERT_EQ(bitmap.size(), 1082u);
    // clang-format off
    const Bytes headers = {
        'B', 'M', 0x3A, 4, 0, 0,  0, 0, 0, 0,  0x36, 4, 0, 0, // "BM", 1082, 0, 0, 1078
        40, 0, 0, 0,  1, 0, 0, 0,  1, 0, 0, 0,  1, 0,  8, 0,  // 40, width 1, height 1, planes 1, 8 bits
        0, 0, 0, 0,  4, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,    // no compression, 4 bytes, resolutions 0
        0, 1, 0, 0,  0, 1, 0, 0,                              // 256 colours used, 256 important
    };
    // clang-format on
    EXPECT_EQ(Bytes(bitmap.begin(), bitmap.begin() + 54), headers);
    // Entry 2 starts at 54 + 2 * 4. The file stores blue first, so red 2, green 0, blue 253
    // becomes 253, 0, 2, 0.
    EXPECT_EQ(Bytes(bitmap.begin() + 54 + 4 * 2, bitmap.begin() + 54 + 4 * 3), (Bytes{253, 0, 2, 0}))
        << "blue, green, red, 0";
    // The last 4 bytes are the pixel row: one pixel of index 0 and three bytes of padding.
    EXPECT_EQ(Bytes(bitmap.end() - 4, bitmap.end()), (Bytes{0, 0, 0, 0}));
    // The field table carries both place and value, so every field in it is checked against the
    // bitmap just written.
    for (const PaletteBitmapField& field : kPaletteBitmapFields)
        EXPECT_EQ(ReadPaletteBitmapField(bitmap.data(), field), field.value) << field.name;

    std::vector<uint8_t> back;
    ASSERT_TRUE(DecodePaletteColours(bitmap, back));
    EXPECT_EQ(back, rgb);
}

TEST(PaletteFormat, DecoderNeedsTheSignatureAndTheWholeTable) {
    // 768 is 256 colours of three bytes each.
    const Bytes good = EncodePaletteBitmap(std::vector<uint8_t>(768, 9));
    Bytes notBm = good;
    notBm[1] = 'A';
    // The colour table ends at byte 1078, so this copy lacks its last byte, while the next one
    // holds the whole table and nothing after it.
    const Bytes tableCut(good.begin(), good.begin() + 1077);
    const Bytes noPixelRow(good.begin(), good.begin() + 1078);
    // One odd byte to start with shows that a refusal leaves the output alone and that a success
    // replaces it instead of adding to it.
    std::vector<uint8_t> rgb{1};
    EXPECT_FALSE(DecodePaletteColours(notBm, rgb));
    EXPECT_FALSE(DecodePaletteColours(tableCut, rgb));
    EXPECT_EQ(rgb, (std::vector<uint8_t>{1})) << "a refused bitmap leaves the colours alone";
    EXPECT_TRUE(DecodePaletteColours(noPixelRow, rgb)) << "the pixel row is not needed for the colours";
    EXPECT_EQ(rgb, std::vector<uint8_t>(768, 9));
}

TEST(LoadInfoFormat, RecordBytesFieldByFieldAndBack) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(EncodeLoadInfo({{"Sprite_A", "Bee", 10091, 3, 65535}, {"Sprite_B", "C", 7, 0, 4}}, bytes, error));
    // A 4-byte count comes first, then 72 bytes a record: two names of 32 bytes, one 32-bit value
    // and two 16-bit words.
    ASSERT_EQ(bytes.size(), 4u + 2 * 72);
    // The expected bytes are built up field by field; each resize fills the rest of a name field
    // with zeros, up to byte 36 and then byte 68.
    Bytes first = {2, 0, 0, 0, 'S', 'p', 'r', 'i', 't', 'e', '_', 'A'};
    first.resize(4 + 32, 0);
    first.insert(first.end(), {'B', 'e', 'e'});
    first.resize(4 + 64, 0);
    // 10091 is 0x276B, stored low byte first. 65535 is the largest value the second word can hold.
    first.insert(first.end(), {0x6B, 0x27, 0, 0, 3, 0, 0xFF, 0xFF}); // 10091, 3, 65535
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 76), first);

    std::vector<LoadInfoRecord> records;
    FormatFault fault;
    ASSERT_TRUE(DecodeLoadInfo(bytes, records, fault)) << fault.Text();
    ASSERT_EQ(records.size(), 2u);
    // The second record is the one checked, because it is read correctly only if the step from one
    // record to the next is right.
    EXPECT_EQ(records[1].className, "Sprite_B");
    EXPECT_EQ(records[1].displayName, "C");
    EXPECT_EQ(records[1].hostValue, 7u);
    EXPECT_EQ(records[1].hostWordA, 0);
    EXPECT_EQ(records[1].hostWordB, 4);

    // 31 characters and the closing NUL just fill a 32-byte field. One more is refused, and the
    // second call tries it on the display name.
    EXPECT_TRUE(EncodeLoadInfo({{std::string(31, 'n'), "A", 1, 2, 3}}, bytes, error));
    EXPECT_FALSE(EncodeLoadInfo({{"A", std::string(32, 'n'), 1, 2, 3}}, bytes, error));
    EXPECT_NE(error.find("a name of at most 31 characters"), std::string::npos) << error;
}

TEST(LoadInfoFormat, DecoderRefusesRecordsOfTheWrongSize) {
    Bytes one;
    std::string error;
    ASSERT_TRUE(EncodeLoadInfo({{"Sprite_A", "A", 1, 2, 3}}, one, error));
    Bytes huge = one;
    // The size for this count, 4 + 72 * 4294967295, does not fit into 32 bits. The fault text must
    // give it in full, so it has to be worked out in a wider type.
    SetU32(huge, 0, 0xFFFFFFFFu);
    Bytes unterminated = one;
    // Overwrites the whole class name field, its NUL included. The encoder would refuse such a
    // name, but the decoder has to accept it.
    std::fill(unterminated.begin() + 4, unterminated.begin() + 4 + 32, uint8_t('X'));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* fault; // empty: read
        size_t records;
    };
    const Case cases[] = {
        {"no count", Bytes(3, 0), "expected at least 4 bytes (the count), found 3 bytes", 0},
        {"one byte short", Bytes(one.begin(), one.end() - 1), "expected 76 bytes for 1 records, found 75 bytes", 0},
        {"a huge count", huge, "expected 309237645244 bytes for 4294967295 records, found 76 bytes", 0},
        {"a count of 0", Bytes(4, 0), "", 0},
        {"a name filling its field", unterminated, "", 1},
    };
    for (const Case& c : cases) {
        // Starts with five records, so the rows that are read also show that the old contents are
        // replaced, even by a count of 0.
        std::vector<LoadInfoRecord> records(5);
        FormatFault fault;
        const bool read = DecodeLoadInfo(c.bytes, records, fault);
        EXPECT_EQ(read, c.fault[0] == '\0') << c.name;
        if (read)
            EXPECT_EQ(records.size(), c.records) << c.name;
        else
            EXPECT_EQ(fault.Text(), c.fault) << c.name;
    }
    // The loop checked only the number of records, so the unterminated one is decoded again here
    // to look at its name.
    std::vector<LoadInfoRecord> records;
    FormatFault fault;
    ASSERT_TRUE(DecodeLoadInfo(unterminated, records, fault));
    EXPECT_EQ(records[0].className, std::string(32, 'X')) << "read to the end of its field, never past";
}

} // namespace
