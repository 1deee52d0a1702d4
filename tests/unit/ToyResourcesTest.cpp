// The stand-in host's readers of a toy's resources, on small tables made in memory and on the
// resources the build generated for the tree (the same files the toy carries). Both builds of
// the suite, native and 32-bit, use the stand-in's in-memory tables; the Windows reader is
// exercised by the scenes under Wine, which load the built toys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BannerAble.h"
#include "Filmstrip.h"
#include "ToyResources.h"
#include "ToyImageBuilder.h"
#include "ToyResourcesNative.h"
#include "TreeOutline.h"
#include "XDownload.h"
#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace {

using testtoy::Ascii;

// `records` records, under a count of `count`.
Bytes LoadInfoRecords(uint32_t count, size_t records) {
    // The records are encoded first and the count written over afterwards, so the two can
    // disagree: LoadInfoRecords(2, 1) claims two records but carries the bytes of one.
    std::vector<LoadInfoRecord> list;
    // Record i is named Sprite_Toy<i> and Toy<i> and has the value 10091 + i, so a reader that
    // mixes up records or their order is noticed. The words 3 and 4 differ so that a swap of the
    // two shows.
    for (size_t i = 0; i < records; ++i)
        list.push_back({"Sprite_Toy" + std::to_string(i), "Toy " + std::to_string(i), 10091 + uint32_t(i), 3, 4});
    Bytes b;
    std::string error;
    // EXPECT and not ASSERT, because the fatal form returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_TRUE(EncodeLoadInfo(list, b, error)) << error;
    // The count is the first 32-bit field, ahead of the records, and this replaces the one the
    // encoder wrote there.
    SetU32(b, 0, count);
    return b;
}

// One named entry of a strip header. Both picture fields are 32 bits wide and go into the header
// as given, so a test can ask for a range the pixels do not have. A pictureCount of 0 is read back
// as one picture.
struct EntrySpec {
    std::string name;
    uint32_t value;
    uint32_t firstPicture;
    uint32_t pictureCount;
};

// Every entry gets the same rectangle, made from the origin and the picture size: 3 x 2 at (65,
// 65) is read back as 65, 65, 68, 67, with right and bottom exclusive.
Bytes StripHeaderBytes(int width, int height, const std::vector<EntrySpec>& entries, int left = 0, int top = 0) {
    std::vector<StripEntry> list;
    for (const EntrySpec& e : entries) {
        list.push_back(StripEntryAtOrigin(e.name, e.value, left, top, width, height));
        // The picture range is set on the finished entry, so it replaces whatever
        // StripEntryAtOrigin put there.
        list.back().firstPicture = e.firstPicture;
        list.back().pictureCount = e.pictureCount;
    }
    Bytes b;
    std::string error;
    EXPECT_TRUE(EncodeStripHeader(width, height, list, b, error)) << error;
    return b;
}

// `bytes` with the 16- or 32-bit field at `at` set to `value`.
Bytes WithU16(Bytes bytes, size_t at, uint32_t value) {
    SetU16(bytes, at, value);
    return bytes;
}
// The bytes are taken by value, so a case can spoil one field of a good header inside an
// expression and leave the caller's copy as it was.
Bytes WithU32(Bytes bytes, size_t at, uint32_t value) {
    SetU32(bytes, at, value);
    return bytes;
}

// A 3 x 2 picture per `pictures`, pixel (x, y) of picture p = 10 * p + 3 * y + x, stored
// bottom-up with one fill byte per row.
Bytes StripPixels(int pictures) {
    // A picture takes 8 bytes: two rows of three pixels and one fill byte. Picture 1 is stored as
    // 13, 14, 15, 253, 10, 11, 12, 253.
    Bytes b;
    for (int p = 0; p < pictures; ++p) {
        // The lower row goes first. A reader that forgets to turn the picture over shows 3 at the
        // top left of picture 0 and not 0.
        for (int y = 1; y >= 0; --y) {
            for (int x = 0; x < 3; ++x) b.push_back(uint8_t(10 * p + 3 * y + x));
            // The fill byte is a value no pixel of these small pictures has, so it stands out if a
            // reader takes it for a pixel.
            b.push_back(253);
        }
    }
    return b;
}

// Colours that show a swap of red and blue: red i / 2, green 255 - i, blue i.
Bytes PaletteBitmap() {
    // Entry 200 is (100, 55, 200). Red and blue are equal only in entry 0, so a swap shows in
    // every other entry.
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 256; ++i) rgb.insert(rgb.end(), {uint8_t(i / 2), uint8_t(255 - i), uint8_t(i)});
    return EncodePaletteBitmap(rgb);
}

// A module's resources and the library list that reads them. The list keeps a pointer to
// resources, so resources must be declared first: it is then made before the list and destroyed
// after it. Tests add their resources once the fixture exists, before the first read.
struct Fixture {
    ModuleResources resources;
    XLibraryList libraries{&resources, "toys/Toy.toy"};
};

// The base name is what the other readers look resources up by: Sprite_Toy finds the strip TOY,
// the banners BEVENT_TOY and the sounds SOUNDS_TOY. A null class name gives an empty base name.
TEST(ToyResourceNames, BaseNameIsTheClassLessSpritePrefixUpperCased) {
    struct Case {
        const char* className;
        const char* base;
    };
    const Case cases[] = {
        {"Sprite_Yulewood_X1", "YULEWOOD_X1"},
        {"XDownload", "XDOWNLOAD"},
        {"Sprite_", ""},
        {"sprite_lower", "SPRITE_LOWER"}, // only the exact prefix is dropped
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToyResourceBaseName(c.className), c.base) << (c.className ? c.className : "(null)");
    }
}

TEST(DefaultLoadInfo, ReadsEveryRecordWithItsIndexAndModulePath) {
    Fixture f;
    f.resources.Add("#10", "#1003", LoadInfoRecords(2, 2));
    pfvector<LoadInfo> list;
    ASSERT_TRUE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &f.libraries));
    ASSERT_EQ(list.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(list[i].m_className, ("Sprite_Toy" + std::to_string(i)).c_str());
        EXPECT_STREQ(list[i].m_displayName, ("Toy " + std::to_string(i)).c_str());
        EXPECT_EQ(list[i].m_hostValue, 10091u + i);
        EXPECT_EQ(list[i].m_hostWordA, 3);
        EXPECT_EQ(list[i].m_hostWordB, 4);
        // The index and the module path are not among the values put into the records: the index
        // is the record's position, and the path is the one the library list was made with.
        EXPECT_EQ(list[i].m_loadIndex, i);
        EXPECT_STREQ(list[i].m_modulePath, "toys/Toy.toy");
    }
}

// The length must fit the count exactly, in both directions, and a list of no records is refused
// as well. Names without a terminator are no reason to refuse.
TEST(DefaultLoadInfo, RefusesMalformedRecordsAndLeavesTheListAlone) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes oneByteShort = LoadInfoRecords(1, 1);
    oneByteShort.pop_back();
    Bytes oneByteOver = LoadInfoRecords(1, 1);
    oneByteOver.push_back(0);
    Bytes unterminated = LoadInfoRecords(1, 1);
    // Offset 4 skips the count. The 64 bytes are the two name fields of 32 bytes each, so neither
    // keeps a NUL. Count and length still agree, which is why this one is read and stands outside
    // the table.
    std::memset(unterminated.data() + 4, 'A', 64); // names with no NUL in their fields
    // The huge count is there for the length check: a count of 0xFFFFFFFF times the record size
    // does not fit in 32 bits, so a product taken in 32 bits would wrap round.
    const Case cases[] = {
        {"empty", {}},
        {"count only, zero", LoadInfoRecords(0, 0)},
        {"count 2, one record", LoadInfoRecords(2, 1)},
        {"count 1, two records", LoadInfoRecords(1, 2)},
        {"one byte short", oneByteShort},
        {"one byte over", oneByteOver},
        {"huge count", LoadInfoRecords(0xFFFFFFFFu, 1)},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.resources.Add("#10", "#1003", c.bytes);
        // The list starts with one element, so a size of 1 afterwards shows that a refusal neither
        // cleared it nor added to it.
        pfvector<LoadInfo> list(1);
        EXPECT_FALSE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &f.libraries)) << c.name;
        EXPECT_EQ(list.size(), 1u) << c.name;
    }
    // Names filling their whole field are cut to fit, never read past.
    Fixture f;
    f.resources.Add("#10", "#1003", unterminated);
    pfvector<LoadInfo> list;
    ASSERT_TRUE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &f.libraries));
    // 31 characters are what a 32-byte field holds once its last byte is given to the NUL.
    EXPECT_EQ(std::strlen(list[0].m_className), 31u);
    EXPECT_EQ(std::strlen(list[0].m_displayName), 31u);
}

TEST(DefaultLoadInfo, NoModuleOrNoRecordIsFalse) {
    pfvector<LoadInfo> list;
    EXPECT_FALSE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", nullptr));
    // A list without a module is a different case from no list at all, and both must give false.
    XLibraryList noModule(nullptr, "x.toy");
    EXPECT_FALSE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &noModule));
    Fixture f;
    // The record itself is well formed, so the id is the only reason it is not found.
    f.resources.Add("#10", "#1004", LoadInfoRecords(1, 1)); // another id
    EXPECT_FALSE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &f.libraries));
    EXPECT_TRUE(list.empty());
}

TEST(Filmstrips, BuildsPicturesTopDownEntriesAndPalette) {
    Fixture f;
    // Swing takes pictures 0 and 1 and Rest picture 2, which uses up the three pictures of
    // StripPixels(3). The count of 0 for Rest is deliberate, see the check on it below.
    f.resources.Add("FLH", "TOY", StripHeaderBytes(3, 2, {{"Swing", 6, 0, 2}, {"Rest", 7, 2, 0}}, 65, 65));
    f.resources.Add("FLM", "TOY", StripPixels(3));
    f.resources.Add("BMP", "PALETTE", PaletteBitmap());
    std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->m_pictures.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const FilmPicture& picture = strip->m_pictures[p];
        // The size is asserted before the pixels are compared, because the loop indexes them by a
        // width of 3 and a height of 2.
        ASSERT_EQ(picture.m_width, 3);
        ASSERT_EQ(picture.m_height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.m_pixels[y * 3 + x], 10 * p + 3 * y + x)
                    << "picture " << p << " x " << x << " y " << y;
    }
    ASSERT_EQ(strip->m_entries.size(), 2u);
    EXPECT_STREQ(strip->m_entries[0].m_name, "Swing");
    EXPECT_EQ(strip->m_entries[0].m_value, 6u);
    EXPECT_EQ(strip->m_entries[0].m_firstPicture, 0);
    EXPECT_EQ(strip->m_entries[0].m_pictureCount, 2);
    EXPECT_EQ(strip->m_entries[1].m_firstPicture, 2);
    EXPECT_EQ(strip->m_entries[1].m_pictureCount, 1) << "a count of 0 is one picture";
    const XRect& r = strip->m_entries[1].m_rect;
    // The origin plus the picture size: 65 + 3 = 68 and 65 + 2 = 67.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{65, 65, 68, 67}));
    EXPECT_EQ(strip->GetCommentIndex("Rest"), 1);
    ASSERT_EQ(strip->m_palette.size(), 768u);
    // Entry 1 is the first in which red (0, halved and rounded down) differs from blue (1); 0 and
    // 255 are the two ends of the table.
    for (int i : {0, 1, 200, 255}) {
        EXPECT_EQ(strip->m_palette[3 * i], i / 2) << "red " << i;
        EXPECT_EQ(strip->m_palette[3 * i + 1], 255 - i) << "green " << i;
        EXPECT_EQ(strip->m_palette[3 * i + 2], i) << "blue " << i;
    }
}

// Each case pairs one faulty part with a part that would do by itself, so a strip that comes back
// names the check that did not hold.
TEST(Filmstrips, MalformedPairsGiveNoStrip) {
    struct Case {
        const char* name;
        Bytes flh;
        Bytes flm;
    };
    // A good header with one byte too many: its length must match its number of entries exactly.
    Bytes longHeader = StripHeaderBytes(3, 2, {{"A", 0, 0, 0}});
    longHeader.push_back(0);
    // One 3 x 2 picture needs 8 bytes, so 7 are too few, and 8 are too few for 4 x 3. With two
    // pictures, first 1 and count 2 reach one past the end. In the overflowing case 1 + 0xFFFFFFFF
    // wraps to 0 in 32 bits, so a check on that sum alone would let it through.
    const Case cases[] = {
        {"no header", {}, StripPixels(1)},
        {"header too short", Bytes(11, 0), StripPixels(1)},
        {"wrong magic", WithU32(StripHeaderBytes(3, 2, {{"A", 0, 0, 0}}), kStripMagicAt, 100), StripPixels(1)},
        {"no entries", StripHeaderBytes(3, 2, {}), StripPixels(1)},
        {"header longer than its entries", longHeader, StripPixels(1)},
        {"zero width", WithU16(StripHeaderBytes(3, 2, {{"A", 0, 0, 0}}), kStripWidthAt, 0), StripPixels(1)},
        {"no pixels", StripHeaderBytes(3, 2, {{"A", 0, 0, 0}}), {}},
        {"pixels one byte short", StripHeaderBytes(3, 2, {{"A", 0, 0, 0}}), Bytes(7, 253)},
        {"pixels for another size", StripHeaderBytes(4, 3, {{"A", 0, 0, 0}}), StripPixels(1)},
        {"first picture out of range", StripHeaderBytes(3, 2, {{"A", 0, 1, 0}}), StripPixels(1)},
        {"too many pictures", StripHeaderBytes(3, 2, {{"A", 0, 1, 2}}), StripPixels(2)},
        {"picture count overflowing", StripHeaderBytes(3, 2, {{"A", 0, 1, 0xFFFFFFFFu}}), StripPixels(2)},
    };
    for (const Case& c : cases) {
        Fixture f;
        // An empty header stands for a resource that is not there at all, while empty pixels are
        // added below as a resource of no bytes.
        if (!c.flh.empty()) f.resources.Add("FLH", "TOY", c.flh);
        f.resources.Add("FLM", "TOY", c.flm);
        std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
        EXPECT_FALSE(strip) << c.name;
    }
}

TEST(Filmstrips, MissingPaletteLeavesItEmptyAndNoModuleGivesNull) {
    Fixture f;
    f.resources.Add("FLH", "TOY", StripHeaderBytes(3, 2, {{"A", 0, 0, 0}}));
    f.resources.Add("FLM", "TOY", StripPixels(1));
    std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
    ASSERT_TRUE(strip);
    // The palette is optional: without it the strip is still made, and its palette has size 0.
    EXPECT_TRUE(strip->m_palette.empty());
    EXPECT_EQ(XDownload::GetFilmstripFromDLL("Sprite_Toy", nullptr), nullptr);
    // This class name has no prefix to drop, so the strip looked for is XDOWNLOAD, which the
    // module does not have.
    EXPECT_EQ(XDownload::GetFilmstripFromDLL("XDownload", &f.libraries), nullptr);
}

// Pixel (0, 0) of every picture of `strip`.
std::vector<int> FirstPixels(const Filmstrip& strip) {
    // With StripPixels the first pixel of picture p is 10 * p, so an unchanged strip of three
    // pictures gives 0, 10, 20. Every picture needs at least one pixel here.
    std::vector<int> first;
    for (const FilmPicture& picture : strip.m_pictures) first.push_back(picture.m_pixels[0]);
    return first;
}

TEST(Filmstrips, TheStripsOfOneListShareItsPicturesUntilOneWrites) {
    Fixture f;
    f.resources.Add("FLH", "TOY", StripHeaderBytes(3, 2, {{"Swing", 6, 0, 2}, {"Rest", 7, 2, 0}}));
    f.resources.Add("FLM", "TOY", StripPixels(3));
    f.resources.Add("BMP", "PALETTE", PaletteBitmap());
    std::unique_ptr<Filmstrip> a(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
    std::unique_ptr<Filmstrip> b(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
    ASSERT_TRUE(a && b);
    // Two strip objects are made, each owned by its caller; what they share is the pixels and the
    // palette.
    ASSERT_NE(a.get(), b.get());
    for (size_t p = 0; p < 3; ++p) EXPECT_TRUE(a->m_pictures[p].m_pixels.SharesWith(b->m_pictures[p].m_pixels)) << p;
    EXPECT_EQ(a->m_palette.size(), 768u);
    EXPECT_TRUE(a->m_palette.SharesWith(b->m_palette));
    // Each plays on its own.
    a->PushGroup(0, false);
    // What is playing belongs to the strip and not to the shared pictures, so starting a group on
    // one leaves the other idle.
    EXPECT_NE(a->m_curPlay, nullptr);
    EXPECT_EQ(b->m_curPlay, nullptr);
    // A write is the writer's alone: the other strip, and one made later, show the module's.
    a->m_pictures[1].m_pixels.WritableData()[0] = 99;
    // This strip is made after the write, so it shows that the pictures kept for later strips were
    // not changed either.
    std::unique_ptr<Filmstrip> later(XDownload::GetFilmstripFromDLL("Sprite_Toy", &f.libraries));
    EXPECT_EQ(FirstPixels(*a), (std::vector<int>{0, 99, 20}));
    EXPECT_EQ(FirstPixels(*b), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(FirstPixels(*later), (std::vector<int>{0, 10, 20}));
    // The write gave strip a its own copy of picture 1, so that picture is no longer shared.
    EXPECT_FALSE(a->m_pictures[1].m_pixels.SharesWith(b->m_pictures[1].m_pixels));
    EXPECT_TRUE(a->m_pictures[0].m_pixels.SharesWith(b->m_pictures[0].m_pixels)) << "only what was written is copied";
    // A strip outlives the list it was read through.
    std::optional<XLibraryList> list;
    list.emplace(&f.resources, "toys/Toy.toy");
    std::unique_ptr<Filmstrip> kept(XDownload::GetFilmstripFromDLL("Sprite_Toy", &*list));
    // Only the list goes away here, while the module's resources stay. The strip must therefore
    // hold its pictures itself and not through the list.
    list.reset();
    EXPECT_EQ(FirstPixels(*kept), (std::vector<int>{0, 10, 20}));
}

TEST(Filmstrips, AListMadeAnewReadsTheModuleAnew) {
    // As after a toy's reload: the module's resources are not the ones read before, and the
    // new list may well lie where the old one did.
    ModuleResources first, second;
    for (ModuleResources* resources : {&first, &second})
        resources->Add("FLH", "TOY", StripHeaderBytes(3, 2, {{"Swing", 6, 0, 2}, {"Rest", 7, 2, 0}}));
    first.Add("FLM", "TOY", StripPixels(3));
    Bytes repainted = StripPixels(3);
    // Pixels go up by 100 and the fill bytes stay 253. The largest pixel is 25, so the sums end at
    // 125 and neither wrap nor meet 253.
    for (uint8_t& pixel : repainted)
        if (pixel != 253) pixel = static_cast<uint8_t>(pixel + 100);
    second.Add("FLM", "TOY", repainted);
    const struct {
        const char* name;
        ModuleResources* resources;
        std::vector<int> first;
    } rows[] = {
        {"#0: the first module", &first, {0, 10, 20}},
        {"#1: another module, a list in the same place", &second, {100, 110, 120}},
        {"#2: the first module again", &first, {0, 10, 20}},
    };
    std::optional<XLibraryList> list;
    // The optional holds its list inside itself, so each row's list lies at the same address as
    // the one before. Pictures remembered by the list's address alone would show the earlier
    // module's pixels in row #1.
    for (const auto& row : rows) {
        list.reset();
        list.emplace(row.resources, "toys/Toy.toy");
        std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Toy", &*list));
        ASSERT_TRUE(strip) << row.name;
        EXPECT_EQ(FirstPixels(*strip), row.first) << row.name;
    }
    // A list pointed at another module by hand reads that module's.
    list->m_module = &second;
    std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Toy", &*list));
    ASSERT_TRUE(strip);
    EXPECT_EQ(FirstPixels(*strip), (std::vector<int>{100, 110, 120}));
}

// One whole record: the text and fifteen fields, parted by tabs. It has no line end, so a test can
// add a field, a line end or another record to it.
const std::string kBannerLine =
    "What would Christmas be without a Christmas Tree?\tX\t0\t0\t0\t0\t-1\t-1\t-1\t-1\t-1\t-1\t0\t1\t70\t0";

TEST(Banners, ReadsTheTextAndFifteenFields) {
    Fixture f;
    // The empty lines after the record must not count as records, hence the single banner expected
    // below.
    f.resources.Add("TXT", "BEVENT_TOY", Ascii(kBannerLine + "\r\n\r\n\r\n"));
    pfvector<Banner> banners;
    BannerAble reader;
    ASSERT_TRUE(reader.GetBannerDataFromFile(banners, "Sprite_Toy", &f.libraries));
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_STREQ(banners[0].m_text, "What would Christmas be without a Christmas Tree?");
    const char* fields[15] = {"X", "0", "0", "0", "0", "-1", "-1", "-1", "-1", "-1", "-1", "0", "1", "70", "0"};
    // The text is field 1 of the line, so m_fields[0] is reported as field 2.
    for (int i = 0; i < 15; ++i) EXPECT_STREQ(banners[0].m_fields[i], fields[i]) << "field " << i + 2;
}

TEST(Banners, MalformedRecordsAreRefusedWhole) {
    struct Case {
        const char* name;
        std::string text;
    };
    // A record must have sixteen parts, the text included: the letters a to o are one short, and
    // the added "more" is one over. The over-long field sits in a second record after a good one.
    // A resource without any record is refused too.
    const Case cases[] = {
        {"fifteen fields", "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to\r\n"},
        {"seventeen fields", kBannerLine + "\tmore\r\n"},
        {"a field too long", kBannerLine + "\r\nT\tXXXXXXXXXXXXXXXX\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"},
        {"text too long", std::string(256, 'x') + "\tX\t0\t0\t0\t0\t-1\t-1\t-1\t-1\t-1\t-1\t0\t1\t70\t0\r\n"},
        {"only empty lines", "\r\n\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.resources.Add("TXT", "BEVENT_TOY", Ascii(c.text));
        pfvector<Banner> banners;
        BannerAble reader;
        EXPECT_FALSE(reader.GetBannerDataFromFile(banners, "Sprite_Toy", &f.libraries)) << c.name;
        // This matters most for the case with a good first record: it must not be left in the list
        // when the second is refused.
        EXPECT_TRUE(banners.empty()) << c.name;
    }
}

TEST(SoundsLists, ReadsTheFolderAndTheClipsInOrder) {
    Fixture f;
    // The first line gives the folder after the equals sign, each further line names a clip, and
    // the empty lines end the list.
    f.resources.Add("TXT", "SOUNDS_TOY", Ascii("Sounds root path=Art\\Toy\\Sounds\r\na.wav\r\nb.wav\r\n\r\n\r\n"));
    SoundsList list;
    ASSERT_TRUE(GetSoundsListFromDLL("Sprite_Toy", &f.libraries, list));
    EXPECT_EQ(list.rootPath, "Art\\Toy\\Sounds");
    EXPECT_EQ(list.clips, (std::vector<std::string>{"a.wav", "b.wav"}));
}

TEST(SoundsLists, MalformedListsAreRefused) {
    const char* cases[] = {
        "",
        "Sound root path=x\r\na.wav\r\n",               // the key misspelt
        "a.wav\r\nSounds root path=x\r\n",              // the key not first
        "Sounds root path=x\r\na.wav\r\n\r\nb.wav\r\n", // a clip after the end of the list
    };
    for (const char* text : cases) {
        Fixture f;
        f.resources.Add("TXT", "SOUNDS_TOY", Ascii(text));
        SoundsList list;
        // A value set beforehand shows whether a refusal writes to the result. In the last case a
        // good folder line and a clip come before the fault, so the folder must not be stored
        // until the whole text has been accepted.
        list.rootPath = "unchanged";
        EXPECT_FALSE(GetSoundsListFromDLL("Sprite_Toy", &f.libraries, list)) << text;
        EXPECT_EQ(list.rootPath, "unchanged") << text;
    }
}

TEST(ResourceScripts, AMissingFileNamesTheScriptLine) {
    ModuleResources resources;
    std::string error;
    // The script is there but the only folder to search is not, so the failure comes from a file
    // the script names and not from the script itself.
    EXPECT_FALSE(LoadResourceScript(YW_SOURCE_DIR "/module/Yulewood.rc", {"/nonexistent"}, resources, error));
    EXPECT_NE(error.find("Yulewood.rc:"), std::string::npos) << error;
    EXPECT_NE(error.find("loadinfo.bin"), std::string::npos) << error;
}

// The tree's own resources: the files the build generated, loaded through the resource script
// the toy is built from.
class TreeResources : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The files are looked for in the generated folder and in its clips folder. A fatal
        // failure here keeps the test's body from running, so the tests below can count on loaded
        // resources.
        ASSERT_TRUE(LoadResourceScript(YW_SOURCE_DIR "/module/Yulewood.rc",
                                       {YW_GENERATED_DIR, YW_GENERATED_DIR "/clips"}, m_resources, error))
            << error;
    }
    // Declared ahead of the list that points to it. The list is made while this is still empty,
    // and SetUp fills it before a test reads anything.
    ModuleResources m_resources;
    XLibraryList m_libraries{&m_resources, "dist/Yulewood.toy"};
};

TEST_F(TreeResources, LoadInfoListsTheTree) {
    pfvector<LoadInfo> list;
    ASSERT_TRUE(XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "", &m_libraries));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].m_className, "Sprite_Yulewood_X1");
    EXPECT_STREQ(list[0].m_displayName, "Yulewood");
    EXPECT_EQ(list[0].m_hostValue, 10091u);
    EXPECT_EQ(list[0].m_loadIndex, 0);
}

TEST_F(TreeResources, MainStripAndItsOutline) {
    std::unique_ptr<Filmstrip> strip(XDownload::GetFilmstripFromDLL("Sprite_Yulewood_X1", &m_libraries));
    ASSERT_TRUE(strip);
    // The strip has a single picture, so the three entries all show the same one and differ in
    // name and value.
    ASSERT_EQ(strip->m_pictures.size(), 1u);
    ASSERT_EQ(strip->m_entries.size(), 3u);
    const char* names[] = {"GrabbedA", "DroppedA", "RestingA"};
    const uint32_t values[] = {6, 6, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->GetCommentIndex(names[i]), i);
        EXPECT_EQ(strip->m_entries[i].m_value, values[i]) << names[i];
        EXPECT_EQ(strip->m_entries[i].m_rect.right, kTreeWidth) << names[i];
        EXPECT_EQ(strip->m_entries[i].m_rect.bottom, kTreeHeight) << names[i];
    }
    const FilmPicture& picture = strip->m_pictures[0];
    // The size must be right before the loop below, which steps through the pixels by kTreeWidth
    // and through g_TreeOutline by kTreeHeight.
    ASSERT_EQ(picture.m_width, kTreeWidth);
    ASSERT_EQ(picture.m_height, kTreeHeight);
    // The hit test's table is the extent of the opaque pixels of the picture the host draws.
    for (int y = 0; y < kTreeHeight; ++y) {
        // Both stay -1 for a row without an opaque pixel, and the table must say the same.
        // Otherwise they are the first and last opaque columns, both inclusive: opaque pixels at 5
        // and 9 with a gap between them give 5 and 9, so gaps count as part of the tree.
        int left = -1, right = -1;
        for (int x = 0; x < kTreeWidth; ++x) {
            if (picture.m_pixels[y * kTreeWidth + x] == 253) continue;
            if (left < 0) left = x;
            right = x;
        }
        EXPECT_EQ(g_TreeOutline[y].left, left) << "row " << y;
        EXPECT_EQ(g_TreeOutline[y].right, right) << "row " << y;
    }
    ASSERT_EQ(strip->m_palette.size(), 768u);
    // Three bytes an entry, in the order red, green, blue: entry 10 starts at 30.
    EXPECT_EQ((std::vector<int>{strip->m_palette[30], strip->m_palette[31], strip->m_palette[32]}),
              (std::vector<int>{36, 89, 60}))
        << "palette entry 10";
    // 3 * 253 = 759. This is the entry of the pixel value skipped as transparent above.
    EXPECT_EQ((std::vector<int>{strip->m_palette[759], strip->m_palette[760], strip->m_palette[761]}),
              (std::vector<int>{255, 0, 255}))
        << "palette entry 253";
}

TEST_F(TreeResources, AwayStripBannerAndSounds) {
    std::unique_ptr<Filmstrip> away(GetAwayFilmstripFromDLL("Sprite_Yulewood_X1", &m_libraries));
    ASSERT_TRUE(away);
    ASSERT_EQ(away->m_entries.size(), 1u);
    EXPECT_STREQ(away->m_entries[0].m_name, "AwayA");
    const XRect& r = away->m_entries[0].m_rect;
    // The right and bottom edges follow from the picture's size, checked next: 65 + 33 = 98 and 65
    // + 47 = 112.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{65, 65, 98, 112}));
    EXPECT_EQ(away->m_pictures[0].m_width, 33);
    EXPECT_EQ(away->m_pictures[0].m_height, 47);

    pfvector<Banner> banners;
    BannerAble reader;
    ASSERT_TRUE(reader.GetBannerDataFromFile(banners, "Sprite_Yulewood_X1", &m_libraries));
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_STREQ(banners[0].m_text, "What would Christmas be without a Christmas Tree?");
    EXPECT_STREQ(banners[0].m_fields[13], "70");

    SoundsList sounds;
    ASSERT_TRUE(GetSoundsListFromDLL("Sprite_Yulewood_X1", &m_libraries, sounds));
    EXPECT_EQ(sounds.rootPath, "Art\\Sprites\\Toyz\\Yulewood_X1\\Sounds");
    // xmas2 to xmas8 make seven clips. The count is asserted first because front and back need a
    // list that is not empty.
    ASSERT_EQ(sounds.clips.size(), 7u);
    EXPECT_EQ(sounds.clips.front(), "xmas2.wav");
    EXPECT_EQ(sounds.clips.back(), "xmas8.wav");
}

} // namespace
