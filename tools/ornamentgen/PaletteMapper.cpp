// Mapping pictures to an ornament's palette (rules in PaletteMapper.h).
#include "PaletteMapper.h"

#include <cstdio>

namespace {
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint8_t kOpaqueAlpha = 128;
} // namespace

// Eight characters hold '#', six digits and the closing zero; the mask keeps a larger value from
// needing more digits.
std::string ColourText(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

bool PaletteMapper::AddRamps(const std::vector<std::vector<uint32_t>>& ramps, std::string& error) {
    for (const std::vector<uint32_t>& ramp : ramps)
        for (uint32_t shade : ramp) {
            // Tested before each push, so exactly 253 shades fit and the next one fails. Shades
            // pushed before that stay in the mapper.
            if (m_colours.size() == kOpaqueSlots) {
                error = "the ramps have more shades than the palette's 253 colours";
                return false;
            }
            m_colours.push_back(shade); // a shade used twice keeps both slots: ramps map by place
        }
    return true;
}

// Returns the lowest slot with this colour. When two ramps share a shade, pixels of that colour
// therefore go to the earlier ramp.
int PaletteMapper::SlotOf(uint32_t colour) const {
    for (size_t i = 0; i < m_colours.size(); ++i)
        if (m_colours[i] == colour) return static_cast<int>(i);
    return -1;
}

// The palette carries over from call to call, so a colour met in an earlier picture keeps its
// slot. On failure out is untouched, but colours already added remain.
bool PaletteMapper::Map(const RgbaPicture& picture, IndexedPicture& out, std::string& error) {
    IndexedPicture mapped;
    mapped.width = picture.width;
    mapped.height = picture.height;
    mapped.pixels.assign(static_cast<size_t>(picture.width) * picture.height, kTransparentIndex);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y) * picture.width + x;
            const uint8_t* p = &picture.rgba[at * 4];
            if (p[3] < kOpaqueAlpha) continue;
            const uint32_t colour = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            const std::string where = picture.path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            // Comes before the slot lookup, so opaque magenta is refused even when a ramp contains
            // it.
            if (colour == kMagenta) {
                error = where + " is opaque #FF00FF, the colour that marks transparent pixels in the toy's "
                                "palette: make it transparent (alpha below 128) or paint it another colour";
                return false;
            }
            int slot = SlotOf(colour);
            if (slot < 0) {
                // Keeps new slots at 252 or below: they fit the byte stored per pixel and cannot
                // collide with the transparent index.
                if (m_colours.size() == kOpaqueSlots) {
                    error = where + " has colour " + ColourText(colour) +
                            ", one more than the 253 colours an ornament's palette holds: use fewer colours";
                    return false;
                }
                slot = static_cast<int>(m_colours.size());
                m_colours.push_back(colour);
            }
            mapped.pixels[at] = static_cast<uint8_t>(slot);
        }
    }
    out = std::move(mapped);
    return true;
}

// Unused slots stay black from the initial fill. The transparent slot is set separately, its green
// left at 0 to give magenta; colours from m_colours cannot reach it, as they end at slot 252.
std::vector<uint8_t> PaletteMapper::Rgb() const {
    std::vector<uint8_t> rgb(256 * 3, 0);
    for (size_t i = 0; i < m_colours.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(m_colours[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(m_colours[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(m_colours[i]);
    }
    rgb[kTransparentIndex * 3 + 0] = 0xFF;
    rgb[kTransparentIndex * 3 + 2] = 0xFF;
    return rgb;
}
