// The tree's per-frame work grows with its ornaments: every FixRects refreshes each record
// against the host's list of live sprites (a scan from the start, no index) and places each
// ornament; every RunClicks pass tests each record for liveness again. These measure one pass
// of each with N ornaments hung on one tree, N from 10 to the 1000 a tree can hold.
#include <benchmark/benchmark.h>

#include <cstring>

#include "DataFile.h"
#include "DataFileStore.h"
#include "ModuleExports.h"
#include "Oberon.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "Sprite_Yulewood_X1.h"

namespace {

// A tree on the scene's floor with `count` baubles bound to it, each already at its place.
Sprite_Yulewood_X1* DecoratedTree(int count)
{
    scene::Close();
    ClearDataFile(g_DataFile);
    LoadInfo info{};
    std::strncpy(info.m_modulePath, "Yulewood.toy", sizeof info.m_modulePath - 1);
    auto* tree = static_cast<Sprite_Yulewood_X1*>(GetSprite(info, nullptr));
    tree->m_rect = XRect{0, 0, 321, 464};
    scene::Add(tree, scene::PlayArea(), XPoint{200, 116});
    tree->InitToy(true, scene::PlayArea());
    for (int i = 0; i < count; ++i) {
        auto* o = dynamic_cast<OrnamentToy*>(XDownload::DLLNew(kLoadRecreate, "Bauble.toy", 0));
        g_Oberon.MoveAlpoToHost(o, scene::PlayArea(), -1);
        o->InitToy(true, scene::PlayArea());
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        record.offsetX = -(60 + i % 200);
        record.offsetY = -(100 + i % 300);
        std::strcpy(record.modulePath, "Bauble.toy");
        record.sprite = o;
        record.instanceId = o->m_instanceId;
        tree->m_ornaments.push_back(record);
    }
    tree->SetMoved(true);
    tree->FixRects(false); // places, z-fixes and starts every ornament once
    if (tree->m_ornaments.size() != static_cast<size_t>(count))
        return nullptr;
    return tree;
}

void EndScene()
{
    scene::Close();
    ClearDataFile(g_DataFile);
}

void BM_TreeFixRects(benchmark::State& state)
{
    Sprite_Yulewood_X1* tree = DecoratedTree(static_cast<int>(state.range(0)));
    if (tree == nullptr) {
        state.SkipWithError("the ornaments did not stay on the tree");
        return;
    }
    for (auto _ : state)
        tree->FixRects(false);
    if (tree->m_ornaments.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("ornaments were lost during the passes");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["live sprites"] = static_cast<double>(scene::SpriteCount());
    EndScene();
}
BENCHMARK(BM_TreeFixRects)->Arg(10)->Arg(100)->Arg(1000);

// The same pass while the tree is being carried: every ornament is put back at its place.
void BM_TreeFixRectsWhileMoving(benchmark::State& state)
{
    Sprite_Yulewood_X1* tree = DecoratedTree(static_cast<int>(state.range(0)));
    if (tree == nullptr) {
        state.SkipWithError("the ornaments did not stay on the tree");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        tree->SetDrawPoint(XPoint{200 + (step++ & 7), 116});
        tree->SetMoved(true);
        tree->FixRects(false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EndScene();
}
BENCHMARK(BM_TreeFixRectsWhileMoving)->Arg(10)->Arg(100)->Arg(1000);

void BM_TreeRunClicks(benchmark::State& state)
{
    Sprite_Yulewood_X1* tree = DecoratedTree(static_cast<int>(state.range(0)));
    if (tree == nullptr) {
        state.SkipWithError("the ornaments did not stay on the tree");
        return;
    }
    for (auto _ : state)
        tree->RunClicks();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EndScene();
}
BENCHMARK(BM_TreeRunClicks)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
