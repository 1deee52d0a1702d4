// A soak of the stand-in with two trees: seeded random user and host actions, frame after frame
// (grabs and drops of ornaments on and off the trees, carrying a tree, anchoring, shelving and
// taking out, switches between two areas, the host deleting ornaments, new ornaments taking a dead one's
// storage, saves and opens), with the invariants checked after every step:
//   - no ornament has two live records, on one tree or on two;
//   - every bound record's sprite is alive, unless it died in the step just run (the tree's
//     next upkeep is what notices);
//   - a scene opened again gives every tree the records it saved, field for field;
//   - at the end, every allocator block is back (and the sanitized build checks the heap).
//
// `make test` runs a short soak; a long one: `make soak FRAMES=100000 SEED=7`, or set
// YW_SOAK_FRAMES and YW_SOAK_SEED for this test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "AlpoSprite.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "FileReplace.h"
#include "Oberon.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "ScratchPath.h"
#include "ShellGlobals.h"
#include "Sprite_Yulewood_X1.h"
#include "StandinSceneDriver.h"
#include "StandinTest.h"
#include "TestHooks.h"

namespace {

constexpr const char* kTreePath = "toys/Yulewood.toy";
constexpr const char* kOrnamentPaths[] = {"toys/Bauble.toy", "toys/Star.toy"};
constexpr int kTreeWidth = 321, kTreeHeight = 464;
constexpr int kTreeTop = scene::kSceneFloorY - kTreeHeight;
constexpr int kMaxOrnaments = 14;
// The area the user switches to and back. Not "Limbo": the host parks the ornaments of a tree
// that is not shown there and never shows it, so a user who could reach them there would take
// another tree's ornaments.
constexpr const char* kOtherArea = "Garden";
constexpr uint32_t kMillisecondsPerFrame = 33;

// The process's most resident memory so far, in KB; 0 where the system does not say.
long PeakResidentKilobytes() {
#ifdef _WIN32
    return 0;
#else
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
#endif
}

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// SplitMix64: the same numbers in every build, so a seed names one run everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};

// The stored part of every record of every tree, by the tree's id.
using SavedRecords = std::map<int, std::vector<std::string>>;

class SceneSoakTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        // The log of base calls is for the tests that look at it; kept for a whole soak it
        // would be most of the memory the soak uses, and would hide a leak of the host's own.
        HostCallLogging(false);
        m_path = ScratchPath(".saved");
    }
    void TearDown() override {
        m_driver.CloseScene();
        VornReuseFreedBlocks(false);
        std::remove(m_path.c_str());
        StandinTest::TearDown();
    }

    // --- what is in the scene --------------------------------------------------------------

    static const pfvector<AlpoSprite*>& Live() { return g_Oberon.GetFastList(); }
    static std::vector<Sprite_Yulewood_X1*> Trees() {
        std::vector<Sprite_Yulewood_X1*> trees;
        for (AlpoSprite* s : Live())
            if (auto* tree = dynamic_cast<Sprite_Yulewood_X1*>(s)) trees.push_back(tree);
        return trees;
    }
    static std::vector<OrnamentToy*> Ornaments() {
        std::vector<OrnamentToy*> ornaments;
        for (AlpoSprite* s : Live())
            if (auto* ornament = dynamic_cast<OrnamentToy*>(s)) ornaments.push_back(ornament);
        return ornaments;
    }
    template <class T>
    T* Pick(const std::vector<T*>& from) {
        return from.empty() ? nullptr : from[static_cast<std::size_t>(m_random.Below(static_cast<int>(from.size())))];
    }
    static XPoint Middle(const AlpoSprite* s) {
        const XRect r = s->GetDrawRect();
        return XPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point on a tree's drawn outline: the middle of one of its rows.
    XPoint OnTree(const Sprite_Yulewood_X1* tree, int lowestRow) {
        const XRect r = tree->GetDrawRect();
        return XPoint{r.left + kTreeWidth / 2 + m_random.Between(-8, 8), r.top + m_random.Between(60, lowestRow)};
    }

    // --- one step: a driver call, then the checks -------------------------------------------

    using LiveSet = std::set<std::pair<const AlpoSprite*, int16_t>>;
    static LiveSet LivePairs() {
        LiveSet live;
        for (AlpoSprite* s : Live()) live.insert({s, s->m_instanceId});
        return live;
    }

    // Runs `call`, then checks the invariants.
    template <class Call>
    void Step(const char* action, Call call) {
        const int framesBefore = m_frames;
        call();
        ++m_actions[action];
        const LiveSet live = LivePairs();
        m_seenSinceFrameStart.insert(live.begin(), live.end());
        Check(action);
        if (m_frames / 10000 != framesBefore / 10000)
            std::printf("soak: %d frames, %d faults\n", m_frames / 10000 * 10000, m_faultCount);
    }

    // One frame of the scene, run by `call` (a plain step, or a press or release, which step
    // one frame each). Every tree refreshes its records at the frame's start, so what was alive
    // then is what a record may still point at after a death.
    template <class Call>
    void OneFrame(Call call) {
        AdvanceTickClock(kMillisecondsPerFrame);
        m_seenSinceFrameStart = LivePairs();
        call();
        ++m_frames;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) OneFrame([&] { m_driver.StepFrames(1); });
    }

    void Fault(const std::string& what) {
        if (m_faultCount++ < 12) m_faults.push_back("frame " + std::to_string(m_frames) + ": " + what);
    }

    // A record that fails the liveness rule must point at a sprite that was alive, with the
    // record's id, at the last frame's start or since: the tree notices at its next upkeep.
    void Check(const char* action) {
        std::map<const AlpoSprite*, std::vector<int>> hungOn; // ornament -> ids of its trees
        for (Sprite_Yulewood_X1* tree : Trees()) {
            for (const OrnamentRecord& r : tree->m_ornaments) {
                if (!r.sprite) continue;
                if (tree->IsOrnamentAlive(r)) {
                    hungOn[r.sprite].push_back(tree->m_instanceId);
                    continue;
                }
                const bool dyingNow = scene::Contains(r.sprite) && r.sprite->m_instanceId == r.instanceId;
                if (!dyingNow && !m_seenSinceFrameStart.count({r.sprite, r.instanceId}))
                    Fault(std::string(action) + ": tree #" + std::to_string(tree->m_instanceId) +
                          " has a bound record of ornament #" + std::to_string(r.instanceId) +
                          " that has not been alive since the last frame began");
            }
        }
        for (const auto& [ornament, trees] : hungOn) {
            if (trees.size() < 2) continue;
            std::string on;
            for (int id : trees) on += " #" + std::to_string(id);
            Fault(std::string(action) + ": ornament #" + std::to_string(ornament->m_instanceId) +
                  (trees.size() == 2 && trees[0] == trees[1] ? " has two records on tree" : " hangs on trees") + on);
        }
    }

    // --- the actions --------------------------------------------------------------------------

    struct DragSteps {
        const char* press;
        const char* drag;
        const char* release;
    };
    // Press at `grip`, drag to `to` over a random count of frames from `fewest` to `most`, let
    // go: three steps, each checked.
    void PressDragRelease(const DragSteps& steps, XPoint grip, XPoint to, int fewest, int most) {
        Step(steps.press, [&] {
            m_driver.MoveCursor(grip);
            OneFrame([&] { m_driver.Press(); });
        });
        Step(steps.drag, [&] { DragCursor(grip, to, m_random.Between(fewest, most)); });
        Step(steps.release, [&] { OneFrame([&] { m_driver.Release(); }); });
    }

    // The cursor from `from` to `to` in even steps, a frame each; what the user holds follows.
    void DragCursor(XPoint from, XPoint to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            m_driver.MoveCursor(XPoint{from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames});
            Frames(1);
        }
    }

    void GrabAndDropOrnament() {
        OrnamentToy* ornament = Pick(Ornaments());
        if (!ornament || ornament->m_shelved || ornament->m_host != g_Oberon.m_curHost) return;
        const std::vector<Sprite_Yulewood_X1*> trees = Trees();
        Sprite_Yulewood_X1* target = Pick(trees);
        XPoint to{m_random.Between(0, scene::kSceneWidth - 1), m_random.Between(0, scene::kSceneFloorY - 1)};
        if (target && m_random.Chance(75)) to = OnTree(target, 400);
        // Taken here: the ornament may be gone once a frame has run.
        const XPoint grip = Middle(ornament);
        PressDragRelease({"grab ornament", "drag", "drop"}, grip, to, 1, 6);
    }

    void CarryTree() {
        Sprite_Yulewood_X1* tree = Pick(Trees());
        if (!tree || tree->m_host != g_Oberon.m_curHost) return;
        const XPoint grip = OnTree(tree, 450);
        const XPoint to{grip.x + m_random.Between(-300, 300), grip.y + m_random.Between(-60, 10)};
        PressDragRelease({"grab tree", "carry tree", "drop tree"}, grip, to, 2, 10);
    }

    void ClickTree() {
        Sprite_Yulewood_X1* tree = Pick(Trees());
        if (!tree) return;
        // The click flag up for one frame, down for the next.
        Step("click tree", [&] {
            m_driver.MoveCursor(OnTree(tree, 450));
            g_ShlGlobals->m_clickFlag = 1;
            Frames(1);
            g_ShlGlobals->m_clickFlag = 0;
            Frames(1);
        });
    }

    void ShelveOrTakeOut() {
        std::vector<AlpoSprite*> shelved, shown;
        for (AlpoSprite* s : Live()) {
            if (s->m_shelved)
                shelved.push_back(s);
            else if (s->m_host == g_Oberon.m_curHost && s->GetSaveable())
                shown.push_back(s);
        }
        if (!shelved.empty() && (shown.empty() || m_random.Chance(50))) {
            AlpoSprite* s = Pick(shelved);
            const XPoint at{m_random.Between(0, 450), m_random.Between(40, kTreeTop)};
            Step("take out", [&] { m_driver.TakeOut(s->m_instanceId, at); });
        } else if (AlpoSprite* s = Pick(shown)) {
            Step("shelve", [&] { m_driver.Shelve(s->m_instanceId); });
        }
    }

    void SwitchArea() {
        const bool away = scene::AreaName(g_Oberon.m_curHost) == "Play";
        Step(away ? "show Garden" : "show Play", [&] { m_driver.ShowArea(away ? kOtherArea : "Play"); });
    }

    // The host takes an ornament away, now or at the end of the next frame; a new ornament is
    // often made at once, and with reuse on it gets the dead one's storage.
    void HostDeletesOrnament() {
        OrnamentToy* ornament = Pick(Ornaments());
        if (!ornament) return;
        const AlpoSprite* storage = ornament;
        const int16_t oldId = ornament->m_instanceId;
        if (m_random.Chance(50)) {
            Step("host deletes", [&] { scene::Delete(ornament); });
        } else {
            Step("host marks for deletion", [&] {
                ornament->SetShouldIBeDeleted(true);
                Frames(1);
            });
        }
        if (m_random.Chance(70)) {
            int id = 0;
            Step("new ornament", [&] { id = NewOrnament(); });
            if (const AlpoSprite* made = scene::FindById(static_cast<int16_t>(id)))
                if (made == storage && made->m_instanceId != oldId) ++m_reusedStorage;
        }
    }

    int NewOrnament() {
        if (!g_Oberon.m_curHost) return 0;
        const std::string path = kOrnamentPaths[m_random.Below(2)];
        const int id = m_driver.CreateSprite(path, 0, {m_random.Between(0, 760), m_random.Between(20, 540)});
        m_driver.SetVariants(id, m_random.Between(0, 5), m_random.Between(0, 1));
        return id;
    }

    SavedRecords Records() {
        SavedRecords records;
        for (Sprite_Yulewood_X1* tree : Trees()) {
            std::vector<std::string>& list = records[tree->m_instanceId];
            for (const OrnamentRecord& r : tree->m_ornaments)
                list.emplace_back(reinterpret_cast<const char*>(&r), kOrnamentRecordStoredSize);
        }
        return records;
    }

    void SaveAndOpen() {
        const SavedRecords saved = Records();
        Step("save", [&] { m_driver.SaveScene(m_path, {}); });
        Step("open", [&] { m_driver.OpenScene(m_path); });
        const SavedRecords restored = Records();
        if (restored != saved) {
            for (const auto& [id, list] : saved) {
                const auto back = restored.find(id);
                if (back == restored.end())
                    Fault("open: tree #" + std::to_string(id) + " is not back");
                else if (back->second != list)
                    Fault("open: tree #" + std::to_string(id) + " saved " + std::to_string(list.size()) +
                          " records and got back " + std::to_string(back->second.size()) + " that differ");
            }
            if (restored.size() != saved.size()) Fault("open: a tree too many");
        }
        ++m_opens;
    }

    void Run(int frames, uint64_t seed) {
        m_random = Random(seed);
        VornReuseFreedBlocks(true);
        scene::AddArea(kOtherArea);
        scene::ShowArea(scene::PlayArea());
        m_driver.CreateSprite(kTreePath, 0, {10, kTreeTop});
        m_driver.CreateSprite(kTreePath, 0, {460, kTreeTop});
        while (static_cast<int>(Ornaments().size()) < 8) NewOrnament();
        Frames(3);
        while (m_frames < frames) {
            const int roll = m_random.Below(100);
            if (roll < 40)
                GrabAndDropOrnament();
            else if (roll < 50)
                CarryTree();
            else if (roll < 58)
                ClickTree();
            else if (roll < 66)
                ShelveOrTakeOut();
            else if (roll < 70)
                SwitchArea();
            else if (roll < 78)
                HostDeletesOrnament();
            else if (roll < 82 && static_cast<int>(Ornaments().size()) < kMaxOrnaments)
                Step("new ornament", [&] { NewOrnament(); });
            else if (roll < 83)
                SaveAndOpen();
            else
                Step("wait", [&] { Frames(m_random.Between(1, 12)); });
            if (scene::AreaName(g_Oberon.m_curHost) == kOtherArea && m_random.Chance(30)) SwitchArea();
            if (Trees().empty()) {
                Step("new tree", [&] { m_driver.CreateSprite(kTreePath, 0, {m_random.Between(0, 470), kTreeTop}); });
            }
        }
        SaveAndOpen();
        m_driver.CloseScene();
        VornReuseFreedBlocks(false);
    }

    StandinSceneDriver m_driver;
    std::string m_path;
    Random m_random{1};
    int m_frames = 0;
    int m_opens = 0;
    int m_reusedStorage = 0;
    int m_faultCount = 0;
    LiveSet m_seenSinceFrameStart;
    std::vector<std::string> m_faults;
    std::map<std::string, int> m_actions;
};

TEST_F(SceneSoakTest, InvariantsHoldThroughSeededRandomActions) {
    const int frames = static_cast<int>(EnvNumber("YW_SOAK_FRAMES", 6000));
    const uint64_t seed = static_cast<uint64_t>(EnvNumber("YW_SOAK_SEED", 12));
    Run(frames, seed);

    int actions = 0;
    std::string counts;
    for (const auto& [name, count] : m_actions) {
        actions += count;
        counts += " " + name + " " + std::to_string(count) + ",";
    }
    std::printf("soak: seed %llu, %d frames, %d steps:%s %d opens, %d new sprites in a dead one's storage, %d faults\n",
                static_cast<unsigned long long>(seed), m_frames, actions, counts.c_str(), m_opens, m_reusedStorage,
                m_faultCount);
    if (const long peak = PeakResidentKilobytes()) std::printf("soak: peak resident memory %ld KB\n", peak);
    for (const std::string& fault : m_faults) ADD_FAILURE() << fault;
    EXPECT_EQ(m_faultCount, 0);
    EXPECT_GE(m_frames, frames);
    EXPECT_GT(m_reusedStorage, 0) << "no new sprite took a dead one's storage";
    EXPECT_GT(m_opens, 1);
}

} // namespace
