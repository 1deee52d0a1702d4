// The order in which the tree calls an ornament's operations when it hangs, bounces, releases
// and re-creates it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeModules.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "RecordingOrnament.h"
#include "Scene.h"
#include "ShellGlobals.h"

namespace {

// A cursor place well away from the tree. The first ornament is still expected to hang with the
// cursor here, so its draw point decides, not the cursor.
constexpr XPoint kFarAway{-500, -500};

using Calls = std::vector<std::string>;

// The logs are compared whole, text and order, so a swapped, missing or extra call fails. A
// release later sets the same three adjustment numbers (8, 4 and 28) to other values.
const Calls kHungSettings = {"SetSaveable(0)", "SetPhysical(0)", "SetAdjValue(8,100)", "SetAdjValue(4,100)",
                             "SetAdjValue(28,0)"};

// From the upper half of the tree.
const Calls kBounce = {"SetSpeed(50)", "SetAngle(" + std::to_string(1.5707963267948966) + ")", "SetMoved(1)"};

class OrnamentCallOrderTest : public OrnamentSceneTest {
protected:
    static RecordingOrnament* AddRecording(XPoint at) {
        auto* o = new RecordingOrnament();
        EXPECT_TRUE(scene::Add(o, scene::PlayArea(), at));
        // Adding to the scene can log calls of its own; clearing leaves only what the tree does
        // afterwards.
        o->m_calls.clear();
        return o;
    }
};

// Takes its first list by value, so the shared constants stay unchanged and calls can be nested
// into one long expected sequence.
Calls Then(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(OrnamentCallOrderTest, HangingBouncingAndReleasing) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    RecordingOrnament* first = AddRecording(XPoint{0, 0});
    RecordingOrnament* second = AddRecording(XPoint{0, 0});
    const XPoint at = TreePoint(tree, 150, 200);

    // Hung: only the hung settings, in their order (the ornament is not moved).
    first->SetDrawPoint(at);
    first->m_calls.clear();
    g_ShlGlobals->m_cursorPos = kFarAway;
    ASSERT_TRUE(tree->AcceptDroppedSprite(first));
    EXPECT_EQ(first->m_calls, kHungSettings);

    // Bounced off it: speed, angle, moved.
    second->SetDrawPoint(XPoint{at.x + 3, at.y + 3});
    // Three pixels right of and below the hung ornament is too near to it: the drop is refused
    // with a bounce, and no hung setting is applied.
    second->m_calls.clear();
    ASSERT_FALSE(tree->AcceptDroppedSprite(second));
    EXPECT_EQ(second->m_calls, kBounce);

    // Re-dropped onto the other one: released first, then bounced.
    tree->FixRects(false);
    ASSERT_TRUE(DropOn(tree, second, TreePoint(tree, 150, 300), kFarAway));
    tree->FixRects(false);
    ASSERT_EQ(second->m_zFixSprite, tree);
    // Still fixed to the tree, the ornament is put directly beside the other one. The tree must
    // undo its hold before the bounce, so the release calls come first in the log.
    second->SetDrawPoint(XPoint{at.x - 2, at.y + 2});
    second->m_calls.clear();
    ASSERT_FALSE(tree->AcceptDroppedSprite(second));
    const Calls released = {"SetPhysical(1)", "SetSaveable(0)", "SetAdjValue(8,15)", "SetAdjValue(4,-1)",
                            "SetAdjValue(28,100)"};
    EXPECT_EQ(second->m_calls, Then(released, kBounce));
    EXPECT_EQ(second->m_zFixSprite, nullptr);
    EXPECT_EQ(second->m_hangingStarted, 0);
}

TEST_F(OrnamentCallOrderTest, ReCreation) {
    struct Row {
        const char* name;
        int32_t hasVariantB;
        Calls variants;
    };
    const Row rows[] = {
        {"with a second variant", 1, {"SetVariantA(9)", "SetVariantB(-4)"}},
        {"without one", 0, {"SetVariantA(9)"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A path of its own for each row keeps one row's registered module from serving the other.
        const std::string path = "CallOrder/" + std::to_string(n++) + ".toy";
        RegisterFakeModule(path, FakeObject::kRecordingStar);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        std::strcpy(record.modulePath, path.c_str());
        record.hasVariantB = row.hasVariantB;
        record.variantA = 9;
        // Set in both rows, so the row without a second variant shows that hasVariantB, not the
        // value, decides whether SetVariantB is called.
        record.variantB = -4;
        // Offsets are the tree point negated: -130 and -240 must bring the ornament to
        // TreePoint(tree, 130, 240).
        record.offsetX = -130;
        record.offsetY = -240;
        tree->m_ornaments.push_back(record);

        tree->FixRects(false);

        ASSERT_FALSE(tree->m_ornaments.empty());
        auto* o = dynamic_cast<RecordingOrnament*>(tree->m_ornaments[0].sprite);
        ASSERT_NE(o, nullptr);
        const XPoint place = TreePoint(tree, 130, 240);
        // The stand-in's DLLNew puts the new sprite into the scene at its draw point first.
        const Calls made = {"SetDrawPoint(0,0) nowhere unfixed"};
        // The looks must be set before InitToy and the move must come last. "in area unfixed" also
        // fixes a finer order: at the move the ornament is already in the play area but not yet
        // tied to the tree.
        const Calls expected =
            Then(Then(Then(Then(made, row.variants), {"InitToy(true,null)"}), kHungSettings),
                 {"SetDrawPoint(" + std::to_string(place.x) + "," + std::to_string(place.y) + ") in area unfixed"});
        EXPECT_EQ(o->m_calls, expected);
        EXPECT_EQ(o->m_zFixSprite, tree);
        EXPECT_EQ(o->m_posDirty, 1);
        EXPECT_EQ(o->m_host, scene::PlayArea());
        ResetScene();
    }
}

} // namespace
