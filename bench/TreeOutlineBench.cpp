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

#include "OutlineSpread.h"
#include "TreeOutline.h"

namespace {

using outline_spread::kDrawings;
using outline_spread::Point;
using outline_spread::SpreadOver;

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
