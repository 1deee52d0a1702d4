// A decorated tree's life with one fault of the host injected into it: the allocator or the
// module loader failing, no "Limbo" area, ornaments without filmstrips or without the groups
// the tree starts, no shell or screen-saver state, the store unable to read. Each life: the
// tree restored with two saved ornaments, frames, a third ornament dropped on it, the tree
// hidden and shown, dropped and moved, and the scene closed and saved. Nothing may crash, the
// ornaments it keeps must be where they belong, and the save must hold every record the tree
// still knew (the fixture checks that every allocator block came back).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeModules.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "SceneState.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "TreeStore.h"

namespace {

constexpr int16_t kTreeId = 7;

// When a fault is switched on and off in the life.
enum class At {
    kBeforeRestore, // before the tree is made and restored
    kAfterRestore,  // after the restore, before the first frame (the re-creations)
    kAfterRespawn,  // after the first frames
    kBeforeSave,    // right before the scene is closed and saved
    kAfterSave,     // after it
    kNever,
};

struct FaultRow {
    const char* name;
    const char* savedPath; // module of the two saved ornaments
    void (*inject)();
    At injectAt;
    void (*lift)();
    At liftAt;
    int liveOrnaments;    // ornament sprites alive at the end of the life
    int32_t savedRecords; // records in the header written by the save
};

// The host without its parking area, and with it again.
std::unique_ptr<SceneAreaHost>& RemovedLimbo() {
    static std::unique_ptr<SceneAreaHost> limbo;
    return limbo;
}

void RemoveLimbo() {
    auto& areas = g_Oberon.m_scene->areas;
    const auto found = std::find_if(areas.begin(), areas.end(), [](const auto& a) { return a->Name() == "Limbo"; });
    ASSERT_NE(found, areas.end());
    RemovedLimbo() = std::move(*found);
    areas.erase(found);
}

void PutLimboBack() { g_Oberon.m_scene->areas.push_back(std::move(RemovedLimbo())); }

// Every live ornament's strip without the groups the tree starts.
void DropStripGroups() {
    for (AlpoSprite* sprite : g_Oberon.GetFastList()) {
        if (auto* ornament = dynamic_cast<OrnamentToy*>(sprite); ornament && ornament->m_filmstrip)
            ornament->m_filmstrip->m_entries.clear();
    }
}

const FaultRow kFaultRows[] = {
    {"no fault", kBaublePath, nullptr, At::kNever, nullptr, At::kNever, 3, 3},
    // The two saved ornaments cannot be made again: their records stay, failed, and are saved.
    {"the allocator fails", kBaublePath, [] { VornFailFrom(1); }, At::kAfterRestore, [] { VornFailNever(); },
     At::kAfterRespawn, 1, 3},
    {"the module makes nothing", "Faults/Nothing.toy", nullptr, At::kNever, nullptr, At::kNever, 1, 3},
    {"ornaments without filmstrips", "Faults/Stripless.toy", nullptr, At::kNever, nullptr, At::kNever, 3, 3},
    {"strips without the tree's groups", kBaublePath, DropStripGroups, At::kAfterRespawn, nullptr, At::kNever, 3, 3},
    {"no Limbo area", kBaublePath, RemoveLimbo, At::kAfterRespawn, PutLimboBack, At::kAfterSave, 3, 3},
    {"no shell state", kBaublePath, [] { g_ShlGlobals = nullptr; }, At::kAfterRespawn, [] { RestoreDefaultGlobals(); },
     At::kBeforeSave, 3, 3},
    {"no screen-saver state", kBaublePath, [] { g_SSvGlobals = nullptr; }, At::kBeforeRestore,
     [] { RestoreDefaultGlobals(); }, At::kAfterSave, 3, 3},
    {"the store cannot read while the scene is saved", kBaublePath, [] { DataFileFailReads(true); }, At::kBeforeSave,
     [] { DataFileFailReads(false); }, At::kAfterSave, 3, 3},
    // A read that fails looks to the tree exactly like no saved data (the store answers only
    // true or false): it starts bare, and its save replaces the entries it could not read.
    {"the store cannot read at the restore", kBaublePath, [] { DataFileFailReads(true); }, At::kBeforeRestore,
     [] { DataFileFailReads(false); }, At::kAfterRestore, 1, 1},
};

class InjectedFaultsTest : public OrnamentSceneTest {
protected:
    static void Switch(const FaultRow& row, At now) {
        if (row.inject && row.injectAt == now) row.inject();
        if (row.lift && row.liftAt == now) row.lift();
    }
};

TEST_F(InjectedFaultsTest, ATreeLivesThroughEachFaultAndSavesWhatItKnows) {
    RegisterFakeModule("Faults/Nothing.toy", FakeObject::kNothing);
    RegisterFakeModule("Faults/Stripless.toy", FakeObject::kOrnamentKind62);
    for (const FaultRow& row : kFaultRows) {
        SCOPED_TRACE(row.name);
        PutTreeHeader(kTreeId, 1, 2, 0);
        PutTreeRecord(kTreeId, 0, 0, 3, 0, -150, -200, 0, row.savedPath);
        PutTreeRecord(kTreeId, 1, 0, 4, 0, -120, -320, 0, row.savedPath);
        OrnamentToy* extra = MakeOrnament(kBaublePath, XPoint{40, 549});

        Switch(row, At::kBeforeRestore);
        Sprite_Yulewood_X1* tree = PlaceTree(kTreeAt, nullptr, kTreeId);
        Switch(row, At::kAfterRestore);
        scene::StepFrames(2);
        Switch(row, At::kAfterRespawn);

        const XPoint at = TreePoint(tree, 200, 250);
        extra->SetDrawPoint(at);
        if (g_ShlGlobals) g_ShlGlobals->m_cursorPos = at;
        EXPECT_TRUE(tree->AcceptDroppedSprite(extra));
        scene::StepFrames(2);
        scene::ShowArea(scene::AddArea("Garden"));
        scene::StepFrames(2);
        Host* parking = scene::LimboArea() ? scene::LimboArea() : scene::PlayArea();
        for (const OrnamentRecord& r : tree->m_ornaments) {
            if (tree->IsOrnamentAlive(r)) {
                EXPECT_EQ(r.sprite->m_host, parking) << r.modulePath;
            }
        }
        scene::ShowArea(scene::PlayArea());
        scene::StepFrames(2);
        tree->RunClicksDropped("drop", "floor");
        tree->SetMoved(true);
        scene::StepFrames(2);

        int live = 0;
        for (const OrnamentRecord& r : tree->m_ornaments) {
            if (!tree->IsOrnamentAlive(r)) continue;
            ++live;
            EXPECT_EQ(r.sprite->m_host, scene::PlayArea());
            EXPECT_EQ(r.sprite->GetDrawPoint(),
                      (XPoint{tree->GetDrawPoint().x - r.offsetX, tree->GetDrawPoint().y - r.offsetY}));
        }
        EXPECT_EQ(live, row.liveOrnaments);
        ASSERT_EQ(tree->m_ornaments.size(), static_cast<size_t>(row.savedRecords));

        Switch(row, At::kBeforeSave);
        scene::Close();
        Switch(row, At::kAfterSave);

        const std::vector<uint8_t> header = StoredBytes(TreeHeaderKey(kTreeId));
        ASSERT_EQ(header.size(), 12u);
        EXPECT_EQ(LittleEndian32(header, 4), row.savedRecords);
        for (int i = 0; i < row.savedRecords; ++i)
            EXPECT_EQ(StoredBytes(TreeRecordKey(kTreeId, i)).size(), 288u) << "record " << i;
        ResetScene();
    }
}

} // namespace
