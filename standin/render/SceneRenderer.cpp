// Drawing the scene into a canvas; see SceneRenderer.h.
#include <algorithm>
#include <functional>

#include "SceneRenderer.h"

namespace {

constexpr int kShelfGap = 8; // pixels between the shelf's edge and its toys, and between toys

// Does no bounds check; callers clip x and y to the canvas first.
void PutPixel(Canvas& canvas, int x, int y, uint32_t rgb) {
    uint8_t* p = &canvas.rgb[(static_cast<std::size_t>(y) * canvas.width + x) * 3];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
}

void FillRows(Canvas& canvas, int top, int bottom, uint32_t rgb) {
    for (int y = std::max(top, 0); y < std::min(bottom, canvas.height); ++y) {
        for (int x = 0; x < canvas.width; ++x) PutPixel(canvas, x, y, rgb);
    }
}

} // namespace

// Negative sizes become 0. The members initialise in declaration order, so rgb is sized from the
// clamped width and height, and the cast makes that product a size_t rather than an int.
Canvas::Canvas(int w, int h, uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      rgb(static_cast<std::size_t>(width) * height * 3) {
    FillRows(*this, 0, height, fill);
}

uint32_t Canvas::At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

// Draws into the rows top <= y < bottom only.
bool DrawPictureInRows(Canvas& canvas, const FilmPicture& picture, const SharedBytes& palette, XPoint at, int top,
                       int bottom) {
    // Checked before any pixel is written. With 768 bytes present, the highest index, 255, reads
    // bytes 765 to 767.
    if (palette.size() < 256 * 3) return false;
    // Counts only whole rows that the pixel data holds: 25 pixels at width 10 give 2 rows, even if
    // m_height says 3. A width of 0 gives no rows and avoids the division.
    const std::size_t rows = picture.m_width > 0 ? picture.m_pixels.size() / picture.m_width : 0;
    const int height = std::min<int>(picture.m_height, static_cast<int>(rows));
    top = std::max(top, 0);
    bottom = std::min(bottom, canvas.height);
    for (int row = 0; row < height; ++row) {
        const int y = at.y + row;
        if (y < top || y >= bottom) continue;
        for (int column = 0; column < picture.m_width; ++column) {
            const int x = at.x + column;
            if (x < 0 || x >= canvas.width) continue;
            const uint8_t index = picture.m_pixels[static_cast<std::size_t>(row) * picture.m_width + column];
            if (index == kTransparentIndex) continue;
            const uint8_t* c = &palette[index * 3u];
            PutPixel(canvas, x, y, (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2]);
        }
    }
    // True even when clipping or transparency left nothing visible, so RenderScene counts such a
    // sprite as drawn.
    return true;
}

bool DrawPicture(Canvas& canvas, const FilmPicture& picture, const SharedBytes& palette, XPoint at) {
    return DrawPictureInRows(canvas, picture, palette, at, 0, canvas.height);
}

// Back to front is the list reversed; a z-fixed sprite is then taken out and put next to its
// partner. Sprites fixed to the same partner keep their own back-to-front order among
// themselves. A fix to a sprite not in the list, or a ring of fixes, counts as no fix.
std::vector<std::size_t> DrawOrder(const std::vector<RenderSprite>& frontToBack) {
    const std::size_t n = frontToBack.size();
    // Turns a partner id into a list index, or -1 for no usable fix. If ids repeat, the first
    // match from the front wins.
    auto partnerOf = [&](std::size_t i) -> long {
        const RenderSprite& s = frontToBack[i];
        if (s.zFixPartner < 0 || (s.zFixMode != 1 && s.zFixMode != 2)) return -1;
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i && frontToBack[j].id == s.zFixPartner) return static_cast<long>(j);
        }
        return -1;
    };
    std::vector<long> partner(n);
    for (std::size_t i = 0; i < n; ++i) partner[i] = partnerOf(i);
    // Break rings: follow each chain; a chain that comes back to where it began is cut there.
    for (std::size_t i = 0; i < n; ++i) {
        long at = partner[i];
        // The step limit ends a walk that enters a ring not containing i. With 0 fixed to 1, and 1
        // and 2 fixed to each other, the walk from 0 runs out and keeps its fix; the walk from 1
        // returns to 1 and cuts it there, leaving 2 and 0 attached.
        for (std::size_t steps = 0; at >= 0 && steps <= n; ++steps) {
            if (static_cast<std::size_t>(at) == i) {
                partner[i] = -1;
                break;
            }
            at = partner[at];
        }
    }
    std::vector<std::size_t> order;
    // Emits a sprite with all that hangs on it: those fixed behind, the sprite, then those fixed
    // in front, each bringing its own followers by recursion.
    std::function<void(std::size_t)> place = [&](std::size_t i) {
        for (std::size_t k = n; k-- > 0;) {
            if (partner[k] == static_cast<long>(i) && frontToBack[k].zFixMode == 1) place(k);
        }
        order.push_back(i);
        for (std::size_t k = n; k-- > 0;) {
            if (partner[k] == static_cast<long>(i) && frontToBack[k].zFixMode == 2) place(k);
        }
    };
    // Only sprites without a partner start a group. An uncut ring would have no such start, and
    // its members would be missing from the order. For three sprites with 0 fixed behind 2, the
    // result is 0, 2, 1.
    for (std::size_t i = n; i-- > 0;) {
        if (partner[i] < 0) place(i);
    }
    return order;
}

Canvas RenderScene(const std::vector<RenderSprite>& frontToBack, const RenderLayout& layout, RenderCount& count) {
    count = RenderCount{};
    Canvas canvas(layout.areaWidth, layout.areaHeight + layout.shelfHeight, layout.areaColour);
    FillRows(canvas, layout.areaHeight, canvas.height, layout.shelfColour);

    XPoint next{kShelfGap, layout.areaHeight + kShelfGap};
    for (std::size_t i : DrawOrder(frontToBack)) {
        const RenderSprite& s = frontToBack[i];
        bool drawn = false;
        // Picture and palette are chosen as a pair, so an away picture lacking its palette falls
        // back to the current pair.
        const bool hasAway = s.awayPicture && s.awayPalette;
        const FilmPicture* shelfPicture = hasAway ? s.awayPicture : s.picture;
        const SharedBytes* shelfPalette = hasAway ? s.awayPalette : s.palette;
        if (s.shelved && shelfPicture && shelfPalette) {
            drawn = DrawPictureInRows(canvas, *shelfPicture, *shelfPalette, next, layout.areaHeight, canvas.height);
            // A toy that fails to draw takes no shelf space. A first toy 40 wide sits at x 8, and
            // the next starts at 56. The slot keeps the picture's full size, even where the canvas
            // edge cuts it.
            if (drawn) {
                ++count.shelved;
                count.shelfSlots.push_back(ShelfSlot{
                    s.id, XRect{next.x, next.y, next.x + shelfPicture->m_width, next.y + shelfPicture->m_height}});
                next.x += shelfPicture->m_width + kShelfGap;
            }
        } else if (!s.shelved && s.picture && s.palette) {
            // The bottom limit stops a low sprite from painting over the shelf.
            drawn = DrawPictureInRows(canvas, *s.picture, *s.palette, s.at, 0, layout.areaHeight);
            if (drawn) ++count.drawn;
        }
        if (!drawn) ++count.skipped;
    }
    return canvas;
}
