// What the 32-bit benchmarks that make bench runs under Wine share: their command line
// (REPORT_JSON [REPETITIONS ...]) and the medians they report.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace wine_run {

// The repetitions asked for (9 unless told, at least 1), or 0 when no report file was named,
// after saying how the program is called.
inline int RepetitionsFrom(int argc, char** argv, const char* usage) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 0;
    }
    return argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace wine_run
