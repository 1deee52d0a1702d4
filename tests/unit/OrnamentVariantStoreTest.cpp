// A free sample ornament keeps its variant values across a saved scene in the instance-data
// store; a hung one leaves that to its tree's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "DataFile.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"

namespace {

class OrnamentVariantStoreTest : public OrnamentSceneTest {};

struct StoredPair {
    int32_t variantA;
    int32_t variantB;
};

std::string KeyOf(const char* name, int16_t id) {
    char key[64];
    std::snprintf(key, sizeof key, "%s %d", name, id);
    return key;
}

bool ReadEntry(const std::string& key, StoredPair& pair) {
    return g_DataFile.GetInstData(key.c_str(), &pair, sizeof pair, 3, false);
}

struct ModuleRow {
    const char* name;
    const char* path;
    const char* storeName;
    int32_t variantB; // what the row gives the second value; kept as given by both kinds
};

const ModuleRow kModules[] = {
    {"bauble", kBaublePath, "Bauble", 9},
    {"star", kStarPath, "Star", 2},
};

// How the ornament leaves the scene, and what that must do to its entry.
enum class Exit { kSavedScene, kDeletedForGood };
struct ExitRow {
    const char* name;
    Exit exit;
    bool saveable;    // false: as while it hangs on a tree
    bool screenSaver; // the host runs as a screen saver
    bool noStoreFlag; // bit 9 of its flags word
    bool entryAfter;  // the fresh entry is there afterwards
    bool staleKept;   // an entry left from before is still there (not written, not erased)
};

const ExitRow kExits[] = {
    {"free, scene saved", Exit::kSavedScene, true, false, false, true, false},
    {"hung, scene saved", Exit::kSavedScene, false, false, false, false, false},
    {"free, deleted for good", Exit::kDeletedForGood, true, false, false, false, false},
    {"free, scene saved under a screen saver", Exit::kSavedScene, true, true, false, false, true},
    {"free, scene saved, data not to be stored", Exit::kSavedScene, true, false, true, false, true},
};

TEST_F(OrnamentVariantStoreTest, LeavingTheSceneWritesOrErasesTheEntry) {
    for (const ModuleRow& module : kModules) {
        for (const ExitRow& row : kExits) {
            SCOPED_TRACE(std::string(module.name) + ": " + row.name);
            OrnamentToy* ornament = MakeOrnament(module.path, XPoint{300, 500});
            ASSERT_NE(ornament, nullptr);
            ornament->SetVariantA(4);
            ornament->SetVariantB(module.variantB);
            ornament->SetSaveable(row.saveable);
            if (row.noStoreFlag) ornament->m_flags |= kSpriteFlagNoStore;
            const std::string key = KeyOf(module.storeName, ornament->m_instanceId);
            const StoredPair stale{-7, -8};
            g_DataFile.SetInstData(key.c_str(), &stale, sizeof stale, 3);
            DefaultScreenSaverGlobals().m_screenSaverOn = row.screenSaver ? 1 : 0;

            if (row.exit == Exit::kSavedScene)
                scene::Close();
            else
                scene::Delete(ornament);
            DefaultScreenSaverGlobals().m_screenSaverOn = 0;

            StoredPair pair{0, 0};
            const bool found = ReadEntry(key, pair);
            if (row.entryAfter) {
                ASSERT_TRUE(found);
                EXPECT_EQ(pair.variantA, 4);
                EXPECT_EQ(pair.variantB, module.variantB);
            } else if (row.staleKept) {
                ASSERT_TRUE(found);
                EXPECT_EQ(pair.variantA, stale.variantA);
            } else {
                EXPECT_FALSE(found);
            }
            ResetScene();
        }
    }
}

TEST_F(OrnamentVariantStoreTest, OnlyAnOrnamentBackFromASavedSceneReadsItsEntry) {
    struct Row {
        const char* name;
        bool fresh;     // the flag the host gives InitToy
        bool withEntry; // an entry for the ornament's id is in the store
        int32_t wantA;
        int32_t wantB;
    };
    const Row rows[] = {
        {"back from a saved scene", false, true, 5, 1},
        {"back from a saved scene, nothing stored", false, false, 3, 2},
        {"new, an old entry under its id", true, true, 3, 2},
    };
    for (const ModuleRow& module : kModules) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(module.name) + ": " + row.name);
            XDownload* object = XDownload::DLLNew(kLoadFromScene, module.path, 0);
            auto* ornament = dynamic_cast<OrnamentToy*>(object);
            ASSERT_NE(ornament, nullptr);
            g_Oberon.MoveAlpoToHost(ornament, scene::PlayArea(), -1);
            ornament->SetVariantA(3);
            ornament->SetVariantB(2);
            if (row.withEntry) {
                const StoredPair stored{5, 1};
                g_DataFile.SetInstData(KeyOf(module.storeName, ornament->m_instanceId).c_str(), &stored, sizeof stored,
                                       3);
            }
            ornament->InitToy(row.fresh, scene::PlayArea());
            EXPECT_EQ(ornament->GetVariantA(), row.wantA);
            EXPECT_EQ(ornament->GetVariantB(), row.wantB);
            ResetScene();
        }
    }
}

} // namespace
