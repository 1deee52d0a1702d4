// A scene script of N "create" lines, read, checked and run on the stand-in's scene (each line
// makes a bauble from its linked module), then the scene closed: what a long generated script
// costs. The time per line must not grow with N: a search of the whole scene for each sprite
// made (a free id, a sprite's name) or for each one that goes would make it grow in proportion.
// A script of 20000 lines, the whole run, is to take well under a second.
//
// A script that handles a decorated tree N times, each handling playing one of its clips: a
// look at every clip played so far for each line, or a clip decoded for a host that plays
// nothing aloud, would make each handling cost more than the one before or far more than it must.
//
//   ScriptCreates/lines:N        the whole run; items per second are lines per second
//   ScriptHandlings/handlings:N  the whole run; items per second are handlings per second
#include <benchmark/benchmark.h>

#include <string>

#include "DataFile.h"
#include "DataFileStore.h"
#include "Scene.h"
#include "SceneScript.h"
#include "StandinSceneDriver.h"

namespace {

std::string CreateLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "create b" + std::to_string(i) + " toys/Bauble.toy 0 at " + std::to_string(i % 700) + " 100\n";
    return text;
}

// The whole run of `text` named `name`, over and over, each on a fresh scene and store; `items`
// lines or handlings a run.
void RunScriptOver(benchmark::State& state, const char* name, const std::string& text, int items) {
    scene::Close();
    ClearDataFile(g_DataFile);
    StandinSceneDriver driver;
    for (auto _ : state) {
        Script script;
        ScriptError error;
        if (!ParseScript(name, text, script, error)) {
            state.SkipWithError(error.Message().c_str());
            break;
        }
        ScriptContext context{driver, {}, {0, 0}};
        if (!RunScript(script, context, error)) {
            state.SkipWithError(error.Message().c_str());
            break;
        }
        driver.CloseScene();
        ClearDataFile(g_DataFile);
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_ScriptCreates(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    RunScriptOver(state, "creates.scene", CreateLines(lines), lines);
}
BENCHMARK(BM_ScriptCreates)
    ->Name("ScriptCreates")
    ->ArgName("lines")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// A tree with a bauble hung on it, then `count` times: press on the branches, move a little and
// back (a press released where it began would be a click), release. Each press plays a clip.
std::string HandlingLines(int count) {
    std::string text = "create fir toys/Yulewood.toy 0 at 240 116\n"
                       "create red toys/Bauble.toy 0 at 20 549\n"
                       "wait 2\ncursor 30 559\npress\ndrag 370 286 10\nrelease\nwait 3\nexpect hung fir 1\n";
    for (int i = 0; i < count; ++i) text += "cursor 400 300\npress\ncursor 410 300\ncursor 400 300\nrelease\n";
    return text + "expect hung fir 1\n";
}

void BM_ScriptHandlings(benchmark::State& state) {
    const int handlings = static_cast<int>(state.range(0));
    RunScriptOver(state, "handlings.scene", HandlingLines(handlings), handlings);
}
BENCHMARK(BM_ScriptHandlings)
    ->Name("ScriptHandlings")
    ->ArgName("handlings")
    ->Arg(500)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

} // namespace
