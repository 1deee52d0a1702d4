// The outline hit test runs per hung ornament every frame and once per click pass for the
// cursor, so it must stay allocation-free and constant-time: at most 2 * margin + 1 rows.
#include <benchmark/benchmark.h>

#include "TreeOutline.h"

namespace {

// Points spread over and around a tree drawn at a moved, enlarged rectangle.
void BM_IsPointOnTree(benchmark::State& state) {
    const int margin = static_cast<int>(state.range(0));
    const XRect rect{100, 50, 100 + 2 * kTreeWidth, 50 + 2 * kTreeHeight};
    int x = 0, y = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += IsPointOnTree(rect, 60 + x, 20 + y, margin, kBranchRowLimit);
        x = (x + 37) % 760;
        y = (y + 53) % 1000;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsPointOnTree)->Arg(kCursorMargin)->Arg(kBranchMargin)->Arg(50);

} // namespace
