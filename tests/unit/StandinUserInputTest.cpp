// The stand-in's mouse, the drawing order of z-fixed sprites, and DLLNew by module path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeModules.h"
#include "ModuleLoader.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "UserHand.h"
#include "UserInput.h"
#include "ZFixOrder.h"

namespace {

// The tests share one way of adding toys: of known size, at an exact point and not moved by
// physics, so the cursor points and offsets in the tests can be worked out by hand.
class StandinInputTest : public OrnamentSceneTest {
protected:
    // The point is the top left corner and the far edges are exclusive: a 20 x 20 toy at (100,
    // 100) covers 100 to 119 both ways. A failed Add is reported with EXPECT_TRUE because
    // GoogleTest's fatal ASSERT macros cannot be used in a function that returns a value.
    static PlainToy* AddToy(XPoint at, int width = 20, int height = 20) {
        auto* toy = new PlainToy(width, height);
        EXPECT_TRUE(scene::Add(toy, scene::PlayArea(), at));
        toy->SetPhysical(false); // keeps it where it is put
        return toy;
    }
};

// The two toys overlap from 110 to 119 both ways, so (115, 115) lies on both and (105, 105) only
// on the back one. In the edge row y is inside the front toy, so x alone decides: 110 + 20 = 130
// is already outside.
TEST_F(StandinInputTest, APressPicksUpTheFrontmostGrabbableSpriteUnderTheCursor) {
    struct Row {
        const char* name;
        XPoint cursor;
        bool frontGrabable;
        int pickedUp; // 0 none, 1 front, 2 back
    };
    const Row rows[] = {
        {"over both", {115, 115}, true, 1},
        {"over both, front not grabbable", {115, 115}, false, 2},
        {"over the back one only", {105, 105}, true, 2},
        {"over neither", {300, 300}, true, 0},
        {"on the right edge (exclusive)", {130, 115}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlainToy* back = AddToy(XPoint{100, 100});
        PlainToy* front = AddToy(XPoint{110, 110}); // added last: in front
        front->SetGrabable(row.frontGrabable);
        scene::MoveCursor(row.cursor);
        scene::Press();
        scene::StepFrame();

        AlpoSprite* expected = row.pickedUp == 1 ? front : row.pickedUp == 2 ? back : nullptr;
        EXPECT_EQ(AlpoSprite::GetUserGrab(), expected);
        if (expected != nullptr) {
            // A grab has two ends that must agree: the one global user grab names the sprite, and
            // the sprite names the hand that holds it.
            EXPECT_EQ(expected->GetGrabbing(), scene::UserHandSprite());
            const std::vector<std::string> calls = HostCallsOf(expected);
            EXPECT_NE(std::find(calls.begin(), calls.end(), "ToySprite::RunClicksGrabbed"), calls.end());
        }
        scene::Release();
        EXPECT_EQ(AlpoSprite::GetUserGrab(), nullptr);
        // Each row adds its own pair at the same points, so toys left over from an earlier row
        // would lie under the cursor too and could be picked up instead.
        ResetScene();
    }
}

// What a press picks up is settled where the button goes down. The press at (50, 50) misses the
// toy, and sliding onto it at (105, 105) with the button held must not start a grab, however many
// frames run.
TEST_F(StandinInputTest, APressThatLandsOnNothingPicksNothingUpLater) {
    PlainToy* toy = AddToy(XPoint{100, 100});
    scene::MoveCursor(XPoint{50, 50});
    scene::Press();
    scene::StepFrame();
    scene::MoveCursor(XPoint{105, 105}); // the button is still down
    scene::StepFrames(3);
    EXPECT_EQ(AlpoSprite::GetUserGrab(), nullptr);
    EXPECT_EQ(toy->GetGrabbing(), nullptr);
    EXPECT_EQ(g_ShlGlobals->m_clickFlag, 0) << "a press held is no click";
}

// The slop is judged by the farthest point reached, not by where the release happens: (3, -3)
// still clicks, (4, 0) does not, and going 10 pixels away and back to the start does not either.
// How long the button is held makes no difference.
TEST_F(StandinInputTest, TheClickFlagRisesForOnePassAtTheReleaseOfAPressThatDidNotDrag) {
    struct Row {
        const char* name;
        // Each entry is an offset from the press point, not from the entry before it, so {10, 0},
        // {0, 0} goes to (115, 105) and then back to (105, 105).
        std::vector<XPoint> moves; // where the cursor goes, from the press point, while held
        int framesHeld;
        bool click;
    };
    const Row rows[] = {
        {"press and release at one point", {}, 0, true},  {"held a second", {}, 30, true},
        {"wandered within the slop", {{3, -3}}, 2, true}, {"one pixel beyond it", {{4, 0}}, 2, false},
        {"away and back", {{10, 0}, {0, 0}}, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AddToy(XPoint{100, 100}); // picked up by the press, let go of by the release
        const XPoint start{105, 105};
        scene::MoveCursor(start);
        scene::Press();
        // The bound is inclusive, so even a row with 0 frames held steps one frame between press
        // and release.
        for (int frame = 0; frame <= row.framesHeld; ++frame) {
            scene::StepFrame();
            EXPECT_EQ(g_ShlGlobals->m_clickFlag, 0) << "held, frame " << frame;
        }
        // This loop calls no StepFrame between the moves, so a drag that ends where it began has
        // to be noticed as the cursor moves; comparing positions only at the release would take it
        // for a click.
        for (XPoint move : row.moves) scene::MoveCursor(XPoint{start.x + move.x, start.y + move.y});
        scene::Release();
        EXPECT_EQ(AlpoSprite::GetUserGrab(), nullptr) << "the drop comes first";
        // The flag is read right after the release, before another frame runs, because the next
        // frame clears it again.
        EXPECT_EQ(g_ShlGlobals->m_clickFlag, row.click ? 1 : 0);
        scene::StepFrame();
        EXPECT_EQ(g_ShlGlobals->m_clickFlag, 0) << "for one click pass";
        ResetScene();
    }
    scene::Release(); // with no press before it
    EXPECT_EQ(g_ShlGlobals->m_clickFlag, 0);
}

TEST_F(StandinInputTest, AHeldSpriteFollowsTheCursorAndIsDroppedWhereItIsLetGo) {
    // The target covers 300 to 399 both ways, well away from the toy's starting place, and is
    // added first so that the toy is in front of it when dropped there.
    PlainToy* target = AddToy(XPoint{300, 300}, 100, 100);
    PlainToy* toy = AddToy(XPoint{100, 100});
    // The cursor takes the toy 5 pixels right of and 7 below its corner. That offset holds for the
    // whole drag: (155, 117) gives (150, 110), and (355, 357) gives (350, 350).
    scene::MoveCursor(XPoint{105, 107});
    scene::Press();
    scene::StepFrame();
    ASSERT_EQ(AlpoSprite::GetUserGrab(), toy);

    // Cleared here so that the check below sees the effect of the next cursor move and not of
    // anything earlier.
    toy->SetMoved(false);
    scene::MoveCursor(XPoint{155, 117});
    EXPECT_EQ(toy->GetDrawPoint(), (XPoint{150, 110})) << "keeps the offset it was taken at";
    EXPECT_TRUE(toy->GetMoved());
    scene::DragTo(XPoint{355, 357}, 4);
    EXPECT_EQ(toy->GetDrawPoint(), (XPoint{350, 350}));

    scene::Release();
    EXPECT_EQ(AlpoSprite::GetUserGrab(), nullptr);
    EXPECT_EQ(toy->GetGrabbing(), nullptr);
    // Fatal, because the next line reads the first element. The toy must be offered to the sprite
    // it is dropped on exactly once.
    ASSERT_EQ(target->m_offered.size(), 1u);
    EXPECT_EQ(target->m_offered[0], toy);
    EXPECT_EQ(toy->m_dropped, 1);
    EXPECT_EQ(g_ShlGlobals->m_cursorPos, (XPoint{355, 357}));
}

TEST_F(StandinInputTest, ZFixedSpritesAreDrawnBesideTheirPartner) {
    PlainToy* partner = AddToy(XPoint{0, 0});
    PlainToy* a = AddToy(XPoint{0, 0});
    PlainToy* b = AddToy(XPoint{0, 0});
    PlainToy* c = AddToy(XPoint{0, 0});
    // Copies the list on each call, so every check sees the order as it is at that moment, with
    // the front sprite first.
    auto order = [] {
        std::vector<AlpoSprite*> list(g_Oberon.GetFastList().begin(), g_Oberon.GetFastList().end());
        return list;
    };
    // Front to back: c, b, a, partner.
    ASSERT_EQ(order(), (std::vector<AlpoSprite*>{c, b, a, partner}));

    a->SetZFix(partner, kZFixBehind);
    EXPECT_EQ(order(), (std::vector<AlpoSprite*>{c, b, partner, a}));
    // c passes b to stand directly in front of the partner; a, on the partner's other side, stays
    // where it is.
    c->SetZFix(partner, kZFixInFront);
    EXPECT_EQ(order(), (std::vector<AlpoSprite*>{b, c, partner, a}));
    // Only c, fixed to the same partner, stands between b and the partner, so b counts as placed
    // already. Moving it right beside the partner would give c, b, partner.
    b->SetZFix(partner, kZFixInFront);
    EXPECT_EQ(order(), (std::vector<AlpoSprite*>{b, c, partner, a}))
        << "siblings in front of the same partner are not shuffled";
    // If each call moved its sprite right beside the partner, these two would change places every
    // time they were fixed again, and their drawing order would flicker.
    c->SetZFix(partner, kZFixInFront);
    b->SetZFix(partner, kZFixInFront);
    EXPECT_EQ(order(), (std::vector<AlpoSprite*>{b, c, partner, a})) << "fixing again every frame";

    // The partner moves to the front: its fixed sprites follow when they are fixed again.
    g_Oberon.MoveAlpoToHost(partner, scene::PlayArea(), 0);
    // Only c is fixed again here, so only the front of the list is checked.
    c->SetZFix(partner, kZFixInFront);
    EXPECT_EQ(order().front(), c);
    a->SetZFix(nullptr, kZFixNone);
    EXPECT_EQ(a->m_zFixSprite, nullptr);
}

// DLLNew either returns a sprite that is counted in the scene but has no host yet, or returns
// null, adds nothing and leaves the reason in LastModuleLoadError.
TEST_F(StandinInputTest, DLLNewMakesObjectsOfModulesByPath) {
    struct Row {
        const char* name;
        const char* path;
        int32_t loadIndex;
        bool made;
        const char* error; // part of LastModuleLoadError when nothing was made
    };
    // This module can be found but makes no object, which must be reported differently from a path
    // that no module has.
    RegisterFakeModule("Loader/Empty.toy", FakeObject::kNothing);
    const Row rows[] = {
        {"bauble", kBaublePath, 0, true, ""},
        {"star", kStarPath, 0, true, ""},
        {"bauble, load index 1", kBaublePath, 1, false, "made no object of load index 1"},
        {"a module that makes nothing", "Loader/Empty.toy", 0, false, "made no object"},
        {"a path no module has", "Loader/Gone.toy", 0, false, "Loader/Gone.toy: cannot be loaded"},
        {"an empty path", "", 0, false, "no module path"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counted anew for each row, since the scene is not reset in this loop and sprites made by
        // earlier rows may still be there.
        const int sprites = scene::SpriteCount();
        XDownload* object = XDownload::DLLNew(kLoadRecreate, row.path, row.loadIndex);
        EXPECT_EQ(object != nullptr, row.made);
        if (row.made) {
            auto* sprite = dynamic_cast<AlpoSprite*>(object);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(scene::SpriteCount(), sprites + 1);
            EXPECT_TRUE(scene::Contains(sprite));
            EXPECT_NE(sprite->m_instanceId, 0);
            EXPECT_EQ(sprite->m_host, nullptr) << "the caller puts it into an area";
            EXPECT_NE(sprite->m_filmstrip, nullptr);
            EXPECT_STREQ(sprite->m_modulePath, row.path);
            EXPECT_EQ(sprite->m_loadIndex, row.loadIndex);
            EXPECT_TRUE(LastModuleLoadError().empty());
        } else {
            // A failed load must not leave a half-made sprite behind in the scene.
            EXPECT_EQ(scene::SpriteCount(), sprites);
            EXPECT_NE(LastModuleLoadError().find(row.error), std::string::npos) << LastModuleLoadError();
        }
    }
    // Two objects of one module are two sprites with ids of their own.
    XDownload* first = XDownload::DLLNew(kLoadRecreate, kBaublePath, 0);
    XDownload* second = XDownload::DLLNew(kLoadRecreate, kBaublePath, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(dynamic_cast<AlpoSprite*>(first)->m_instanceId, dynamic_cast<AlpoSprite*>(second)->m_instanceId);
}

// A failure to open must not be remembered for the path: the same call that returned null succeeds
// once the module is registered.
TEST_F(StandinInputTest, AModuleThatCouldNotBeOpenedIsFoundOnceItIsThere) {
    EXPECT_EQ(XDownload::DLLNew(kLoadRecreate, "Loader/Later.toy", 0), nullptr);
    RegisterFakeModule("Loader/Later.toy", FakeObject::kOrnamentKind62);
    EXPECT_NE(XDownload::DLLNew(kLoadRecreate, "Loader/Later.toy", 0), nullptr);
}

} // namespace
