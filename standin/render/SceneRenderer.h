// The renderer: the scene drawn as the host draws it, into an RGB picture.
//
// The shown area fills the top of the canvas, sprites back to front, each its current strip
// picture in its strip's palette; palette index 253 is transparent. A sprite z-fixed to another
// is drawn right in front of it (mode 2) or right behind it (mode 1), whatever its place in the
// list. Below the area runs the shelf: every shelved sprite as its away picture, left to right;
// a toy that has none (the sample ornaments) shows its current picture there instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Filmstrip.h"

constexpr uint8_t kTransparentIndex = 253;

// Top-down rows of width x 3 bytes (red, green, blue).
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Canvas(int w, int h, uint32_t fill); // fill is 0xRRGGBB
    uint32_t At(int x, int y) const;     // 0xRRGGBB
};

// One sprite as the renderer needs it. Pictures and palettes are borrowed, may be null.
struct RenderSprite {
    int id = 0;
    XPoint at{0, 0};
    const FilmPicture* picture = nullptr;
    const SharedBytes* palette = nullptr; // 256 x (red, green, blue)
    int zFixPartner = -1;                 // id of the sprite it is z-fixed to, -1 when none
    int zFixMode = -1;
    bool shelved = false;
    const FilmPicture* awayPicture = nullptr;
    const SharedBytes* awayPalette = nullptr;
};

struct RenderLayout {
    int areaWidth = 640;
    int areaHeight = 480;
    int shelfHeight = 96;
    uint32_t areaColour = 0xDCE8F0;
    uint32_t shelfColour = 0x8A5A33;
};

// Where a shelved sprite's away picture was drawn, so that a window can find it under the mouse.
struct ShelfSlot {
    int id = 0;
    XRect rect{0, 0, 0, 0}; // in canvas pixels
};

// What a render did, for reports and tests.
struct RenderCount {
    int drawn = 0;                     // sprites drawn in the area
    int shelved = 0;                   // away pictures drawn on the shelf
    int skipped = 0;                   // sprites without a picture or a whole palette
    std::vector<ShelfSlot> shelfSlots; // one per away picture drawn, left to right
};

// Draws `picture` with its top-left corner at `at`, clipped to the canvas. False (and nothing
// drawn) when the palette has fewer than 256 entries.
bool DrawPicture(Canvas& canvas, const FilmPicture& picture, const SharedBytes& palette, XPoint at);

// The order to draw `frontToBack` in, back first, as indices into it.
std::vector<std::size_t> DrawOrder(const std::vector<RenderSprite>& frontToBack);

// Draws the area's sprites and the shelf. `frontToBack` holds both; `shelved` tells them apart.
Canvas RenderScene(const std::vector<RenderSprite>& frontToBack, const RenderLayout& layout, RenderCount& count);

// `canvas` as the bytes of a PNG file; false (and `png` empty) when it cannot be encoded.
bool EncodePng(const Canvas& canvas, std::string& png);

// Writes `canvas` as a PNG file. "" on success, else the reason.
std::string WritePng(const std::string& path, const Canvas& canvas);
