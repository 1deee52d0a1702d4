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

constexpr uint32_t kRed0 = 0x6E0A14, kRed1 = 0xDC2832, kBlue0 = 0x0A1E6E, kBlue1 = 0x326EE1;
constexpr uint32_t kCap = 0xC8A028;

// A picture in RGBA; every pixel transparent until painted.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void Paint(int x, int y, uint32_t colour, uint8_t alpha = 255)
    {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour), p[3] = alpha;
    }
};

// A 5 x 4 ornament: a cap pixel at (2, 0), red shades below it, not symmetric.
Canvas Hung()
{
    Canvas c(5, 4);
    c.Paint(2, 0, kCap);
    c.Paint(1, 1, kRed0);
    c.Paint(2, 1, kRed1);
    c.Paint(3, 2, kRed1);
    c.Paint(0, 3, kRed0);
    return c;
}

class OrnamentFolder {
public:
    OrnamentFolder() : m_dir(ScratchPath("-ornament"))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~OrnamentFolder() { std::filesystem::remove_all(m_dir); }

    void Picture(const std::string& name, const Canvas& c)
    {
        ASSERT_TRUE(stbi_write_png((m_dir + "/" + name).c_str(), c.width, c.height, 4, c.rgba.data(), c.width * 4));
    }
    void File(const std::string& name, const std::string& text) { std::ofstream(m_dir + "/" + name) << text; }
    std::string Manifest() const { return m_dir + "/ornament.txt"; }
    const std::string& Dir() const { return m_dir; }

    // Reads the manifest and builds the pictures; the first error, or "".
    std::string Build(OrnamentPictures& out)
    {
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

TEST(OrnamentGenTest, ManifestFaultsNameTheLineAndWhatWasExpected)
{
    const struct {
        const char* name;
        std::string text;
        std::string says;
    } rows[] = {
        {"unknown statement", kHeader + "HungA picture hung.png\ncolour red\n",
         ":6: expected a statement (base, name, kind, banner, HungA, HangingA, ramp, variant, coin, sprite), found \"colour\""},
        {"kind the tree never hangs", "base Test_X1\nname Test\nkind 65\n",
         ":3: expected kind 62 (one variant value) or kind 64 (two): the tree hangs only these, found \"65\""},
        {"base name with a space's worth", "base 9Lives\n", ":1: expected a base name"},
        {"picture outside the folder", kHeader + "HungA picture ../tree.png\n",
         ":5: expected a PNG file in the ornament's folder (a plain name ending \".png\"), found \"../tree.png\""},
        {"no hung picture", kHeader, ":4: expected a \"HungA picture FILE\" line, found none by the end of the file"},
        {"two kinds", kHeader + "kind 62\n", ":5: expected one \"kind\" line, found a second one"},
        {"variant B on kind 62", "base T_X1\nname T\nkind 62\nbanner b\nHungA picture hung.png\n" + kRamps +
                                     "variant B colours red blue\n",
         ":8: expected no variant B on kind 62"},
        {"unknown ramp", kHeader + "HungA picture hung.png\n" + kRamps + "variant A colours red green\n",
         ":8: expected the name of a ramp given by a \"ramp\" line, found \"green\""},
        {"ramps of different lengths", kHeader + "ramp red #6E0A14 #DC2832\nramp blue #0A1E6E\n",
         ":6: expected 2 shades, as ramp \"red\" has, found 1"},
        {"colour not a colour", kHeader + "ramp red #6E0A1 #DC2832\n", ":5: expected a colour #RRGGBB, found \"#6E0A1\""},
        {"lean out of range", kHeader + "HungA picture hung.png\nHangingA swing 2 99\n",
         ":6: expected a lean in pixels from -64 to 64, found \"99\""},
        {"sprite class that is no class name", kHeader + "sprite My-Cane\n",
         ":5: expected sprite CLASS: a C++ class name (letters, digits, '_') declared in CLASS.h, found \"My-Cane\""},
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
        EXPECT_NE(error.find(folder.Manifest() + rows[i].says), std::string::npos)
            << "#" << i << " " << rows[i].name << ": " << error;
    }
}

TEST(OrnamentGenTest, PicturesThatCannotBeMappedFaithfullyNameTheFileAndPixel)
{
    Canvas magenta = Hung();
    magenta.Paint(4, 2, 0xFF00FF);
    Canvas crowded(16, 16);
    for (int i = 0; i < 256; ++i)
        crowded.Paint(i % 16, i / 16, 0x010000u * uint32_t(i) + 7); // 256 colours, all different
    Canvas wide(6, 4);
    Canvas noRed(5, 4);
    noRed.Paint(2, 0, kCap);
    const struct {
        const char* name;
        Canvas picture;
        std::string variant;
        std::string says;
    } rows[] = {
        {"opaque magenta", magenta, "", "hung.png: pixel (4, 2) is opaque #FF00FF"},
        {"too many colours", crowded, "",
         "hung.png: pixel (13, 15) has colour #FD0007, one more than the 253 colours"},
        {"size unlike the hung picture", wide, "variant B pictures hung.png other.png\n",
         "other.png: expected 5 x 4 pixels, as hung.png has, found 6 x 4"},
        {"colour variant that changes nothing", noRed, "variant A colours red blue\n",
         "hung.png: expected pixels in the shades of ramp \"red\""},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        OrnamentFolder folder;
        const bool other = rows[i].variant.find("other.png") != std::string::npos;
        folder.Picture("hung.png", other ? Hung() : rows[i].picture);
        if (other)
            folder.Picture("other.png", rows[i].picture);
        // Crowded: no variant picks colours, so no ramp takes a slot: the 254th colour has none.
        folder.File("ornament.txt", kHeader + "HungA picture hung.png\n" + kRamps + rows[i].variant);
        OrnamentPictures pictures;
        const std::string error = folder.Build(pictures);
        EXPECT_NE(error.find(folder.Dir() + "/" + rows[i].says), std::string::npos)
            << "#" << i << " " << rows[i].name << ": " << error;
    }
}

TEST(OrnamentGenTest, PicturesThatAreNotRightPicturesAreRefused)
{
    const struct {
        const char* name;
        bool write;
        Canvas picture;
        std::string says;
    } rows[] = {
        {"missing", false, Canvas(1, 1), "hung.png: cannot be read"},
        {"too large", true, Canvas(257, 1), "hung.png: expected a picture of at most 256 x 256 pixels, found 257 x 1"},
    };
    for (const auto& row : rows) {
        OrnamentFolder folder;
        if (row.write)
            folder.Picture("hung.png", row.picture);
        folder.File("ornament.txt", kHeader + "HungA picture hung.png\n");
        OrnamentPictures pictures;
        EXPECT_NE(folder.Build(pictures).find(folder.Dir() + "/" + row.says), std::string::npos) << row.name;
    }
    OrnamentFolder text;
    text.File("hung.png", "not a picture\n");
    text.File("ornament.txt", kHeader + "HungA picture hung.png\n");
    OrnamentPictures pictures;
    EXPECT_NE(text.Build(pictures).find("hung.png: expected a PNG picture"), std::string::npos);
}

TEST(OrnamentGenTest, LooksAreLaidOutPictureByPictureWithMirrorsAndLeanedFrames)
{
    OrnamentFolder folder;
    Canvas other = Hung();
    other.Paint(4, 3, kBlue1);
    Canvas faint = Hung();
    faint.Paint(4, 0, kBlue0, 127); // below half: transparent
    folder.Picture("hung.png", faint);
    folder.Picture("other.png", other);
    folder.File("ornament.txt", kHeader + "HungA picture hung.png\nHangingA swing 3 -3\n" + kRamps +
                                    "variant A colours red blue\nvariant B pictures hung.png other.png\ncoin mirror\n");
    OrnamentPictures made;
    ASSERT_EQ(folder.Build(made), "");
    EXPECT_EQ(made.framesPerLook, 3);
    EXPECT_EQ(made.pictureLooks, 2);
    EXPECT_TRUE(made.mirrored);
    EXPECT_EQ(made.colourCount, 2);
    EXPECT_EQ(made.shadeCount, 2);
    ASSERT_EQ(made.pictures.size(), 3u + 2 * 2 * 3);

    // Ramps first (red 0, 1; blue 2, 3), then the cap as the first other colour met.
    const auto at = [&](size_t picture, int x, int y) { return made.pictures[picture].At(x, y); };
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
    EXPECT_EQ(at(6, 4, 3), 0);
    // Look 2: the other picture; its blue shade keeps its own slot.
    EXPECT_EQ(at(9, 4, 3), 3);
    // Frame 1 of look 0 leans 3 to the right at the lowest row: row y moves floor(3y/3) = y.
    EXPECT_EQ(at(4, 2, 0), 4);
    EXPECT_EQ(at(4, 3, 3), 0) << "(0, 3) moved 3 to the right";
    EXPECT_EQ(at(4, 0, 3), 253);
    // Frame 2 leans 3 to the left: (3, 2) moves to (1, 2).
    EXPECT_EQ(at(5, 1, 2), 1);
    // The shown pictures start as look 0.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(made.pictures[i].pixels, made.pictures[3 + i].pixels) << i;
}

} // namespace
#endif
