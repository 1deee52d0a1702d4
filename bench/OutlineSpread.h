// The drawings and the spread of points over which the hit test is measured, natively
// (TreeOutlineBench.cpp) and in the 32-bit build under Wine (OutlineScale_win32.cpp), so that
// the two measure the same points.
#pragma once

#include <cstdint>
#include <vector>

#include "TreeOutline.h"

namespace outline_spread {

struct Drawing {
    const char* name;
    XRect rect;
};

// The tree at its natural size, moved, and scaled by one and a half.
inline const Drawing kDrawings[] = {
    {"natural", XRect{0, 0, kTreeWidth, kTreeHeight}},
    {"moved", XRect{230, 90, 230 + kTreeWidth, 90 + kTreeHeight}},
    {"scaled", XRect{40, -20, 40 + 3 * kTreeWidth / 2, -20 + 3 * kTreeHeight / 2}},
};

struct Point {
    int x;
    int y;
};

// 4096 points spread evenly over the rectangle and a border of a quarter of its size on each
// side, in a fixed pseudo-random order, so that hits and misses do not come in long runs.
inline std::vector<Point> SpreadOver(const XRect& rect) {
    std::vector<Point> points;
    uint32_t state = 12345;
    const int width = rect.Width(), height = rect.Height();
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>((state >> 8) % static_cast<uint32_t>(width * 3 / 2));
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>((state >> 8) % static_cast<uint32_t>(height * 3 / 2));
        points.push_back(Point{rect.left - width / 4 + x, rect.top - height / 4 + y});
    }
    return points;
}

} // namespace outline_spread
