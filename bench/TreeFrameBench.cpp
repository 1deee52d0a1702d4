// One frame of a decorated tree, as the host drives it: FixRects, then RunClicks. The tree
// holds N ornaments among M live sprites, with the tree and its ornaments at the front, in
// the middle or at the back of the host's front-to-back list.
//
//   Frame/<N>/<M>/<place>          the tree standing still
//   FrameBaseline/<N>/<M>/<place>  the floor: only the scans no frame can do without, each
//                                  record's sprite looked up in the live list from the start,
//                                  twice a frame, with std::find, the fastest plain form
//                                  measured (MandatoryScans.cpp)
//   FrameScans/<N>/<M>/<place>     the same scans with the tree's own search (IsInLiveList):
//                                  what is left of a frame beyond them is the tree's upkeep
//   SearchPair/<N>/<M>/<place>     the two kinds of scans timed in turn, a run of frames of each
//                                  at a time: the tree's search against the floor, with the
//                                  counters floor_ns, search_ns (a frame's scans) and
//                                  search/floor (SearchAgainstFloor says why)
//   FrameMoving/..., FrameDropped/...
//                                  frames in which the tree is carried one pixel, or dropped
//                                  (its ornaments shaken), and the ornaments' strips then step
//                                  as the scene steps them, so that their groups play out
//   SceneStep/<mode>               the stand-in's whole frame step, the tree still, carried or
//                                  dropped in it
//
// YW_BENCH_SEARCH names the live-list search every row uses (avx512, avx2, sse2, plain), instead
// of the fastest the processor runs, so that a slower processor's can be timed here.
//
// Each reports "allocs/frame": allocations through operator new per frame, the first frame
// of a run not counted (it may size buffers once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "DecoratedScene.h"
#include "Filmstrip.h"
#include "LiveListScan.h"
#include "MandatoryScans.h"
#include "Oberon.h"
#include "Scene.h"
#include "Sprite_Yulewood_X1.h"

namespace {

[[gnu::noinline]] void TreeFrame(Sprite_Yulewood_X1* tree) {
    tree->FixRects(false);
    tree->RunClicks();
}

// What the scene's frame step does to the ornaments' strips after the sprites' upkeep.
void StepOrnamentStrips(const Sprite_Yulewood_X1* tree) {
    for (const OrnamentRecord& record : tree->m_ornaments)
        if (record.sprite != nullptr && record.sprite->m_filmstrip != nullptr) record.sprite->m_filmstrip->Step();
}

enum class Happening { kStill, kCarried, kDropped };

// Before a frame: the user carries the tree one pixel to and fro, or drops it where it is.
void LetHappen(Sprite_Yulewood_X1* tree, Happening what, int64_t frame) {
    if (what == Happening::kCarried) {
        const XPoint at = tree->GetDrawPoint();
        tree->SetDrawPoint(XPoint{at.x + ((frame & 1) ? -1 : 1), at.y});
        tree->SetMoved(true);
    } else if (what == Happening::kDropped) {
        tree->RunClicksDropped(nullptr, nullptr);
        tree->SetMoved(true);
    }
}

Sprite_Yulewood_X1* SceneOrSkip(benchmark::State& state, const SceneShape& shape) {
    Sprite_Yulewood_X1* tree = DecoratedScene(shape);
    if (tree == nullptr) state.SkipWithError("the scene could not be built");
    return tree;
}

// Runs `frame` once to warm up, then in the timed loop, counting the loop's allocations.
template <class OneFrame>
void TimeFrames(benchmark::State& state, OneFrame frame) {
    frame();
    const uint64_t before = AllocationCount();
    for (auto _ : state) frame();
    const double count = static_cast<double>(AllocationCount() - before);
    state.counters["allocs/frame"] = count / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

void Frame(benchmark::State& state, SceneShape shape, Happening what) {
    Sprite_Yulewood_X1* tree = SceneOrSkip(state, shape);
    if (tree == nullptr) return;
    int64_t frame = 0;
    TimeFrames(state, [&] {
        LetHappen(tree, what, frame++);
        TreeFrame(tree);
        if (what != Happening::kStill) StepOrnamentStrips(tree);
    });
    if (tree->m_ornaments.size() != static_cast<size_t>(shape.ornaments))
        state.SkipWithError("ornaments were lost during the frames");
}

using Scans = int64_t (*)(const Sprite_Yulewood_X1* tree);

void FrameBaseline(benchmark::State& state, SceneShape shape, Scans scans) {
    Sprite_Yulewood_X1* tree = SceneOrSkip(state, shape);
    if (tree == nullptr) return;
    int64_t found = 0;
    for (auto _ : state) {
        found += scans(tree);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(found);
    if (found != 2 * state.iterations() * shape.ornaments)
        state.SkipWithError("an ornament was not found among the live sprites");
    state.SetItemsProcessed(state.iterations());
}

// Nanoseconds that `frames` runs of `scans` take, by the clock.
double TimeScans(Scans scans, const Sprite_Yulewood_X1* tree, int frames, int64_t& found) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        found += scans(tree);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The tree's search against the floor, side by side in time. The two are compared to a few per
// cent, with ten ornaments at the front of the list about 1.3 ns a search, and this machine's
// clock moves by more than that within a minute: with FrameBaseline and FrameScans as separate
// benchmarks, medians of five half-second repetitions put one build at 0.99 and at 1.16 times
// the floor in two runs within the hour. Here each iteration times a run of frames with
// std::find and the same run with the tree's search, the order alternating, each run about
// 20 us, so that both see the machine at the same moment; the ratio is of the sums. Even so,
// from one repetition to the next in one run, the ratio took 0.83 to 1.22 while the floor's
// times stayed put (the machine is shared): the rows take the median of fifteen short
// repetitions, whatever the command line asks.
void SearchAgainstFloor(benchmark::State& state, SceneShape shape) {
    Sprite_Yulewood_X1* tree = SceneOrSkip(state, shape);
    if (tree == nullptr) return;
    constexpr double kRunNs = 20e3;
    int64_t found = 0;
    const double sample = TimeScans(PlainScans, tree, 16, found) / 16;
    const int frames = static_cast<int>(std::clamp(kRunNs / std::max(sample, 1.0), 1.0, 1e5));
    found = 0;
    double floorNs = 0, searchNs = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        const double first = TimeScans(floorFirst ? PlainScans : TreeSearchScans, tree, frames, found);
        const double second = TimeScans(floorFirst ? TreeSearchScans : PlainScans, tree, frames, found);
        floorNs += floorFirst ? first : second;
        searchNs += floorFirst ? second : first;
        floorFirst = !floorFirst;
    }
    const double runs = static_cast<double>(state.iterations()) * frames;
    if (found != 2 * 2 * static_cast<int64_t>(runs) * shape.ornaments)
        state.SkipWithError("an ornament was not found among the live sprites");
    state.counters["floor_ns"] = floorNs / runs;
    state.counters["search_ns"] = searchNs / runs;
    state.counters["search/floor"] = searchNs / floorNs;
}

void SceneStep(benchmark::State& state, SceneShape shape, Happening what) {
    Sprite_Yulewood_X1* tree = SceneOrSkip(state, shape);
    if (tree == nullptr) return;
    int64_t frame = 0;
    TimeFrames(state, [&] {
        LetHappen(tree, what, frame++);
        scene::StepFrame();
    });
    if (tree->m_ornaments.size() != static_cast<size_t>(shape.ornaments) || scene::SpriteCount() != shape.live)
        state.SkipWithError("sprites or ornaments were lost during the frames");
    EndDecoratedScene(); // the steps moved the tree: the next run builds the scene again
}

std::string ShapeName(const SceneShape& shape) {
    return "/ornaments:" + std::to_string(shape.ornaments) + "/live:" + std::to_string(shape.live) + "/" +
           TreePlaceName(shape.place);
}

// The search YW_BENCH_SEARCH names, in place before any search is made; false when it names none
// this processor runs.
bool UseTheSearchAskedFor() {
    const char* wanted = std::getenv("YW_BENCH_SEARCH");
    if (wanted == nullptr || *wanted == '\0') return true;
    if (const LiveListSearch* named = UsableLiveListSearch(wanted)) {
        g_liveListSearch = named->search;
        return true;
    }
    std::fprintf(stderr, "YW_BENCH_SEARCH=%s: no such search, or this processor cannot run it\n", wanted);
    return false;
}

constexpr TreePlace kPlaces[] = {TreePlace::kFront, TreePlace::kMiddle, TreePlace::kBack};

// The grid, each frame next to its baseline so that both run on the same scene; then the
// frames in which something happens, on the scene of the first target.
const bool g_registered = [] {
    if (!UseTheSearchAskedFor()) std::exit(2);
    for (int ornaments : {10, 100, 1000}) {
        for (int live : {100, 1000, 10000}) {
            if (live < ornaments + 1) continue;
            for (TreePlace place : kPlaces) {
                const SceneShape shape{ornaments, live, place};
                benchmark::RegisterBenchmark(("Frame" + ShapeName(shape)).c_str(), Frame, shape, Happening::kStill);
                benchmark::RegisterBenchmark(("FrameBaseline" + ShapeName(shape)).c_str(), FrameBaseline, shape,
                                             PlainScans);
                benchmark::RegisterBenchmark(("FrameScans" + ShapeName(shape)).c_str(), FrameBaseline, shape,
                                             TreeSearchScans);
                benchmark::RegisterBenchmark(("SearchPair" + ShapeName(shape)).c_str(), SearchAgainstFloor, shape)
                    ->Repetitions(15)
                    ->MinTime(0.1);
            }
        }
    }
    for (TreePlace place : kPlaces) {
        const SceneShape shape{100, 1000, place};
        benchmark::RegisterBenchmark(("FrameMoving" + ShapeName(shape)).c_str(), Frame, shape, Happening::kCarried);
        benchmark::RegisterBenchmark(("FrameDropped" + ShapeName(shape)).c_str(), Frame, shape, Happening::kDropped);
    }
    const SceneShape small{100, 1000, TreePlace::kFront};
    benchmark::RegisterBenchmark("SceneStep/still", SceneStep, small, Happening::kStill);
    benchmark::RegisterBenchmark("SceneStep/carried", SceneStep, small, Happening::kCarried);
    benchmark::RegisterBenchmark("SceneStep/dropped", SceneStep, small, Happening::kDropped);
    return true;
}();

} // namespace
