// The play window's frame while the user drags a tree with 100 ornaments hung on it: the
// cursor moves, the scene steps one frame (every FixRects, RunClicks, motion and filmstrip),
// and the scene and its shelf band are drawn into the window's picture, as the window does
// 30 times a second. Items per second are frames per second on this machine.
#include <benchmark/benchmark.h>

#include <cstring>

#include "DataFile.h"
#include "DataFileStore.h"
#include "ModuleExports.h"
#include "Oberon.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "StandinSceneDriver.h"
#include "Sprite_Yulewood_X1.h"
#include "UserInput.h"
#include "UserHand.h"

namespace {

void BM_PlayFrameDraggingDecoratedTree(benchmark::State& state) {
    scene::Close();
    ClearDataFile(g_DataFile);
    // The tree as the host makes it from its module, with its own strip.
    auto* tree = dynamic_cast<Sprite_Yulewood_X1*>(XDownload::DLLNew(kLoadFromScene, "toys/Yulewood.toy", 0));
    if (!tree || !tree->m_filmstrip) {
        state.SkipWithError("the linked tree toy made no tree with a strip");
        return;
    }
    g_Oberon.MoveAlpoToHost(tree, scene::PlayArea(), -1);
    tree->SetDrawPoint(XPoint{240, 116});
    tree->InitToy(true, scene::PlayArea());
    scene::StepFrame();
    // The baubles' records as hanging leaves them, at places spread over the crown (they may
    // overlap: a tree keeps any record it is given, and the cost is the same).
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* bauble = dynamic_cast<OrnamentToy*>(XDownload::DLLNew(kLoadRecreate, "toys/Bauble.toy", 0));
        g_Oberon.MoveAlpoToHost(bauble, scene::PlayArea(), -1);
        bauble->InitToy(true, scene::PlayArea());
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        const int row = i / 10, column = i % 10;
        record.offsetX = -(160 - 8 * (row + 1) + column * (16 * (row + 1)) / 10);
        record.offsetY = -(60 + row * 34);
        std::strcpy(record.modulePath, "toys/Bauble.toy");
        record.sprite = bauble;
        record.instanceId = bauble->m_instanceId;
        tree->m_ornaments.push_back(record);
    }
    tree->SetMoved(true);
    scene::StepFrame();
    scene::MoveCursor(XPoint{400, 526}); // on the trunk, below every bauble
    scene::Press();
    scene::StepFrame();
    if (tree->m_ornaments.size() != static_cast<size_t>(count) || AlpoSprite::GetUserGrab() != tree) {
        state.SkipWithError("the ornaments did not hang, or the tree was not picked up");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        scene::MoveCursor(XPoint{400 + (step & 31) - 16, 526});
        ++step;
        scene::StepFrame();
        RenderCount drawn;
        benchmark::DoNotOptimize(DrawShownScene(drawn));
    }
    if (tree->m_ornaments.size() != static_cast<size_t>(count))
        state.SkipWithError("ornaments fell off while dragging");
    state.SetItemsProcessed(state.iterations());
    scene::Release();
    scene::Close();
    ClearDataFile(g_DataFile);
}
BENCHMARK(BM_PlayFrameDraggingDecoratedTree)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
