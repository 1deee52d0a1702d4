// A scene script of N "create" lines, read, checked and run on the stand-in's scene (each line
// makes a bauble from its linked module), then the scene closed: what a long generated script
// costs. The time per line must not grow with N: a search of the whole scene for each sprite
// made (a free id, a sprite's name) or for each one that goes would make it grow in proportion.
// A script of 20000 lines, the whole run, is to take well under a second.
//
//   ScriptCreates/lines:N   the whole run; items per second are lines per second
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

void BM_ScriptCreates(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string text = CreateLines(lines);
    scene::Close();
    ClearDataFile(g_DataFile);
    StandinSceneDriver driver;
    for (auto _ : state) {
        Script script;
        ScriptError error;
        if (!ParseScript("creates.scene", text, script, error)) {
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
    state.SetItemsProcessed(state.iterations() * lines);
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

} // namespace
