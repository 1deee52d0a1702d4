// The art of a sample ornament, painted by the ornament's own code: its palette, the two groups
// of its strip and their pictures. The build writes these into the ornament module's resources
// (ornaments/tools), and a sprite paints them again to show its variant values.
//
// A strip holds two groups, one after the other in its picture list:
//   entry 0 "HungA"     1 picture: the ornament at rest, straight below its hook;
//   entry 1 "HangingA"  8 pictures: a short swing, leaning right, back, left and back.
// "HungA" comes first because a strip that plays nothing shows its first entry.
// Every picture has the same size; a swing frame is the rest picture sheared sideways about
// the hook, so the hook stays put and the lowest row moves furthest.
//
// Pixels are palette indices (top-down rows, no padding); index 253 is transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "Filmstrip.h"

constexpr uint8_t kOrnamentTransparent = 253;

// Shared palette slots: the hook and string, a gold cap in three shades, a white glint, and
// six colour ramps of four shades each (darkest first) from kRampBase on.
constexpr uint8_t kSlotString = 8;
constexpr uint8_t kSlotCapDark = 9;
constexpr uint8_t kSlotCap = 10;
constexpr uint8_t kSlotCapLight = 11;
constexpr uint8_t kSlotGlint = 15;
constexpr uint8_t kRampBase = 16;
constexpr int kRampCount = 6;
constexpr int kRampShades = 4;

// The palette index of shade `shade` (0 darkest .. 3 lightest) of colour ramp `colour`.
uint8_t RampSlot(int colour, int shade);
// Maps any variant value onto one of the six colour ramps.
int ColourOfVariant(int32_t value);

// Paints the ornament at rest: answers the palette index of pixel (x, y), or the transparent
// index. `context` is the painter's own.
using OrnamentPainter = uint8_t (*)(int x, int y, const void* context);

struct OrnamentShape {
    int32_t width;
    int32_t height;
    OrnamentPainter paint;
};

// One group of the strip: its name, its first picture and how many it plays.
struct OrnamentGroup {
    const char* name;
    int32_t firstPicture;
    int32_t pictureCount;
};
const std::vector<OrnamentGroup>& OrnamentGroups();
int OrnamentPictureCount();

// 256 x (red, green, blue); slots the ornaments do not use are black.
std::vector<uint8_t> OrnamentPalette();

// Paints picture `index` (0 .. OrnamentPictureCount() - 1) of the strip into `picture`.
void PaintOrnamentPicture(FilmPicture& picture, const OrnamentShape& shape, const void* context,
                          int index);
