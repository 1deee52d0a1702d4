// Times a toy module from LoadLibrary to its first GetSprite (see LoadTime.h).
#include "LoadTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ModuleLibrary.h"
#include "ToyExports.h"
#include "XDownload.h"

namespace {

using Clock = std::chrono::steady_clock;

// One load, in microseconds; negative when the module cannot be opened or has no GetSprite.
double TimeOneLoad(const std::string& path, std::string& error) {
    const Clock::time_point start = Clock::now();
    ModuleLibrary* library = OpenModuleLibrary(path, error);
    if (library == nullptr) return -1;
    const GetSpriteFn getSprite = ModuleLibraryExports(library).getSprite;
    if (getSprite == nullptr) {
        error = path + ": no export GetSprite";
        CloseModuleLibrary(library);
        return -1;
    }
    LoadInfo info{};
    std::strncpy(info.m_modulePath, path.c_str(), sizeof info.m_modulePath - 1);
    info.m_loadIndex = 0;
    XDownload* made = getSprite(info, nullptr);
    const Clock::time_point end = Clock::now();
    delete made; // before the module and its code go
    CloseModuleLibrary(library);
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int RunLoadTime(const std::string& modulePath, const std::string& referencePath, std::ostream& out) {
    const std::string paths[2] = {modulePath, referencePath};
    std::vector<double> times[2];
    for (int round = 0; round < kLoadTimeRounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            std::string error;
            const double us = TimeOneLoad(paths[which], error);
            if (us < 0) {
                out << "load-time: " << error << "\n";
                return 1;
            }
            times[which].push_back(us);
        }
    }
    double medians[2];
    for (int which = 0; which < 2; ++which) {
        medians[which] = Median(times[which]);
        char line[160];
        std::snprintf(line, sizeof line, "median %.0f us, fastest %.0f us over %d rounds",
                      medians[which], *std::min_element(times[which].begin(), times[which].end()),
                      kLoadTimeRounds);
        out << paths[which] << ": " << line << "\n";
    }
    char summary[96];
    std::snprintf(summary, sizeof summary, "load-time %.1f %.1f %.3f", medians[0], medians[1],
                  medians[0] / medians[1]);
    out << summary << "\n";
    return 0;
}
