// Reloading a toy while the window plays (ToyReload.h), natively: the toys are linked in, so a
// "new version" is the module's registration made again with other exports (ModuleLibrary.h),
// which is how these tests give a version a crash, a wrong version or a missing export. What a
// DLL's unloading adds is tested under Wine (the loader tests and the soak).
//
// The scene of every test: a tree at (240, 116) with a bauble-like ornament ("cane") hung on its
// branches and a second one lying on the floor, under modules of the tests' own paths, so that
// nothing here changes what other tests open as toys/Yulewood.toy or toys/Bauble.toy.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Allocator.h"
#include "AlpoSprite.h"
#include "Filmstrip.h"
#include "ModuleLibrary.h"
#include "ModuleLoader.h"
#include "Oberon.h"
#include "PlaySession.h"
#include "SampleOrnaments.h"
#include "Scene.h"
#include "StandinSceneDriver.h"
#include "StandinTest.h"
#include "TestOrnament.h"
#include "ToyModule.h"
#include "ToyReload.h"
#include "ToyResourcesNative.h"
#include "ToyVersions.h"

namespace {

const char kTree[] = "toys/ReloadTree.toy";
const char kCane[] = "toys/ReloadCane.toy";

// A cane whose FixRects crashes at its n-th call after g_crashAfter is set (0: never).
int g_crashAfter = 0;
int g_fixRectsCalls = 0;

class CrashingCane : public TestOrnament {
public:
    CrashingCane() : TestOrnament(kKindBauble, 25, 31) {}
    void FixRects(bool force) override {
        if (g_crashAfter > 0 && ++g_fixRectsCalls >= g_crashAfter) {
            static volatile uintptr_t nowhere = 16; // read at run time, so the compiler cannot see it
            *reinterpret_cast<volatile int*>(nowhere) = 1;
        }
        TestOrnament::FixRects(force);
    }
};

XDownload* MakeCrashingCane(LoadInfo& info, XLibraryList* libraries) {
    void* storage = VornNew(sizeof(CrashingCane));
    if (!storage) return nullptr;
    XDownload* made = new (storage) CrashingCane();
    made->DoInitDownload(info, libraries);
    return made;
}

XDownload* CrashInGetSprite(LoadInfo&, XLibraryList*) {
    static volatile uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
    return nullptr;
}

uint32_t OldVersion() { return 0x10000000; }

class ToyReloadTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        std::string error;
        ToyModule* bauble = LoadedToyModule("toys/Bauble.toy", error);
        ASSERT_NE(bauble, nullptr) << error;
        m_baubleResources = bauble->Libraries()->m_module;
        ASSERT_TRUE(CopyNativeModuleRegistration("toys/Yulewood.toy", kTree));
        RegisterCane(kBaubleExports);
        g_crashAfter = 0;
        g_fixRectsCalls = 0;
        reload.Start({kCane, kTree});
        session.SetToyBox(ReadToyBox({kCane, kTree}, m_problems));
        for (const char* line :
             {"create fir toys/ReloadTree.toy 0 at 240 116", "create cane toys/ReloadCane.toy 0 at 20 549",
              "cursor 30 559", "press", "drag 370 286 10", "release", "wait 3",
              "create spare toys/ReloadCane.toy 0 at 600 549", "wait 40"})
            ASSERT_TRUE(session.Run(line)) << line << ": " << session.Status();
        ASSERT_EQ(Hung(), 1) << log.str();
        // A hung ornament is the tree's to bring back, not the scene's: as after Ctrl+S, its
        // script name does not outlive the scene's closing.
        session.Labels().erase("cane");
        before = Picture();
    }

    void TearDown() override {
        g_crashAfter = 0;
        StandinTest::TearDown();
        for (const char* path : {kTree, kCane}) {
            CloseToyModule(path);
            SetModuleFile(path, "");
            UnregisterNativeModule(path);
        }
    }

    void RegisterCane(const ToyExportTable& exports, const ModuleResources* resources = nullptr) {
        RegisterNativeModule(kCane, exports, resources ? resources : m_baubleResources);
    }

    int Hung() {
        int hung = 0;
        for (const SpriteFacts& s : driver.LiveSprites())
            if (s.zFixMode == kZFixInFront && s.modulePath == kCane) ++hung;
        return hung;
    }

    // Where each sprite is, by label, and what the tree holds: what a reload must keep.
    std::string Places() {
        std::ostringstream out;
        for (const SpriteFacts& s : driver.LiveSprites())
            out << s.modulePath << " #" << s.instanceId << " at " << s.drawPoint.x << "," << s.drawPoint.y << " on "
                << s.zFixPartner << " in " << s.area << "; ";
        for (const auto& label : session.Labels()) out << label.first << "=#" << label.second << " ";
        return out.str();
    }

    std::vector<uint8_t> Picture() {
        RenderCount count;
        return DrawShownScene(count).rgb;
    }

    const ModuleResources* m_baubleResources = nullptr;
    std::vector<std::string> m_problems;
    std::ostringstream log;
    StandinSceneDriver driver;
    PlaySession session{driver, {}, &log};
    ToyVersions versions{"toy-versions"};
    ToyReload reload{driver, session, versions};
    std::vector<uint8_t> before;
};

TEST_F(ToyReloadTest, AnOrnamentAndTheTreeReloadWithTheSceneAsItWas) {
    const std::string places = Places();
    const struct {
        const char* path;
        const char* says;
    } rows[] = {
        // #0: the ornament's module, twice, each a version of its own
        {kCane, "reloaded ReloadCane.toy (version 2): 3 sprites back in "},
        {kCane, "reloaded ReloadCane.toy (version 3): 3 sprites back in "},
        // #2: the tree's module: the tree comes back and brings its ornament back
        {kTree, "reloaded ReloadTree.toy (version 2): 3 sprites back in "},
    };
    for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        reload.Reload(rows[i].path);
        EXPECT_EQ(reload.LastMessage().rfind(rows[i].says, 0), 0u) << "#" << i << ": " << reload.LastMessage();
        EXPECT_EQ(session.Status(), reload.LastMessage()) << "#" << i;
        EXPECT_EQ(Places(), places) << "#" << i << ": every sprite back at its place, the labels kept";
        for (int frame = 0; frame < 40; ++frame) reload.Frame(); // the re-hung cane's swing plays out
        EXPECT_EQ(Hung(), 1) << "#" << i;
        EXPECT_TRUE(Picture() == before) << "#" << i << ": the scene looks as it did";
        EXPECT_EQ(ModuleFile(rows[i].path), versions.Playing(rows[i].path).file) << "#" << i;
    }
    EXPECT_EQ(versions.Playing(kCane).number, 3);
    EXPECT_NE(session.Recording().find("# here toys/ReloadCane.toy was reloaded (version 2)"), std::string::npos);
    // Another "create" still works with the module loaded anew.
    EXPECT_TRUE(session.Run("create third toys/ReloadCane.toy 0 at 500 549")) << session.Status();
}

TEST_F(ToyReloadTest, ABrokenVersionRollsBackToThePreviousOneWithTheSameScene) {
    const std::string places = Places();
    const ToyExportTable good = kBaubleExports;
    ToyExportTable crashes = good;
    crashes.getSprite = &CrashInGetSprite;
    ToyExportTable old = good;
    old.getDLLVersion = &OldVersion;
    ToyExportTable noSprite = good;
    noSprite.getSprite = nullptr;
    ToyExportTable crashesLater = good;
    crashesLater.getSprite = &MakeCrashingCane;
    const struct {
        const char* name;
        const ToyExportTable* exports;
        int crashAfter;   // the new cane's FixRects crashes at this call (0: never)
        const char* says; // the message begins so; the fault's own words follow a crash
    } rows[] = {
        {"crashes in GetSprite", &crashes, 0, "ReloadCane.toy version 2 crashed in GetSprite (an access violation "},
        {"wrong version", &old, 0,
         "ReloadCane.toy version 3 is version 0x10000000 of the toy interface, not 0x11000000"},
        {"no GetSprite", &noSprite, 0,
         "ReloadCane.toy version 4 cannot be loaded: toys/ReloadCane.toy: missing export GetSprite"},
        {"crashes in the first frame", &crashesLater, 1,
         "ReloadCane.toy version 5 crashed in its first frame (an access violation "},
        {"crashes a few frames later", &crashesLater, 8,
         "ReloadCane.toy version 6 crashed in its first frames (an access violation "},
    };
    for (const auto& row : rows) {
        RegisterCane(*row.exports);
        g_fixRectsCalls = 0;
        g_crashAfter = row.crashAfter;
        reload.Reload(kCane);
        for (int frame = 0; frame < kProbationFrames + 5; ++frame) reload.Frame();
        g_crashAfter = 0;
        const std::string& said = reload.LastMessage();
        EXPECT_EQ(said.rfind(row.says, 0), 0u) << row.name << ": " << said;
        const std::string still = "; still playing version 1";
        EXPECT_TRUE(said.size() > still.size() && said.compare(said.size() - still.size(), still.size(), still) == 0)
            << row.name << ": " << said;
        EXPECT_EQ(versions.Playing(kCane).number, 1) << row.name;
        EXPECT_EQ(ModuleFile(kCane), versions.Playing(kCane).file) << row.name;
        for (int frame = 0; frame < 40; ++frame) reload.Frame();
        EXPECT_EQ(Places(), places) << row.name << ": the kept scene is back";
        EXPECT_TRUE(Picture() == before) << row.name;
    }
    // The next good version plays.
    RegisterCane(good);
    reload.Reload(kCane);
    EXPECT_EQ(reload.LastMessage().rfind("reloaded ReloadCane.toy (version 7): 3 sprites back", 0), 0u)
        << reload.LastMessage();
}

// The first pixel that is not transparent in the picture every live cane shows; -1 for none.
std::vector<int> CanesShow() {
    std::vector<int> shown;
    for (AlpoSprite* sprite : g_Oberon.GetFastList()) {
        if (std::string(sprite->m_modulePath) != kCane || !sprite->m_filmstrip) continue;
        const FilmPicture* picture = sprite->m_filmstrip->CurrentPicture();
        int first = -1;
        for (std::size_t i = 0; picture && i < picture->m_pixels.size() && first < 0; ++i)
            if (picture->m_pixels[i] != 253) first = picture->m_pixels[i];
        shown.push_back(first);
    }
    return shown;
}

TEST_F(ToyReloadTest, ANewVersionsPicturesShowAtOnceThoughTheOldOnesWereShared) {
    // The canes share the pictures the host read of version 1; version 2 has new ones.
    ModuleResources repainted = *m_baubleResources;
    bool found = false;
    for (ModuleResources::Entry& entry : repainted.entries) {
        if (entry.type != "FLM") continue;
        found = true;
        for (uint8_t& pixel : entry.bytes)
            if (pixel != 253) pixel = 40;
    }
    ASSERT_TRUE(found) << "the bauble has no strip pixels";
    const std::vector<int> canesBefore = CanesShow();
    ASSERT_EQ(canesBefore.size(), 2u);
    ASSERT_NE(canesBefore[0], 40);
    RegisterCane(kBaubleExports, &repainted);
    reload.Reload(kCane);
    ASSERT_EQ(reload.LastMessage().rfind("reloaded ReloadCane.toy (version 2): 3 sprites back", 0), 0u)
        << reload.LastMessage();
    for (int frame = 0; frame < 40; ++frame) reload.Frame();
    EXPECT_EQ(CanesShow(), (std::vector<int>{40, 40}));
    EXPECT_FALSE(Picture() == before) << "the scene shows the new pictures";
    ASSERT_TRUE(session.Run("create third toys/ReloadCane.toy 0 at 500 549")) << session.Status();
    EXPECT_EQ(CanesShow(), (std::vector<int>{40, 40, 40}));
    // Back to the first pictures with the next version.
    ASSERT_TRUE(session.Run("delete third")) << session.Status();
    RegisterCane(kBaubleExports);
    reload.Reload(kCane);
    for (int frame = 0; frame < 40; ++frame) reload.Frame();
    EXPECT_EQ(CanesShow(), canesBefore);
    EXPECT_TRUE(Picture() == before) << "the scene looks as it did before the first reload";
}

TEST_F(ToyReloadTest, AFileThatStaysBrokenIsRefusedInWordsAndNumbered) {
    reload.Refuse(kCane, "truncated: the file is 1000 bytes, its sections need 290830");
    EXPECT_EQ(reload.LastMessage(),
              "ReloadCane.toy version 2 cannot be loaded: truncated: the file is 1000 bytes, its sections need 290830; "
              "still playing version 1");
    reload.Reload(kCane);
    EXPECT_EQ(reload.LastMessage().rfind("reloaded ReloadCane.toy (version 3)", 0), 0u) << reload.LastMessage();
}

TEST_F(ToyReloadTest, NothingTheHostHoldsMayPointIntoAModuleThatGoes) {
    // Natively a module has no image of its own: nothing lies in it.
    std::string error;
    ToyModule* cane = LoadedToyModule(kCane, error);
    ASSERT_NE(cane, nullptr) << error;
    EXPECT_TRUE(HeldIn(cane->AddressRange()).empty());
    // A range around a live sprite's virtual table is found, named by the sprite.
    AlpoSprite* fir = scene::FindById(static_cast<int16_t>(session.Labels().at("fir")));
    ASSERT_NE(fir, nullptr);
    const auto table = reinterpret_cast<uintptr_t>(*reinterpret_cast<void* const*>(fir));
    const std::vector<std::string> held = HeldIn(ModuleAddressRange{table, table + 1});
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held[0], "sprite #" + std::to_string(fir->m_instanceId) + "'s virtual table");
}

} // namespace
