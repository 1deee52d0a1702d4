// The outline hit test against the least any hit test must do: scale the point into the
// picture and read that one row. Both run over the same spread of points in and around the
// tree drawn at its natural size, moved, and scaled, so that their ratio is the test's cost.
//
//   HitTest/<margin>/<row limit>/<drawing>   IsPointOnTree with the tree's two argument pairs
//   BareRowRead/<drawing>                    the scaled point's row, read and compared once
//
// Both are calls into code the compiler cannot see through from here, as the tree's callers'
// are: the bare read lives in a function that is never inlined.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "TreeOutline.h"

namespace {

struct Drawing {
    const char* name;
    XRect rect;
};

const Drawing kDrawings[] = {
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
std::vector<Point> SpreadOver(const XRect& rect) {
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

[[gnu::noinline]] bool ReadScaledRow(const XRect& rect, int x, int y) {
    OutlinePoint p;
    if (!ScaleIntoOutline(rect, x, y, p)) return false;
    const bool inPicture = uint64_t(p.row) < uint64_t(kTreeHeight);
    const OutlineRow& row = g_TreeOutline[inPicture ? p.row : 0];
    return inPicture & (row.left <= p.column) & (p.column <= row.right);
}

template <class Test>
void RunOverSpread(benchmark::State& state, const XRect& rect, Test test) {
    const std::vector<Point> points = SpreadOver(rect);
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const Point& p = points[next];
        next = (next + 1) & (points.size() - 1);
        hits += test(rect, p.x, p.y);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void BM_HitTest(benchmark::State& state) {
    const int margin = static_cast<int>(state.range(0));
    const int rowLimit = static_cast<int>(state.range(1));
    RunOverSpread(state, kDrawings[state.range(2)].rect,
                  [=](const XRect& r, int x, int y) { return IsPointOnTree(r, x, y, margin, rowLimit); });
}

void BM_BareRowRead(benchmark::State& state) { RunOverSpread(state, kDrawings[state.range(0)].rect, ReadScaledRow); }

void HitTestArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"margin", "rows", "drawing"});
    for (int drawing = 0; drawing < 3; ++drawing) {
        b->Args({kBranchMargin, kBranchRowLimit, drawing});
        b->Args({kCursorMargin, kCursorRowLimit, drawing});
    }
}

BENCHMARK(BM_HitTest)->Apply(HitTestArguments);
BENCHMARK(BM_BareRowRead)->ArgName("drawing")->DenseRange(0, 2);

} // namespace
