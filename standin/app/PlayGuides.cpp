// Guides over the scene picture; see PlayGuides.h.
#include "PlayGuides.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "AlpoSprite.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentToy.h"

namespace {

constexpr int kBranchMargin = 6;
constexpr int kBranchRows = 420;
constexpr uint32_t kRectColour = 0x2040C0;
constexpr uint32_t kBranchColour = 0x00C040;

void Put(Canvas& canvas, int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
}

void Frame(Canvas& canvas, const XRect& r, uint32_t rgb) {
    for (int x = r.left; x < r.right; ++x) {
        Put(canvas, x, r.top, rgb);
        Put(canvas, x, r.bottom - 1, rgb);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        Put(canvas, r.left, y, rgb);
        Put(canvas, r.right - 1, y, rgb);
    }
}

struct Span {
    int left = INT_MAX;
    int right = INT_MIN; // inclusive; left > right: empty
};

// Per row of the picture, the extent of its opaque pixels.
std::vector<Span> Extents(const FilmPicture& picture) {
    std::vector<Span> rows(static_cast<size_t>(std::max(picture.m_height, 0)));
    for (int y = 0; y < picture.m_height; ++y)
        for (int x = 0; x < picture.m_width; ++x) {
            const size_t at = static_cast<size_t>(y) * picture.m_width + x;
            if (at >= picture.m_pixels.size() || picture.m_pixels[at] == kTransparentIndex) continue;
            rows[y].left = std::min(rows[y].left, x);
            rows[y].right = std::max(rows[y].right, x);
        }
    return rows;
}

// The branch area's edge: per row, the widened extents of the rows within the margin.
void BranchArea(Canvas& canvas, const FilmPicture& picture, XPoint at) {
    const std::vector<Span> rows = Extents(picture);
    const int counted = std::min<int>(kBranchRows, static_cast<int>(rows.size()));
    for (int y = -kBranchMargin; y < counted + kBranchMargin; ++y) {
        Span area;
        for (int r = std::max(0, y - kBranchMargin); r <= std::min(counted - 1, y + kBranchMargin); ++r) {
            if (rows[r].left > rows[r].right) continue;
            area.left = std::min(area.left, rows[r].left - kBranchMargin);
            area.right = std::max(area.right, rows[r].right + kBranchMargin);
        }
        if (area.left > area.right) continue;
        Put(canvas, at.x + area.left, at.y + y, kBranchColour);
        Put(canvas, at.x + area.right, at.y + y, kBranchColour);
    }
}

// A tree: a sprite of the tree's kind, or one that ornaments hang on (a tree made again from a
// saved scene has not set its kind code).
bool IsTree(const AlpoSprite* sprite) {
    if (sprite->GetAdjValue(kAdjKindCode) == kKindTree) return true;
    for (const AlpoSprite* other : g_Oberon.GetFastList())
        if (other->m_zFixSprite == sprite && other->m_zFixMode == kZFixInFront) return true;
    return false;
}

} // namespace

void DrawGuides(Canvas& canvas) {
    for (AlpoSprite* s : g_Oberon.GetFastList()) {
        if (!g_Oberon.m_curHost || s->m_host != g_Oberon.m_curHost) continue;
        Frame(canvas, s->GetDrawRect(), kRectColour);
        const FilmPicture* picture = s->m_filmstrip ? s->m_filmstrip->CurrentPicture() : nullptr;
        if (picture && IsTree(s)) BranchArea(canvas, *picture, s->GetDrawPoint());
    }
}
