// ornamentgen: the manifest of an ornament folder, its pictures mapped to the module's palette,
// and the looks it makes. Every fixture folder is written by the test: a manifest and PNG
// pictures with colours chosen so that a swapped channel or a pixel off by one shows.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrnamentManifest.h"
#include "OrnamentPictures.h"
#include "ScratchPath.h"

namespace {

// Packed as 0xRRGGBB. The four shades are the ones kRamps spells as text, so a change to one needs
// the same change to the other, or the painted pixels no longer match a ramp.
constexpr uint32_t kRed0 = 0x6E0A14, kRed1 = 0xDC2832, kBlue0 = 0x0A1E6E, kBlue1 = 0x326EE1;
constexpr uint32_t kCap = 0xC8A028;

// A picture in RGBA; every pixel transparent until painted.
struct Canvas {
    // Rows run from the top, four bytes to a pixel: in a picture 5 wide, pixel (2, 1) starts at
    // byte (1 * 5 + 2) * 4 = 28. Paint does not check its point, so x and y must lie inside the
    // picture.
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void Paint(int x, int y, uint32_t colour, uint8_t alpha = 255) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour), p[3] = alpha;
    }
};

// A 5 x 4 ornament: a cap pixel at (2, 0), red shades below it, not symmetric.
Canvas Hung() {
    // Column 4 stays empty on purpose: the tests paint their extra pixels there without covering
    // one of these.
    Canvas c(5, 4);
    c.Paint(2, 0, kCap);
    c.Paint(1, 1, kRed0);
    c.Paint(2, 1, kRed1);
    c.Paint(3, 2, kRed1);
    c.Paint(0, 3, kRed0);
    return c;
}

// A scratch folder that lives as long as the object: made by the constructor, removed with its
// contents by the destructor. Each row of a table uses a new one, so no picture or manifest is
// left over from the row before.
class OrnamentFolder {
public:
    OrnamentFolder() : m_dir(ScratchPath("-ornament")) { std::filesystem::create_directories(m_dir); }
    ~OrnamentFolder() { std::filesystem::remove_all(m_dir); }

    void Picture(const std::string& name, const Canvas& c) {
        // An ASSERT in a helper leaves only the helper. If the picture cannot be written the test
        // is marked failed, but its caller goes on to Build.
        ASSERT_TRUE(stbi_write_png((m_dir + "/" + name).c_str(), c.width, c.height, 4, c.rgba.data(), c.width * 4));
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Build opens the file.
    void File(const std::string& name, const std::string& text) { std::ofstream(m_dir + "/" + name) << text; }
    std::string Manifest() const { return m_dir + "/ornament.txt"; }
    const std::string& Dir() const { return m_dir; }

    // Writes the string by its length, zero bytes included, which the UTF-16 manifest needs.
    void Bytes(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    }
    // Reads the manifest and builds the pictures; the first error, or "".
    std::string Build(OrnamentPictures& out) {
        // The pictures are built only from a manifest that was read without error, so a manifest
        // fault hides any picture fault. Warnings do not count as errors; they stay in `out`.
        OrnamentManifest manifest;
        std::string error;
        if (!ReadOrnamentManifest(Manifest(), manifest, error) || !BuildOrnamentPictures(manifest, m_dir, out, error))
            return error;
        return "";
    }

private:
    std::string m_dir;
};

const std::string kHeader = "base Test_X1\nname Test\nkind 64\nbanner A test ornament\n";
const std::string kRamps = "ramp red #6E0A14 #DC2832\nramp blue #0A1E6E #326EE1\n";

TEST(OrnamentGenTest, ManifestFaultsNameTheLineAndWhatWasExpected) {
    // `says` begins right after the manifest's path, so each row checks the line number as well as
    // the words. A missing statement has no line of its own: without a HungA line the message
    // gives the last line, here 4.
    const struct {
        const char* name;
        std::string text;
        std::string says;
    } rows[] = {
        {"unknown statement", kHeader + "HungA picture hung.png\ncolour red\n",
         ":6: expected a statement (base, name, kind, banner, HungA, HangingA, ramp, variant, coin), found \"colour\""},
        {"kind the tree never hangs", "base Test_X1\nname Test\nkind 65\n",
         ":3: expected kind 62 (one variant value) or kind 64 (two): the tree hangs only these, found \"65\""},
        {"base name with a space's worth", "base 9Lives\n", ":1: expected a base name"},
        {"picture outside the folder", kHeader + "HungA picture ../tree.png\n",
         ":5: expected a PNG file in the ornament's folder (a plain name ending \".png\"), found \"../tree.png\""},
        {"no hung picture", kHeader, ":4: expected a \"HungA picture FILE\" line, found none by the end of the file"},
        {"two kinds", kHeader + "kind 62\n", ":5: expected one \"kind\" line, found a second one"},
        {"variant B on kind 62",
         "base T_X1\nname T\nkind 62\nbanner b\nHungA picture hung.png\n" + kRamps + "variant B colours red blue\n",
         ":8: expected no variant B on kind 62"},
        {"unknown ramp", kHeader + "HungA picture hung.png\n" + kRamps + "variant A colours red green\n",
         ":8: expected the name of a ramp given by a \"ramp\" line, found \"green\""},
        {"ramps of different lengths", kHeader + "ramp red #6E0A14 #DC2832\nramp blue #0A1E6E\n",
         ":6: expected 2 shades, as ramp \"red\" has, found 1"},
        {"colour not a colour", kHeader + "ramp red #6E0A1 #DC2832\n",
         ":5: expected a colour #RRGGBB, found \"#6E0A1\""},
        {"lean out of range", kHeader + "HungA picture hung.png\nHangingA swing 2 99\n",
         ":6: expected a lean in pixels from -64 to 64, found \"99\""},
        {"picture variant not starting at the hung picture",
         kHeader + "HungA picture hung.png\nvariant B pictures other.png hung.png\n",
         ":6: expected the hung picture \"hung.png\" first (value 0), found \"other.png\""},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        OrnamentFolder folder;
        folder.File("ornament.txt", rows[i].text);
        OrnamentManifest manifest;
        std::string error;
        EXPECT_FALSE(ReadOrnamentManifest(folder.Manifest(), manifest, error)) << "#" << i << " " << rows[i].name;
        // The message is searched for, not compared whole, so a row may stop before the end of the
        // text.
        EXPECT_NE(error.find(folder.Manifest() + rows[i].says), std::string::npos)
            << "#" << i << " " << rows[i].name << ": " << error;
    }
}

TEST(OrnamentGenTest, PicturesThatCannotBeMappedFaithfullyNameTheFileAndPixel) {
    Canvas magenta = Hung();
    // The finished palette holds this very colour in slot 253, the slot of transparent pixels, so
    // an opaque pixel painted in it is refused instead of being taken for a hole.
    magenta.Paint(4, 2, 0xFF00FF);
    Canvas crowded(17, 16); // its last column transparent
    // Fills columns 0 to 15 row by row, one colour to a pixel. Slots 0 to 252 take the first 253
    // colours; the next is i = 253, at x = 253 % 16 = 13, y = 253 / 16 = 15, with red 0xFD, which
    // gives the pixel and the colour in the message. The empty column 16 keeps the picture from
    // being refused for having no transparent pixel.
    for (int i = 0; i < 256; ++i)
        crowded.Paint(i % 16, i / 16, 0x010000u * uint32_t(i) + 7); // 256 colours, all different
    Canvas wide(6, 4);
    // Only the cap is painted, so no pixel has a shade of the red ramp and variant A would have
    // nothing to recolour.
    Canvas noRed(5, 4);
    noRed.Paint(2, 0, kCap);
    const struct {
        const char* name;
        Canvas picture;
        std::string variant;
        std::string says;
    } rows[] = {
        {"opaque magenta", magenta, "", "hung.png: pixel (4, 2) is opaque #FF00FF"},
        {"too many colours", crowded, "", "hung.png: pixel (13, 15) has colour #FD0007, one more than the 253 colours"},
        {"size unlike the hung picture", wide, "variant B pictures hung.png other.png\n",
         "other.png: expected 5 x 4 pixels, as hung.png has, found 6 x 4"},
        {"colour variant that changes nothing", noRed, "variant A colours red blue\n",
         "hung.png: expected pixels in the shades of ramp \"red\""},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        OrnamentFolder folder;
        // A row whose variant names other.png tests that second picture: hung.png is then the
        // sound one and the row's own picture goes to other.png. In the other rows the row's
        // picture is hung.png itself.
        const bool other = rows[i].variant.find("other.png") != std::string::npos;
        folder.Picture("hung.png", other ? Hung() : rows[i].picture);
        if (other) folder.Picture("other.png", rows[i].picture);
        // Crowded: no variant picks colours, so no ramp takes a slot: the 254th colour has none.
        folder.File("ornament.txt", kHeader + "HungA picture hung.png\n" + kRamps + rows[i].variant);
        OrnamentPictures pictures;
        const std::string error = folder.Build(pictures);
        EXPECT_NE(error.find(folder.Dir() + "/" + rows[i].says), std::string::npos)
            << "#" << i << " " << rows[i].name << ": " << error;
    }
}

TEST(OrnamentGenTest, PicturesThatAreNotRightPicturesAreRefused) {
    // With `write` false no file is made and the 1 x 1 canvas only fills the field. The large
    // picture is one pixel over the limit of 256 in width alone.
    const struct {
        const char* name;
        bool write;
        Canvas picture;
        std::string says;
    } rows[] = {
        {"missing", false, Canvas(1, 1), "ornament.txt:5: expected the picture hung.png in "},
        {"too large", true, Canvas(257, 1), "hung.png: expected a picture of at most 256 x 256 pixels, found 257 x 1"},
    };
    for (const auto& row : rows) {
        OrnamentFolder folder;
        if (row.write) folder.Picture("hung.png", row.picture);
        folder.File("ornament.txt", kHeader + "HungA picture hung.png\n");
        OrnamentPictures pictures;
        const std::string error = folder.Build(pictures);
        EXPECT_NE(error.find(folder.Dir() + "/" + row.says), std::string::npos) << row.name << ": " << error;
    }
    // This file exists under the right name but holds plain text, so the fault must come from
    // reading it as a PNG and not from looking for it.
    OrnamentFolder text;
    text.File("hung.png", "not a picture\n");
    text.File("ornament.txt", kHeader + "HungA picture hung.png\n");
    OrnamentPictures pictures;
    EXPECT_NE(text.Build(pictures).find("hung.png: expected a PNG picture"), std::string::npos);
}

TEST(OrnamentGenTest, LooksAreLaidOutPictureByPictureWithMirrorsAndLeanedFrames) {
    OrnamentFolder folder;
    Canvas other = Hung();
    other.Paint(4, 3, kBlue1);
    // Alpha 127 is the highest value that still counts as transparent; 128 would make the pixel
    // opaque. The blue shade under it must therefore not show in the result.
    Canvas faint = Hung();
    faint.Paint(4, 0, kBlue0, 127); // below half: transparent
    folder.Picture("hung.png", faint);
    folder.Picture("other.png", other);
    folder.File("ornament.txt", kHeader + "HungA picture hung.png\nHangingA swing 3 -3\n" + kRamps +
                                    "variant A colours red blue\nvariant B pictures hung.png other.png\ncoin mirror\n");
    OrnamentPictures made;
    ASSERT_EQ(folder.Build(made), "");
    // The hung picture is one frame, and the swing line adds one for each lean, 3 and -3.
    EXPECT_EQ(made.framesPerLook, 3);
    EXPECT_EQ(made.pictureLooks, 2);
    EXPECT_TRUE(made.mirrored);
    EXPECT_EQ(made.colourCount, 2);
    EXPECT_EQ(made.shadeCount, 2);
    // First the 3 shown frames, then the looks: 2 pictures, each plain and mirrored, with 3 frames
    // each, 15 in all. Frame f of look n is at 3 + 3 * n + f, so look 1 starts at 6 and look 2 at
    // 9. The two colours add no pictures, because a colour look changes palette entries and not
    // pixels.
    ASSERT_EQ(made.pictures.size(), 3u + 2 * 2 * 3);

    // Ramps first (red 0, 1; blue 2, 3), then the cap as the first other colour met.
    const auto at = [&](size_t picture, int x, int y) { return made.pictures[picture].At(x, y); };
    // Puts a slot's three palette bytes together as 0xRRGGBB, to compare with the colour
    // constants; slot 3 is bytes 9 to 11.
    const auto rgb = [&](int slot) {
        return uint32_t(made.rgb[slot * 3]) << 16 | uint32_t(made.rgb[slot * 3 + 1]) << 8 | made.rgb[slot * 3 + 2];
    };
    EXPECT_EQ(rgb(0), kRed0);
    EXPECT_EQ(rgb(3), kBlue1);
    EXPECT_EQ(rgb(253), 0xFF00FFu);
    EXPECT_EQ(at(3, 2, 0), 4) << "the cap takes the first free slot";
    EXPECT_EQ(at(3, 1, 1), 0);
    EXPECT_EQ(at(3, 2, 1), 1);
    EXPECT_EQ(at(3, 4, 0), 253) << "alpha 127 is transparent";
    // Look 1: the hung picture mirrored.
    EXPECT_EQ(at(6, 3, 1), 0);
    // In a picture 5 wide the mirror sends x to 4 - x: (0, 3) lands on (4, 3), and (1, 1) on (3,
    // 1).
    EXPECT_EQ(at(6, 4, 3), 0);
    // Look 2: the other picture; its blue shade keeps its own slot.
    EXPECT_EQ(at(9, 4, 3), 3);
    // Frame 1 of look 0 leans 3 to the right at the lowest row: row y moves floor(3y/3) = y.
    EXPECT_EQ(at(4, 2, 0), 4);
    EXPECT_EQ(at(4, 3, 3), 0) << "(0, 3) moved 3 to the right";
    // The place a leaned pixel left must turn transparent, or the old pixel would show beside the
    // moved one.
    EXPECT_EQ(at(4, 0, 3), 253);
    // Frame 2 leans 3 to the left: (3, 2) moves to (1, 2).
    EXPECT_EQ(at(5, 1, 2), 1);
    // The shown pictures start as look 0.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(made.pictures[i].pixels, made.pictures[3 + i].pixels) << i;
}

// The kit's messages for what toy makers get wrong most: each row a folder and the exact
// message (DIR stands for the folder), or the warnings of a folder that builds.
TEST(OrnamentGenTest, KitMessagesSayWhatIsWrongAndWhatToDo) {
    Canvas opaque(5, 4);
    // Every pixel is opaque, the corners too, as in a picture exported without its alpha channel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) opaque.Paint(x, y, kCap);
    Canvas smoothed(5, 4); // Hung() as a smoothing scaler leaves it: every shade a little off
    smoothed.Paint(2, 0, kCap);
    // One off in each channel gives #6F0B15, the pixel the message names as nearest. Its squared
    // differences add up to 3, against 4 for the pixel below, which is 2 off in red alone. Plain
    // differences would favour the other pixel, 2 against 3, so the choice of measure shows in the
    // expected text.
    smoothed.Paint(1, 1, kRed0 + 0x010101);
    smoothed.Paint(2, 1, kRed1 - 0x020000);
    // Has the first blue shade and no red one. It must build when variant A lists blue first,
    // while Hung(), which has only red shades, must fail with that same manifest.
    Canvas blue(5, 4);
    blue.Paint(2, 0, kCap);
    blue.Paint(1, 1, kBlue0);
    Canvas edged = Hung();
    // Alpha 200 reaches 128 and stays as an opaque pixel; alpha 40 does not and vanishes. Both
    // points are empty in Hung(), so the warning counts exactly 2 pixels, and its example is the
    // upper one.
    edged.Paint(4, 0, kRed1, 200); // anti-aliased edge pixels: one becomes opaque, one vanishes
    edged.Paint(4, 3, kRed1, 40);
    const std::string hung = "HungA picture hung.png\n";
    // Value 0 of variant A is the ramp named first on the variant line, here red, whatever the
    // order of the ramp lines.
    const std::string redFirst = kRamps + "variant A colours red blue\n";
    // A row with empty `says` must build. The UTF-16 text is given with its length, 6, because a
    // plain literal would end at its first zero byte. In the names beyond ASCII a \x escape takes
    // in each hex digit that follows, so text after one must not begin with a digit or a letter
    // from a to f unless the literal is split.
    const struct {
        const char* name;
        std::string manifest; // as ornament.txt, unless manifestName says otherwise
        std::string manifestName;
        std::vector<std::pair<std::string, Canvas>> pictures;
        std::string says;    // "" when it builds
        std::string warning; // the one warning expected, or ""
    } rows[] = {
        {"a picture with no transparent pixel",
         kHeader + hung,
         "ornament.txt",
         {{"hung.png", opaque}},
         "DIR/hung.png: expected transparent pixels around the ornament, found none (every pixel has alpha 128 or "
         "more): exported without transparency? Export it with its alpha channel and a transparent background, or "
         "the ornament hangs as an opaque box",
         ""},
        {"edge pixels partly transparent",
         kHeader + hung + redFirst,
         "ornament.txt",
         {{"hung.png", edged}},
         "",
         "DIR/hung.png: warning: 2 pixels are partly transparent (alpha 1 to 254), for example pixel (4, 0) with "
         "alpha 200: a toy's pixels are opaque or transparent, so those of alpha 128 and more (1) become opaque in "
         "their blended colour, which no colour look changes, and the others (1) vanish. For clean edges, paint and "
         "export without anti-aliasing (alpha 0 or 255 only)"},
        {"shades blended by smoothing",
         kHeader + hung + redFirst,
         "ornament.txt",
         {{"hung.png", smoothed}},
         "DIR/hung.png: expected pixels in the shades of ramp \"red\" (#6E0A14 #DC2832), the ramp variant A's value "
         "0 picks: they are the pixels its other values recolour, and without them the variant changes nothing; "
         "found none: the nearest is pixel (1, 1), #6F0B15, near #6E0A14 but not it. Paint with the ramp's exact "
         "shades (a picture scaled or painted with smoothing blends them into others)",
         ""},
        {"the recoloured ramp is the one value 0 picks, not the manifest's first",
         kHeader + hung + kRamps + "variant A colours blue red\n",
         "ornament.txt",
         {{"hung.png", Hung()}},
         "DIR/hung.png: expected pixels in the shades of ramp \"blue\" (#0A1E6E #326EE1), the ramp variant A's "
         "value 0 picks: they are the pixels its other values recolour, and without them the variant changes "
         "nothing; found none: the nearest is pixel (1, 1), #6E0A14, near #0A1E6E but not it. Paint with the ramp's "
         "exact shades (a picture scaled or painted with smoothing blends them into others)",
         ""},
        {"painted in the ramp value 0 picks",
         kHeader + hung + kRamps + "variant A colours blue red\n",
         "ornament.txt",
         {{"hung.png", blue}},
         "",
         ""},
        {"a swing frame that is missing",
         kHeader + hung + "HangingA pictures hung.png s2.png\n",
         "ornament.txt",
         {{"hung.png", Hung()}},
         "DIR/ornament.txt:6: expected the picture s2.png in DIR/, found no such file",
         ""},
        {"a picture named in another case",
         kHeader + hung,
         "ornament.txt",
         {{"Hung.png", Hung()}},
         "DIR/ornament.txt:5: expected the picture hung.png in DIR/, found only Hung.png, whose name differs in "
         "case: name the file and the line alike",
         ""},
        {"the manifest named in another case",
         kHeader + hung,
         "Ornament.txt",
         {{"hung.png", Hung()}},
         "DIR/ornament.txt: expected the ornament's manifest, found only Ornament.txt, whose name differs in case: "
         "name it ornament.txt, all in lower case",
         ""},
        {"no manifest",
         "",
         "",
         {{"hung.png", Hung()}},
         "DIR/ornament.txt: expected the ornament's manifest, found no such file",
         ""},
        {"a manifest with a UTF-8 byte-order mark",
         "\xEF\xBB\xBF# with a mark\n" + kHeader + hung,
         "ornament.txt",
         {{"hung.png", Hung()}},
         "",
         ""},
        {"a manifest in UTF-16",
         std::string("\xFF\xFE#\0 \0", 6) + kHeader,
         "ornament.txt",
         {},
         "DIR/ornament.txt: expected a manifest in ASCII text, found UTF-16 text (it begins with the bytes FF FE): "
         "save it as plain text (ASCII or UTF-8)",
         ""},
        {"a display name beyond ASCII",
         "base T_X1\nname Sch\xC3\xB6ne\n",
         "ornament.txt",
         {},
         "DIR/ornament.txt:2: expected a display name of 1 to 31 printable ASCII characters, no '\"' or '\\', found "
         "\"Sch\xC3\xB6ne\"",
         ""},
        {"a banner beyond ASCII",
         "banner Fr\xC3\xB6hlich\n",
         "ornament.txt",
         {},
         "DIR/ornament.txt:1: expected a banner text of 1 to 200 printable ASCII characters, found \"Fr\xC3\xB6hlich\"",
         ""},
        {"a base name beyond ASCII",
         "base \xC3\x84pfel_X1\n",
         "ornament.txt",
         {},
         "DIR/ornament.txt:1: expected a base name: an ASCII letter, then ASCII letters, digits or '_', at most 24, "
         "found \"\xC3\x84pfel_X1\"",
         ""},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const auto& row = rows[i];
        OrnamentFolder folder;
        // An empty manifest name means that no manifest is written. A name in another case is
        // written as given, so the reader must notice the difference itself.
        if (!row.manifestName.empty()) folder.Bytes(row.manifestName, row.manifest);
        for (const auto& [name, canvas] : row.pictures) folder.Picture(name, canvas);
        OrnamentPictures pictures;
        // Copies, because the row is const and DIR becomes a different folder in each round.
        std::string says = row.says, warning = row.warning;
        // A message can name the folder more than once, so each text is searched until no DIR is
        // left. The search starts again from the front every time, which needs a folder path that
        // does not itself contain DIR.
        for (std::string* text : {&says, &warning})
            for (size_t at; (at = text->find("DIR")) != std::string::npos;) text->replace(at, 3, folder.Dir());
        // Compared whole, unlike in the tests above: here the wording, with its advice to the toy
        // maker, is what is tested.
        EXPECT_EQ(folder.Build(pictures), says) << "#" << i << " " << row.name;
        // Warnings matter only for a folder that builds. The whole list is compared, so a row
        // without an expected warning also fails when an unexpected one appears.
        if (says.empty()) {
            EXPECT_EQ(pictures.warnings,
                      warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning})
                << "#" << i << " " << row.name;
        }
    }
}

} // namespace
#endif
