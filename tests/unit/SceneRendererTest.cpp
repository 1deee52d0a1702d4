// The renderer on small pictures made here: palette lookup with red and blue apart, index 253
// left transparent, clipping at every edge, the drawing order of z-fixed sprites, the shelf.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ScratchPath.h"
#include "SceneRenderer.h"

namespace {

// Index i is (i, 255 - i, i / 2), except a few marked entries, so a swapped channel shows.
std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> p(256 * 3);
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<uint8_t>(i);
        p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<uint8_t>(i / 2);
    }
    return p;
}

uint32_t Colour(int index) { return (uint32_t(index) << 16) | (uint32_t(255 - index) << 8) | uint32_t(index / 2); }

// A 3 x 2 picture, no symmetry: row 0 is 10 11 253, row 1 is 12 253 13.
FilmPicture Odd() { return FilmPicture{3, 2, {10, 11, 253, 12, 253, 13}}; }

FilmPicture Solid(int w, int h, uint8_t index) {
    return FilmPicture{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h, index)};
}

constexpr uint32_t kBack = 0x010203;

TEST(SceneRenderer, DrawsThroughThePaletteAndSkipsIndex253) {
    Canvas canvas(5, 4, kBack);
    const SharedBytes palette = TestPalette();
    ASSERT_TRUE(DrawPicture(canvas, Odd(), palette, {1, 1}));
    struct Pixel {
        int x, y;
        uint32_t rgb;
    } expected[] = {
        {1, 1, Colour(10)}, {2, 1, Colour(11)}, {3, 1, kBack}, // 253 is transparent
        {1, 2, Colour(12)}, {2, 2, kBack},      {3, 2, Colour(13)}, {0, 0, kBack},
        {4, 3, kBack},      {0, 1, kBack},      {1, 3, kBack},
    };
    for (const Pixel& p : expected) {
        EXPECT_EQ(canvas.At(p.x, p.y), p.rgb) << "pixel (" << p.x << ", " << p.y << ")";
    }
}

TEST(SceneRenderer, ClipsAtEveryEdge) {
    const SharedBytes palette = TestPalette();
    struct Row {
        const char* name;
        XPoint at;
        int painted; // pixels of the 3 x 2 picture's four opaque ones that land on a 4 x 3 canvas
    } rows[] = {
        {"inside", {0, 0}, 4},
        {"off the left by one", {-1, 0}, 2},
        {"off the right by one", {2, 0}, 3},
        {"off the top by one", {0, -1}, 2},
        {"off the bottom by one", {0, 2}, 2},
        {"wholly outside", {10, 10}, 0},
        {"far negative", {-100000, -100000}, 0},
    };
    for (const Row& row : rows) {
        Canvas canvas(4, 3, kBack);
        ASSERT_TRUE(DrawPicture(canvas, Odd(), palette, row.at)) << row.name;
        int painted = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) painted += canvas.At(x, y) != kBack;
        }
        EXPECT_EQ(painted, row.painted) << row.name;
    }
}

TEST(SceneRenderer, RefusesShortPalettesAndShortPixelRows) {
    Canvas canvas(4, 4, kBack);
    std::vector<uint8_t> shortPalette(255 * 3, 7);
    EXPECT_FALSE(DrawPicture(canvas, Odd(), shortPalette, {0, 0}));
    EXPECT_EQ(canvas.At(0, 0), kBack);
    // A picture claiming more rows than its pixels hold draws the rows it has.
    FilmPicture truncated{3, 4, {10, 10, 10}};
    EXPECT_TRUE(DrawPicture(canvas, truncated, TestPalette(), {0, 0}));
    EXPECT_EQ(canvas.At(0, 0), Colour(10));
    EXPECT_EQ(canvas.At(0, 1), kBack);
}

RenderSprite Sprite(int id, int partner = -1, int mode = -1) {
    RenderSprite s;
    s.id = id;
    s.zFixPartner = partner;
    s.zFixMode = mode;
    return s;
}

std::string IdsInOrder(const std::vector<RenderSprite>& list) {
    std::string ids;
    for (std::size_t i : DrawOrder(list)) ids += std::to_string(list[i].id) + " ";
    return ids;
}

TEST(SceneRenderer, DrawOrderPutsZFixedSpritesNextToTheirPartner) {
    struct Row {
        const char* name;
        std::vector<RenderSprite> frontToBack;
        const char* backFirst;
    } rows[] = {
        {"plain list is drawn reversed", {Sprite(1), Sprite(2), Sprite(3)}, "3 2 1 "},
        {"ornament listed behind its tree comes in front", {Sprite(1), Sprite(2), Sprite(3, 2, 2)}, "2 3 1 "},
        {"two ornaments keep their order", {Sprite(4, 1, 2), Sprite(1), Sprite(5, 1, 2)}, "1 5 4 "},
        {"behind the partner", {Sprite(1), Sprite(2, 1, 1), Sprite(3)}, "3 2 1 "},
        {"mode 1 goes right behind, even if listed in front", {Sprite(2, 3, 1), Sprite(1), Sprite(3)}, "2 3 1 "},
        {"missing partner counts as no fix", {Sprite(1, 9, 2), Sprite(2)}, "2 1 "},
        {"mode -1 counts as no fix", {Sprite(1, 2, -1), Sprite(2)}, "2 1 "},
        {"chain", {Sprite(3, 2, 2), Sprite(2, 1, 2), Sprite(1)}, "1 2 3 "},
        {"ring is cut, nothing lost", {Sprite(1, 2, 2), Sprite(2, 1, 2)}, "1 2 "},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IdsInOrder(row.frontToBack), row.backFirst) << row.name;
    }
}

TEST(SceneRenderer, SceneDrawsAreaInOrderAndShelfBelow) {
    const SharedBytes palette = TestPalette();
    const FilmPicture tree = Solid(6, 6, 40);
    const FilmPicture ornament = Solid(2, 2, 90);
    const FilmPicture away = Solid(3, 3, 200);
    const FilmPicture low = Solid(2, 4, 60); // reaches below the area

    std::vector<RenderSprite> list;
    RenderSprite ornamentSprite = Sprite(2, 1, kZFixInFront);
    ornamentSprite.at = {2, 2};
    ornamentSprite.picture = &ornament;
    ornamentSprite.palette = &palette;
    RenderSprite treeSprite = Sprite(1);
    treeSprite.at = {0, 0};
    treeSprite.picture = &tree;
    treeSprite.palette = &palette;
    RenderSprite shelved = Sprite(3);
    shelved.shelved = true;
    shelved.at = {0, 0}; // ignored: shelved toys sit on the shelf
    shelved.picture = &tree;
    shelved.palette = &palette;
    shelved.awayPicture = &away;
    shelved.awayPalette = &palette;
    RenderSprite lowSprite = Sprite(4);
    lowSprite.at = {10, 8};
    lowSprite.picture = &low;
    lowSprite.palette = &palette;
    RenderSprite noPicture = Sprite(5);
    // Listed tree-first (front), as a list without z-fix order would have it.
    list = {treeSprite, ornamentSprite, shelved, lowSprite, noPicture};

    RenderLayout layout;
    layout.areaWidth = 16;
    layout.areaHeight = 10;
    layout.shelfHeight = 14;
    layout.areaColour = 0x112233;
    layout.shelfColour = 0x445566;
    RenderCount count;
    const Canvas canvas = RenderScene(list, layout, count);
    EXPECT_EQ(canvas.width, 16);
    EXPECT_EQ(canvas.height, 24);
    EXPECT_EQ(count.drawn, 3);
    EXPECT_EQ(count.shelved, 1);
    EXPECT_EQ(count.skipped, 1);
    struct Pixel {
        const char* what;
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {"tree", 0, 0, Colour(40)},
        {"ornament in front of the tree", 2, 2, Colour(90)},
        {"ornament's last pixel", 3, 3, Colour(90)},
        {"tree beside the ornament", 4, 4, Colour(40)},
        {"area background", 15, 0, 0x112233},
        {"low sprite in the area", 10, 9, Colour(60)},
        {"low sprite clipped at the shelf", 10, 10, 0x445566},
        {"away picture on the shelf", 8, 18, Colour(200)},
        {"away picture's last pixel", 10, 20, Colour(200)},
        {"shelf background", 15, 23, 0x445566},
        {"nothing drawn where the shelved toy stood", 7, 0, 0x112233},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(canvas.At(p.x, p.y), p.rgb) << p.what;
    }
}

// The shelf, left to right: a toy's away picture, or its own picture when it has none; each
// drawn one gets a slot that says where it is, and a toy with no picture at all gets none.
TEST(SceneRenderer, ShelfShowsAwayOrOwnPicturesInSlots) {
    const SharedBytes palette = TestPalette();
    const FilmPicture own = Solid(2, 3, 70);
    const FilmPicture away = Solid(4, 2, 200);
    RenderSprite withAway = Sprite(1);
    withAway.shelved = true;
    withAway.picture = &own;
    withAway.palette = &palette;
    withAway.awayPicture = &away;
    withAway.awayPalette = &palette;
    RenderSprite ownOnly = Sprite(2);
    ownOnly.shelved = true;
    ownOnly.picture = &own;
    ownOnly.palette = &palette;
    RenderSprite nothing = Sprite(3);
    nothing.shelved = true;
    RenderLayout layout;
    layout.areaWidth = 30;
    layout.areaHeight = 4;
    layout.shelfHeight = 16;
    RenderCount count;
    // Front to back: drawn back first, so the away picture comes first on the shelf.
    const Canvas canvas = RenderScene({nothing, ownOnly, withAway}, layout, count);
    EXPECT_EQ(count.shelved, 2);
    EXPECT_EQ(count.skipped, 1);
    ASSERT_EQ(count.shelfSlots.size(), 2u);
    EXPECT_EQ(count.shelfSlots[0].id, 1);
    auto text = [](const XRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(text(count.shelfSlots[0].rect), "8,12,12,14");
    EXPECT_EQ(count.shelfSlots[1].id, 2);
    EXPECT_EQ(text(count.shelfSlots[1].rect), "20,12,22,15");
    EXPECT_EQ(canvas.At(8, 12), Colour(200));
    EXPECT_EQ(canvas.At(21, 14), Colour(70));
}

TEST(SceneRenderer, WritesAPngFile) {
    Canvas canvas(7, 5, 0xFF0000);
    const std::string path = ScratchPath(".png");
    ASSERT_EQ(WritePng(path, canvas), "");
    std::ifstream in(path, std::ios::binary);
    std::string head(24, '\0');
    in.read(&head[0], 24);
    EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // IHDR: width and height, big-endian, at offsets 16 and 20.
    EXPECT_EQ(head.substr(16, 8), std::string("\0\0\0\x07\0\0\0\x05", 8));
    std::remove(path.c_str());
    EXPECT_NE(WritePng("/nonexistent/dir/x.png", canvas), "");
}

} // namespace
