// The live-list search in the 32-bit build, as the shipped toy compiles it, against the frame
// floor's std::find, run under Wine by make bench (bench/run.sh). Google Benchmark is not built
// for this target here, so this is its small stand-in: the same grid as the frame benchmarks
// (N records among M live sprites, the records at the front, in the middle or at the back),
// the frame's 2N scans timed with each search in turn, the repetitions of every shape and
// search interleaved, the median of each printed and written as JSON.
//
//   LiveListSearch.exe REPORT_JSON [REPETITIONS [SEARCH]]
//
// SEARCH names one of the searches of this build (avx2, sse2, plain) to time instead of the one
// the tree would choose.
// The lists hold pointer values only: the searches compare them and never read through them.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "LiveListScan.h"
#include "WineRunArgs.h"

namespace {

struct Shape {
    int records;
    int live;
    const char* place;
};

// The frame benchmarks' grid (TreeFrameBench.cpp).
constexpr Shape kShapes[] = {
    {10, 100, "front"},      {10, 100, "middle"},    {10, 100, "back"},     {10, 1000, "front"},
    {10, 1000, "middle"},    {10, 1000, "back"},     {10, 10000, "front"},  {10, 10000, "middle"},
    {10, 10000, "back"},     {100, 1000, "front"},   {100, 1000, "middle"}, {100, 1000, "back"},
    {100, 10000, "front"},   {100, 10000, "middle"}, {100, 10000, "back"},  {1000, 10000, "front"},
    {1000, 10000, "middle"}, {1000, 10000, "back"},
};

struct Scene {
    std::vector<AlpoSprite*> live;
    std::vector<AlpoSprite*> records;
};

// Live sprites spread like heap pointers; the records' sprites are a run of them, in the order
// the scene keeps them (the last one hung is the first in the list).
Scene MakeScene(const Shape& shape) {
    Scene scene;
    for (int i = 0; i < shape.live; ++i)
        scene.live.push_back(reinterpret_cast<AlpoSprite*>(static_cast<std::uintptr_t>(0x01000000u + 0x130u * i)));
    const int others = shape.live - shape.records - 1;
    const int first = shape.place[0] == 'f' ? 0 : shape.place[0] == 'm' ? others / 2 : others;
    for (int i = shape.records - 1; i >= 0; --i) scene.records.push_back(scene.live[first + i]);
    return scene;
}

// Each kept out of line and out of what the compiler knows of its callers (noipa), so that no
// repeated call is folded away. The floor: std::find inline in the loop over the records,
// compiled, as bench/CMakeLists.txt says, with its loop on a 64-byte line.
__attribute__((noipa)) int PlainScans(const Scene& scene) {
    int found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const AlpoSprite* sprite : scene.records)
            found += std::find(scene.live.begin(), scene.live.end(), sprite) != scene.live.end();
    return found;
}

__attribute__((noipa)) int TreeSearchScans(const Scene& scene) {
    int found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const AlpoSprite* sprite : scene.records) found += IsInList(scene.live.data(), scene.live.size(), sprite);
    return found;
}

using Scans = int (*)(const Scene&);

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Nanoseconds per run of `scans`, over `rounds` runs; -1 when a record was not found.
double TimeScans(Scans scans, const Scene& scene, int rounds) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    int found = 0;
    for (int i = 0; i < rounds; ++i) found += scans(scene);
    QueryPerformanceCounter(&to);
    if (found != 2 * rounds * static_cast<int>(scene.records.size())) return -1;
    return Seconds(from, to) * 1e9 / rounds;
}

// Enough rounds for about 20 ms a sample.
int RoundsFor(const Scene& scene) {
    int rounds = 1;
    while (rounds < (1 << 20) && TimeScans(PlainScans, scene, rounds) * rounds < 2e7) rounds *= 2;
    return rounds;
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions =
        wine_run::RepetitionsFrom(argc, argv, "LiveListSearch.exe REPORT_JSON [REPETITIONS [SEARCH]]");
    if (repetitions == 0) return 2;
    const char* searchName = "chosen";
    if (argc > 3) {
        searchName = argv[3];
        const LiveListSearch* named = UsableLiveListSearch(searchName);
        if (named == nullptr) {
            std::fprintf(stderr, "%s: no such search, or this processor cannot run it\n", searchName);
            return 2;
        }
        g_liveListSearch = named->search;
    }
    constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];
    std::vector<Scene> scenes;
    std::vector<int> rounds;
    for (const Shape& shape : kShapes) {
        scenes.push_back(MakeScene(shape));
        rounds.push_back(RoundsFor(scenes.back()));
    }
    // Every repetition visits every shape, the two searches in turn, the first of them
    // alternating, so that a busy minute of the machine falls on both alike.
    std::vector<std::vector<double>> plain(kShapeCount), tree(kShapeCount);
    for (int r = 0; r < repetitions; ++r)
        for (int s = 0; s < kShapeCount; ++s) {
            const bool plainFirst = (r + s) % 2 == 0;
            const double a = TimeScans(plainFirst ? PlainScans : TreeSearchScans, scenes[s], rounds[s]);
            const double b = TimeScans(plainFirst ? TreeSearchScans : PlainScans, scenes[s], rounds[s]);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "a record was not found among the live sprites (%d, %d, %s)\n", kShapes[s].records,
                             kShapes[s].live, kShapes[s].place);
                return 1;
            }
            plain[s].push_back(plainFirst ? a : b);
            tree[s].push_back(plainFirst ? b : a);
        }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "%s: cannot write the report\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "{\"build\": \"i686, under Wine\", \"search\": \"%s\", \"repetitions\": %d, \"shapes\": [\n",
                 searchName, repetitions);
    std::printf("%-26s %12s %12s %7s\n", "shape", "std::find", "tree", "ratio");
    for (int s = 0; s < kShapeCount; ++s) {
        const double p = wine_run::Median(plain[s]), t = wine_run::Median(tree[s]);
        std::printf("N %4d, M %5d, %-6s %9.1f ns %9.1f ns %7.3f\n", kShapes[s].records, kShapes[s].live,
                    kShapes[s].place, p, t, t / p);
        std::fprintf(out,
                     " {\"records\": %d, \"live\": %d, \"place\": \"%s\", \"plain_ns\": %.1f, \"tree_ns\": %.1f}%s\n",
                     kShapes[s].records, kShapes[s].live, kShapes[s].place, p, t, s + 1 < kShapeCount ? "," : "");
    }
    std::fprintf(out, "]}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
