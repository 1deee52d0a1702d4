/*
 * Judges a decoded picture by its alpha bytes alone. One function refuses a picture with no pixel
 * below the opaque limit, the other describes pixels that are neither fully clear nor fully solid;
 * both use the same limit, so their messages agree. Neither changes the picture or needs the other
 * to run first.
 */
#include "PictureTransparency.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr uint8_t kOpaqueAlpha = 128; // as the palette mapper reads a pixel
}

bool CheckSomeTransparency(const RgbaPicture& picture, std::string& error) {
    // Starts at byte 3, the first pixel's alpha, and stops at the first one of 127 or less. An
    // empty picture has none and is refused.
    for (size_t at = 3; at < picture.rgba.size(); at += 4)
        if (picture.rgba[at] < kOpaqueAlpha) return true;
    error = picture.path + ": expected transparent pixels around the ornament, found none (every pixel has alpha " +
            "128 or more): exported without transparency? Export it with its alpha channel and a transparent " +
            "background, or the ornament hangs as an opaque box";
    return false;
}

std::string PartlyTransparentWarning(const RgbaPicture& picture) {
    size_t partly = 0, becomeOpaque = 0, first = 0;
    for (size_t at = 0; at * 4 < picture.rgba.size(); ++at) {
        const uint8_t alpha = picture.rgba[at * 4 + 3];
        if (alpha == 0 || alpha == 255) continue;
        if (partly++ == 0) first = at;
        if (alpha >= kOpaqueAlpha) ++becomeOpaque;
    }
    if (partly == 0) return "";
    // Pixel 23 of a picture 10 wide is x 3, y 2. The width must not be 0 here.
    const size_t x = first % static_cast<size_t>(picture.width), y = first / static_cast<size_t>(picture.width);
    return picture.path + ": warning: " + std::to_string(partly) + (partly == 1 ? " pixel is" : " pixels are") +
           " partly transparent (alpha 1 to 254), for example pixel (" + std::to_string(x) + ", " + std::to_string(y) +
           ") with alpha " + std::to_string(picture.rgba[first * 4 + 3]) + ": a toy's pixels are opaque or " +
           "transparent, so those of alpha 128 and more (" + std::to_string(becomeOpaque) + ") become opaque in " +
           "their blended colour, which no colour look changes, and the others (" +
           std::to_string(partly - becomeOpaque) + ") vanish. For clean edges, paint and export without " +
           "anti-aliasing (alpha 0 or 255 only)";
}
