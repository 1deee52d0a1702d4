// Times a toy module from LoadLibrary to its first GetSprite (see LoadTime.h).
#include "LoadTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "ModuleLibrary.h"
#include "ToyExports.h"
#include "XDownload.h"

namespace {

using Clock = std::chrono::steady_clock;

// What one load took, step by step, in microseconds.
struct LoadSteps {
    double check = 0;   // the look at the file's headers
    double load = 0;    // LoadLibrary, with the module's start-up code
    double exports = 0; // the four exports found by name
    double sprite = 0;  // GetSprite for object 0
    double FromLoad() const { return load + exports + sprite; }
    double WithCheck() const { return check + FromLoad(); }
};

double Micro(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// One load; false with `error` set when the module cannot be opened or has no GetSprite.
bool TimeOneLoad(const std::string& path, LoadSteps& steps, std::string& error) {
    const Clock::time_point start = Clock::now();
    if (!CheckModuleFile(path, error)) return false;
    const Clock::time_point checked = Clock::now();
    ModuleLibrary* library = LoadCheckedModuleLibrary(path, error);
    if (library == nullptr) return false;
    const Clock::time_point loaded = Clock::now();
    const GetSpriteFn getSprite = ModuleLibraryExports(library).getSprite;
    const Clock::time_point found = Clock::now();
    if (getSprite == nullptr) {
        error = path + ": no export GetSprite";
        CloseModuleLibrary(library);
        return false;
    }
    LoadInfo info{};
    std::strncpy(info.m_modulePath, path.c_str(), sizeof info.m_modulePath - 1);
    info.m_loadIndex = 0;
    XDownload* made = getSprite(info, nullptr);
    const Clock::time_point end = Clock::now();
    delete made; // before the module and its code go
    CloseModuleLibrary(library);
    steps = LoadSteps{Micro(start, checked), Micro(checked, loaded), Micro(loaded, found), Micro(found, end)};
    return true;
}

// `field` is a member of LoadSteps: one of its steps, or FromLoad or WithCheck.
template <class Field>
double Median(const std::vector<LoadSteps>& rounds, Field field) {
    std::vector<double> values;
    for (const LoadSteps& steps : rounds) values.push_back(std::invoke(field, steps));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int RunLoadTime(const std::string& modulePath, const std::string& referencePath, std::ostream& out) {
    const std::string paths[2] = {modulePath, referencePath};
    std::vector<LoadSteps> rounds[2];
    for (int round = -1; round < kLoadTimeRounds; ++round) { // round -1 warms up, uncounted
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round & 1) ? 1 - turn : turn;
            std::string error;
            LoadSteps steps;
            if (!TimeOneLoad(paths[which], steps, error)) {
                out << "load-time: " << error << "\n";
                return 1;
            }
            if (round >= 0) rounds[which].push_back(steps);
        }
    }
    out << kLoadTimeRounds << " rounds, the two modules in turn, the first one alternating; medians in us:\n"
        << "  check = the host's look at the file's headers, load = LoadLibrary with the module's"
           " start-up code,\n  exports = the four found by name, GetSprite = object 0 made\n";
    double fromLoad[2], withCheck[2];
    for (int which = 0; which < 2; ++which) {
        const std::vector<LoadSteps>& r = rounds[which];
        fromLoad[which] = Median(r, &LoadSteps::FromLoad);
        withCheck[which] = Median(r, &LoadSteps::WithCheck);
        char line[256];
        std::snprintf(
            line, sizeof line,
            "  check %.0f, load %.0f, exports %.0f, GetSprite %.0f; LoadLibrary to GetSprite %.0f"
            " (fastest %.0f), with the check %.0f",
            Median(r, &LoadSteps::check), Median(r, &LoadSteps::load), Median(r, &LoadSteps::exports),
            Median(r, &LoadSteps::sprite), fromLoad[which],
            std::min_element(r.begin(), r.end(),
                             [](const LoadSteps& a, const LoadSteps& b) { return a.FromLoad() < b.FromLoad(); })
                ->FromLoad(),
            withCheck[which]);
        out << paths[which] << ":\n" << line << "\n";
    }
    char summary[160];
    std::snprintf(summary, sizeof summary, "load-time %.1f %.1f %.3f\nload-time-with-check %.1f %.1f %.3f", fromLoad[0],
                  fromLoad[1], fromLoad[0] / fromLoad[1], withCheck[0], withCheck[1], withCheck[0] / withCheck[1]);
    out << summary << "\n";
    return 0;
}
