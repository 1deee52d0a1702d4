// The palette, groups and pictures of a sample ornament (layout in OrnamentArt.h).
#include "OrnamentArt.h"

#include <cstddef>

namespace {

// Sideways lean of the lowest row, in pixels, for each picture of "HangingA".
constexpr int kSwingLean[] = {2, 4, 2, 0, -2, -4, -2, 0};
constexpr int kSwingFrames = sizeof kSwingLean / sizeof kSwingLean[0];

// Red, green, blue of every palette slot the ornaments use; the rest stay black.
struct PaletteRow {
    uint8_t slot;
    uint8_t red, green, blue;
};

constexpr PaletteRow kPalette[] = {
    // hook, string and cap
    {kSlotString, 90, 70, 50},
    {kSlotCapDark, 140, 100, 20},
    {kSlotCap, 200, 160, 40},
    {kSlotCapLight, 250, 220, 120},
    {kSlotGlint, 255, 255, 255},
    // ramp 0: red
    {kRampBase + 0, 110, 10, 20},   {kRampBase + 1, 170, 20, 30},
    {kRampBase + 2, 220, 40, 50},   {kRampBase + 3, 250, 120, 120},
    // ramp 1: gold
    {kRampBase + 4, 130, 90, 10},   {kRampBase + 5, 190, 140, 20},
    {kRampBase + 6, 235, 190, 50},  {kRampBase + 7, 255, 235, 140},
    // ramp 2: blue
    {kRampBase + 8, 10, 30, 110},   {kRampBase + 9, 20, 60, 170},
    {kRampBase + 10, 50, 110, 225}, {kRampBase + 11, 140, 180, 255},
    // ramp 3: green
    {kRampBase + 12, 10, 80, 30},   {kRampBase + 13, 20, 130, 50},
    {kRampBase + 14, 60, 180, 80},  {kRampBase + 15, 150, 230, 160},
    // ramp 4: silver
    {kRampBase + 16, 90, 95, 105},  {kRampBase + 17, 140, 145, 155},
    {kRampBase + 18, 190, 195, 205}, {kRampBase + 19, 235, 238, 245},
    // ramp 5: purple
    {kRampBase + 20, 70, 10, 90},   {kRampBase + 21, 120, 30, 150},
    {kRampBase + 22, 170, 70, 200}, {kRampBase + 23, 215, 160, 240},
    // transparent
    {kOrnamentTransparent, 255, 0, 255},
};

// Floor division, so that a left lean rounds the same way as a right one.
int FloorDiv(int n, int d)
{
    return n >= 0 ? n / d : -((d - n - 1) / d);
}

int LeanOfPicture(int picture)
{
    return picture >= 1 && picture <= kSwingFrames ? kSwingLean[picture - 1] : 0;
}

} // namespace

uint8_t RampSlot(int colour, int shade)
{
    return static_cast<uint8_t>(kRampBase + colour * kRampShades + shade);
}

int ColourOfVariant(int32_t value)
{
    const int colour = static_cast<int>(value % kRampCount);
    return colour < 0 ? colour + kRampCount : colour;
}

const std::vector<OrnamentGroup>& OrnamentGroups()
{
    static const std::vector<OrnamentGroup> groups = {
        {"HungA", 0, 1},
        {"HangingA", 1, kSwingFrames},
    };
    return groups;
}

int OrnamentPictureCount()
{
    return 1 + kSwingFrames;
}

std::vector<uint8_t> OrnamentPalette()
{
    std::vector<uint8_t> rgb(256 * 3, 0);
    for (const PaletteRow& row : kPalette) {
        rgb[row.slot * 3 + 0] = row.red;
        rgb[row.slot * 3 + 1] = row.green;
        rgb[row.slot * 3 + 2] = row.blue;
    }
    return rgb;
}

void PaintOrnamentPicture(FilmPicture& picture, const OrnamentShape& shape, const void* context,
                          int index)
{
    const int lean = LeanOfPicture(index);
    picture.m_width = shape.width;
    picture.m_height = shape.height;
    picture.m_pixels.assign(static_cast<size_t>(shape.width) * shape.height,
                            kOrnamentTransparent);
    const int lastRow = shape.height > 1 ? shape.height - 1 : 1;
    for (int y = 0; y < shape.height; ++y) {
        const int shift = FloorDiv(lean * y, lastRow);
        for (int x = 0; x < shape.width; ++x) {
            const int restX = x - shift;
            if (restX < 0 || restX >= shape.width)
                continue;
            picture.m_pixels[static_cast<size_t>(y) * shape.width + x] =
                shape.paint(restX, y, context);
        }
    }
}
