// The hit test's scaling in the 32-bit build, as the shipped toy compiles it, under Wine, run by
// make bench (bench/run.sh): ScaleIntoOutline, which divides in 32 bits where every operand
// fits, against the same scaling in 64 bits, which a 32-bit build does with calls into the
// compiler's library. Both over the spread of points of the native hit-test benchmark, the tree
// drawn at its natural size, moved and scaled; repetitions interleaved, medians printed and
// written as JSON. The two must give the same points, or it fails.
//
//   OutlineScale.exe REPORT_JSON [REPETITIONS]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "OutlineSpread.h"
#include "TreeOutline.h"
#include "WineRunArgs.h"

namespace {

using outline_spread::kDrawings;
using outline_spread::Point;
using outline_spread::SpreadOver;

// Out of line and out of what the compiler knows of their callers, as the tree's hit test is.
__attribute__((noipa)) int64_t Scaled(const XRect& rect, int x, int y) {
    OutlinePoint p;
    if (!ScaleIntoOutline(rect, x, y, p)) return 0;
    return p.column * 1000003 + p.row;
}

__attribute__((noipa)) int64_t ScaledIn64Bits(const XRect& rect, int x, int y) {
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    if (width <= 0 || height <= 0) return 0;
    const int64_t dx = int64_t(x) - rect.left, dy = int64_t(y) - rect.top;
    return FloorDiv(dx * kTreeWidth, width) * 1000003 + FloorDiv(dy * kTreeHeight, height);
}

using Scaling = int64_t (*)(const XRect&, int, int);

// Nanoseconds per point over `rounds` passes of the spread; the sum of the results in `sum`.
double TimePoints(Scaling scale, const XRect& rect, const std::vector<Point>& points, int rounds, int64_t& sum) {
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&from);
    sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const Point& p : points) sum += scale(rect, p.x, p.y);
    QueryPerformanceCounter(&to);
    const double seconds = double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
    return seconds * 1e9 / (double(rounds) * double(points.size()));
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = wine_run::RepetitionsFrom(argc, argv, "OutlineScale.exe REPORT_JSON [REPETITIONS]");
    if (repetitions == 0) return 2;
    constexpr int kRounds = 5; // 20480 points, about half a millisecond a sample
    constexpr int kCount = sizeof kDrawings / sizeof kDrawings[0];
    std::vector<std::vector<double>> in32(kCount), in64(kCount);
    for (int r = 0; r < repetitions; ++r)
        for (int d = 0; d < kCount; ++d) {
            const std::vector<Point> points = SpreadOver(kDrawings[d].rect);
            int64_t sum32 = 0, sum64 = 0;
            if ((r + d) % 2 == 0) {
                in32[d].push_back(TimePoints(Scaled, kDrawings[d].rect, points, kRounds, sum32));
                in64[d].push_back(TimePoints(ScaledIn64Bits, kDrawings[d].rect, points, kRounds, sum64));
            } else {
                in64[d].push_back(TimePoints(ScaledIn64Bits, kDrawings[d].rect, points, kRounds, sum64));
                in32[d].push_back(TimePoints(Scaled, kDrawings[d].rect, points, kRounds, sum32));
            }
            if (sum32 != sum64) {
                std::fprintf(stderr, "the two scalings disagree on the %s drawing\n", kDrawings[d].name);
                return 1;
            }
        }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "%s: cannot write the report\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "{\"build\": \"i686, under Wine\", \"repetitions\": %d, \"drawings\": [\n", repetitions);
    std::printf("%-8s %14s %14s %7s\n", "drawing", "in 32 bits", "in 64 bits", "ratio");
    for (int d = 0; d < kCount; ++d) {
        const double a = wine_run::Median(in32[d]), b = wine_run::Median(in64[d]);
        std::printf("%-8s %11.2f ns %11.2f ns %7.3f\n", kDrawings[d].name, a, b, a / b);
        std::fprintf(out, " {\"drawing\": \"%s\", \"in32_ns\": %.2f, \"in64_ns\": %.2f}%s\n", kDrawings[d].name, a, b,
                     d + 1 < kCount ? "," : "");
    }
    std::fprintf(out, "]}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
