// Paints the bauble at rest, 25 x 31 pixels:
//   rows 0..3    a string loop from the hook, one pixel wide, at x = 12;
//   rows 4..7    the gold cap, 7 pixels wide, lit from the left;
//   rows 7..30   the ball, radius 11.5 about (12, 19), four shades of its colour by distance
//                from a light at the upper left, and a white glint.
#include "BaubleArt.h"

namespace {

constexpr int kWidth = 25;
constexpr int kHeight = 31;
constexpr int kCentreX = 12;
constexpr int kBallCentreY = 19;
constexpr int kBallRadiusSq4 = 23 * 23; // (2r)^2 for r = 11.5, in doubled coordinates

uint8_t PaintBauble(int x, int y, const void* context)
{
    const BaubleLook& look = *static_cast<const BaubleLook*>(context);
    if (y <= 3)
        return x == kCentreX ? kSlotString : kOrnamentTransparent;
    if (y <= 6) {
        const int dx = x - kCentreX;
        if (dx < -3 || dx > 3)
            return kOrnamentTransparent;
        return dx < -1 ? kSlotCapLight : (dx > 1 ? kSlotCapDark : kSlotCap);
    }
    // Doubled coordinates keep the half-pixel centre exact in integers.
    const int dx2 = 2 * (x - kCentreX);
    const int dy2 = 2 * (y - kBallCentreY) + 1;
    if (dx2 * dx2 + dy2 * dy2 > kBallRadiusSq4)
        return kOrnamentTransparent;
    const int lx = x - (kCentreX - 4);
    const int ly = y - (kBallCentreY - 4);
    const int lightSq = lx * lx + ly * ly;
    if (lightSq <= 2)
        return kSlotGlint;
    const int shade = lightSq < 30 ? 3 : lightSq < 110 ? 2 : lightSq < 220 ? 1 : 0;
    return RampSlot(look.colour, shade);
}

} // namespace

const OrnamentShape kBaubleShape = {kWidth, kHeight, &PaintBauble};
