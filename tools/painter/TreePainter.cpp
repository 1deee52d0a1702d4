#include "TreePainter.h"

#include <algorithm>
#include <vector>

#include "PaintRandom.h"

namespace {

// Index ranges of the palette (resources/palette.txt), inclusive.
struct IndexRange {
    int first;
    int last;
    int Pick(PaintRandom& rng) const { return first + rng.Below(last - first + 1); }
};

// Boughs, from the deepest shadow to the brightest needle tips.
constexpr IndexRange kShadowGreens{137, 148};
constexpr IndexRange kNearBlacks{149, 152};
constexpr IndexRange kDarkRamp{15, 19};
constexpr IndexRange kDeepGreens{45, 60};
constexpr IndexRange kBaseGreens{19, 21};
constexpr IndexRange kMidRamp{22, 24};
constexpr IndexRange kLitGreens{61, 80};
constexpr IndexRange kLightGreens{81, 100};
constexpr IndexRange kOlives{101, 118};
constexpr IndexRange kBrowns{119, 136};
constexpr IndexRange kDarkBrowns{153, 156};
constexpr IndexRange kDarkest{157, 160};
// The stand's reds, dark to light (44 is left out on purpose: the palette keeps it spare).
constexpr int kReds[] = {26, 28, 29, 30, 25, 31, 32, 33, 34, 27, 35, 36, 37, 38, 39, 40, 41, 42, 43};
constexpr int kRedCount = sizeof kReds / sizeof kReds[0];

constexpr int kCentreTimes2 = 319; // the trunk's axis lies at x 159.5

// Tier phase of row `y` on one side, in 1/1024 of a tier: tier k covers k * 1024 (just under
// the tier above) to k * 1024 + 1023 (its tip row). Rows below the last tier continue the count.
int TierPhase(const std::vector<int>& ends, int y) {
    int start = 0, k = 0;
    for (int end : ends) {
        if (y <= end) return k * 1024 + (y - start) * 1024 / (end - start + 1);
        start = end + 1;
        ++k;
    }
    return k * 1024 + std::min(1023, (y - start) * 1024 / 48);
}

// Where pixel (x, y) lies in its tier, 0 to 1023. The boughs droop: a tier's boundary that ends
// at a tip row on the outside runs higher towards the trunk, by one row in ten pixels. The two
// sides' tiers end at different rows, so the phase blends from one side's to the other's across
// the middle of the tree.
int TierPosition(const Silhouette& s, int x, int y) {
    const int dx = std::abs(2 * x - kCentreTimes2) / 2;
    const int droop = std::max(0, (y * 68 / 100 - dx) / 10);
    const int left = TierPhase(s.leftTierEnds, y + droop);
    const int right = TierPhase(s.rightTierEnds, y + droop);
    const int w = std::clamp((x - 119) * 1024 / 80, 0, 1024);
    return (left + (right - left) * w / 1024) & 1023;
}

int ShadeBough(const Silhouette& s, const std::vector<SilhouetteSpan>& row, int x, int y, PaintRandom& rng) {
    const bool left = 2 * x < kCentreTimes2;
    const int u = TierPosition(s, x, y);
    // How far out along the bough: 0 at the axis, 1024 at the row's outer edge on this side.
    const int edge = left ? row.front().first : row.back().last;
    const int reach = std::max(1, std::abs(2 * edge - kCentreTimes2));
    const int out = std::min(1024, std::abs(2 * x - kCentreTimes2) * 1024 / reach);

    // Light, 0 (black) to 1024: the part just below the tier above lies in its shade, the upper
    // surface catches the light, the drooping lower part darkens towards the tips.
    int light = u < 120 ? 120 + u : 760 - (u - 120) * 420 / 904;
    light += (out - 512) / 5; // the outer needles are lit, the inside deep
    const int streak = (y * 2 + std::abs(2 * x - kCentreTimes2) * 3 / 4) / 3 + (x * 7 + 3) % 5;
    if (streak % 6 == 0) light -= 150; // needle strokes running down and out
    // Below the lowest tier the eye sees the boughs' undersides, in their own shade.
    const int lowest = std::max(s.leftTierEnds.empty() ? 0 : s.leftTierEnds.back(),
                                s.rightTierEnds.empty() ? 0 : s.rightTierEnds.back());
    if (y > lowest) light = std::min(light, 420) - (y - lowest) * 4;
    light += rng.Signed1024() / 6;

    if (light > 520 && rng.Below(100) < 5) return kOlives.Pick(rng);
    if (light > 420 && out < 600 && rng.Below(100) < 2) return kBrowns.Pick(rng);
    if (light < 120) return rng.Below(3) == 0 ? kNearBlacks.Pick(rng) : rng.Below(2) ? kShadowGreens.Pick(rng) : 11;
    if (light < 300) return rng.Below(3) == 0 ? 11 : rng.Below(2) ? kDeepGreens.Pick(rng) : kDarkRamp.Pick(rng);
    if (light < 560) {
        const int r = rng.Below(100);
        return r < 62 ? 10 : r < 70 ? 13 : r < 85 ? kBaseGreens.Pick(rng) : kDeepGreens.Pick(rng);
    }
    if (light < 760)
        return rng.Below(4) == 0 ? (rng.Below(2) ? 12 : 14) : rng.Below(3) ? kLitGreens.Pick(rng) : kMidRamp.Pick(rng);
    return rng.Below(5) == 0 ? 14 : kLightGreens.Pick(rng);
}

// A cylinder of bark: dark at the sides, lighter left of the middle, with vertical streaks.
int ShadeTrunk(const std::vector<SilhouetteSpan>& row, int x, PaintRandom& rng) {
    int first = x, last = x;
    for (const SilhouetteSpan& span : row) {
        if (span.material == 't' && span.first <= x && x <= span.last) first = span.first, last = span.last;
    }
    const int width = std::max(1, last - first);
    const int across = (x - first) * 1024 / width; // 0 at the left side, 1024 at the right
    int light = 900 - std::abs(across - 380) * 2 + rng.Signed1024() / 5;
    if ((x * 5) % 7 == 0) light -= 200;
    if (light < 250) return kDarkBrowns.Pick(rng);
    const int steps = kBrowns.last - kBrowns.first;
    return kBrowns.first + std::clamp(light * steps / 1024, 0, steps);
}

// The stand: lit from the upper left, a bright rim, the legs shaded along their length.
int ShadeRed(const std::vector<SilhouetteSpan>& row, int x, int y, PaintRandom& rng) {
    const int first = row.front().first, last = row.back().last;
    const int across = (x - first) * 1024 / std::max(1, last - first);
    int light = 700 - std::abs(across - 350) * 3 / 4 - (y - 428) * 6 + rng.Signed1024() / 5;
    if (y >= 428 && y <= 430) light += 200; // the rolled rim of the bowl
    if (y > 446) light = 520 - (y - 446) * 12 + rng.Signed1024() / 4;
    return kReds[std::clamp(light * kRedCount / 1024, 0, kRedCount - 1)];
}

int Shade(const Silhouette& s, const std::vector<SilhouetteSpan>& row, const SilhouetteSpan& span, int x, int y,
          PaintRandom& rng) {
    switch (span.material) {
    case 'g': return ShadeBough(s, row, x, y, rng);
    case 't': return ShadeTrunk(row, x, rng);
    case 'r': return ShadeRed(row, x, y, rng);
    case 'f':
        return rng.Below(4) == 0 ? kDarkBrowns.Pick(rng) : rng.Below(3) ? kDarkest.Pick(rng) : kNearBlacks.Pick(rng);
    default: // bolt hole: black in the middle, near-black round it
        return (x == (span.first + span.last) / 2) ? 9 : rng.Below(2) ? 9 : kDarkest.Pick(rng);
    }
}

} // namespace

// Sprigs: short strokes of needles that run down and out from the trunk, lit ones on the upper
// part of each tier, dark ones below. They only ever repaint bough pixels, so the silhouette,
// and with it the outline, stays exactly as the table says.
void PaintSprigs(const Silhouette& s, IndexedPicture& picture, const std::vector<uint8_t>& isBough, PaintRandom& rng) {
    const int count = s.width * s.height / 14;
    for (int i = 0; i < count; ++i) {
        int x = rng.Below(s.width), y = rng.Below(s.height);
        if (!isBough[size_t(y) * s.width + x]) continue;
        const int outward = 2 * x < kCentreTimes2 ? -1 : 1;
        const int u = TierPosition(s, x, y);
        const int lowest = std::max(s.leftTierEnds.empty() ? 0 : s.leftTierEnds.back(),
                                    s.rightTierEnds.empty() ? 0 : s.rightTierEnds.back());
        const bool lit = u > 140 && u < 640 && y <= lowest;
        const int length = 3 + rng.Below(4);
        const int colour = lit ? (rng.Below(6) == 0 ? kOlives.Pick(rng)
                                  : rng.Below(2)    ? kLightGreens.Pick(rng)
                                                    : kLitGreens.Pick(rng))
                               : (rng.Below(3) == 0 ? kShadowGreens.Pick(rng) : kDeepGreens.Pick(rng));
        for (int step = 0; step < length; ++step) {
            if (x < 0 || x >= s.width || y < 0 || y >= s.height || !isBough[size_t(y) * s.width + x]) break;
            picture.At(x, y) = uint8_t(colour);
            x += outward;
            if (step % 2 == 1) ++y; // needles droop: one row down every two pixels out
        }
    }
}

IndexedPicture PaintMainPicture(const Silhouette& s) {
    IndexedPicture picture;
    picture.width = s.width;
    picture.height = s.height;
    picture.pixels.assign(size_t(s.width) * s.height, kTransparentIndex);
    std::vector<uint8_t> isBough(size_t(s.width) * s.height, 0);
    PaintRandom rng(0x59756C65u);
    for (int y = 0; y < s.height; ++y) {
        const std::vector<SilhouetteSpan>& row = s.rows[y];
        for (const SilhouetteSpan& span : row) {
            for (int x = span.first; x <= span.last; ++x) {
                picture.At(x, y) = uint8_t(Shade(s, row, span, x, y, rng));
                isBough[size_t(y) * s.width + x] = span.material == 'g';
            }
        }
    }
    PaintSprigs(s, picture, isBough, rng);
    return picture;
}

IndexedPicture PaintAwayPicture(const IndexedPicture& main) {
    constexpr int kWidth = 33, kHeight = 47;
    constexpr int kInnerWidth = 32, kInnerHeight = 46; // x 0..31, y 1..46
    IndexedPicture away;
    away.width = kWidth;
    away.height = kHeight;
    away.pixels.assign(size_t(kWidth) * kHeight, kTransparentIndex);
    for (int ty = 0; ty < kInnerHeight; ++ty) {
        const int y0 = ty * main.height / kInnerHeight, y1 = (ty + 1) * main.height / kInnerHeight;
        for (int tx = 0; tx < kInnerWidth; ++tx) {
            const int x0 = tx * main.width / kInnerWidth, x1 = (tx + 1) * main.width / kInnerWidth;
            int counts[256] = {};
            int opaque = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const uint8_t v = main.At(x, y);
                    if (v == kTransparentIndex) continue;
                    ++opaque;
                    // Keep the miniature within 10..148: near-blacks become the darkest shadow green.
                    ++counts[(v < 10 || v > 148) ? kShadowGreens.first : v];
                }
            }
            // Mostly transparent blocks stay transparent, except in the top row: the tip is one
            // pixel wide, and the miniature keeps it.
            if (ty == 0 ? opaque == 0 : opaque * 10 < (x1 - x0) * (y1 - y0) * 3) continue;
            int best = 0;
            for (int i = 1; i < 256; ++i)
                if (counts[i] > counts[best]) best = i;
            away.At(tx, ty + 1) = uint8_t(best);
        }
    }
    return away;
}
