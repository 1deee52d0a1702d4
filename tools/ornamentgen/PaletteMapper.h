// Mapping an ornament's RGBA pictures to palette indices, and the palette that makes.
//
// The palette of an ornament module is made from its manifest and pictures: slots 0 to
// R x S - 1 hold the manifest's R colour ramps of S shades each (ramp r, shade s at r x S + s),
// then every other colour the pictures use, in the order they are met (pictures in manifest
// order, rows top-down). Slot 253 is the transparent index, magenta; 254 and 255 stay black.
// A pixel whose alpha is below 128 is transparent; any other pixel keeps its colour exactly.
// A picture cannot be mapped faithfully, and the mapping stops with
// "FILE: pixel (x, y) ...", when an opaque pixel is magenta (#FF00FF, the colour that marks
// transparency in the toy's palette) or when the ornament uses more than 253 colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IndexedBitmap.h"
#include "PngPicture.h"

constexpr uint8_t kTransparentIndex = 253;
constexpr int kOpaqueSlots = 253; // indices 0 to 252

class PaletteMapper {
public:
    // Puts the ramps' shades (0xRRGGBB) first; false when they are more than the palette holds.
    bool AddRamps(const std::vector<std::vector<uint32_t>>& ramps, std::string& error);
    bool Map(const RgbaPicture& picture, IndexedPicture& out, std::string& error);
    // 256 x (red, green, blue).
    std::vector<uint8_t> Rgb() const;
    size_t ColourCount() const { return m_colours.size(); }

private:
    int SlotOf(uint32_t colour) const;

    std::vector<uint32_t> m_colours; // by slot
};

// "#RRGGBB"
std::string ColourText(uint32_t colour);
