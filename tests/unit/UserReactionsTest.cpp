// The tree's reactions to the user: outline-only grabbing, anchoring by a click, ornaments
// following the tree between areas, and the shake when the tree is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "TestOrnament.h"
#include "TreeOutline.h"
#include "UserHand.h"
#include "UserInput.h"

namespace {

constexpr XPoint kFarAway{-500, -500};

class UserReactionsTest : public OrnamentSceneTest {
protected:
    // One RunClicks pass with the cursor at tree point `at` and the button as given.
    static void Pass(Sprite_Yulewood_X1* tree, XPoint at, bool button) {
        g_ShlGlobals->m_cursorPos = TreePoint(tree, at.x, at.y);
        g_ShlGlobals->m_clickFlag = button ? 1 : 0;
        tree->RunClicks();
    }

    // A click: one pass with the button down, then one with it up.
    static void Click(Sprite_Yulewood_X1* tree, XPoint at) {
        Pass(tree, at, true);
        Pass(tree, at, false);
    }

    OrnamentToy* HangBauble(Sprite_Yulewood_X1* tree, XPoint at) {
        OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
        EXPECT_TRUE(DropOn(tree, bauble, TreePoint(tree, at.x, at.y), kFarAway));
        tree->FixRects(false);
        return bauble;
    }
};

// The smallest left end of rows row - 2 .. row + 2: the cursor's margin reaches 2 beyond it.
int LeftmostNear(int row) {
    int left = g_TreeOutline[row].left;
    for (int r = row - 2; r <= row + 2; ++r) left = std::min<int>(left, g_TreeOutline[r].left);
    return left;
}

// A press of the user with the cursor at a tree point: does it pick the tree up?
struct GrabRow {
    const char* name;
    XPoint at; // tree point; x < 0 means "LeftmostNear(200) + at.x"
    bool anchored;
    bool pickedUp;
};

const GrabRow kGrabRows[] = {
    {"between the tip and the left top corner", {20, 5}, false, false},
    {"between the tip and the right top corner", {300, 5}, false, false},
    {"on the tip", {159, 0}, false, true},
    {"on the branches", {160, 200}, false, true},
    {"on the stand", {104, 462}, false, true},
    {"two pixels left of the branches", {-2, 200}, false, true},
    {"three pixels left of the branches", {-3, 200}, false, false},
    {"on the branches of an anchored tree", {160, 200}, true, false},
};

TEST_F(UserReactionsTest, APressPicksTheTreeUpOnlyOverItsOutline) {
    for (const GrabRow& row : kGrabRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        if (row.anchored) tree->SetAnchored(true);
        const XPoint at{row.at.x < 0 ? LeftmostNear(row.at.y) + row.at.x : row.at.x, row.at.y};
        scene::MoveCursor(TreePoint(tree, at.x, at.y));
        scene::Press();
        scene::StepFrame();

        EXPECT_EQ(AlpoSprite::GetUserGrab() == tree, row.pickedUp);
        EXPECT_EQ(tree->GetGrabbing() != nullptr, row.pickedUp);
        // A press is no click: it leaves the anchoring alone.
        EXPECT_EQ(tree->m_anchored, row.anchored);
        EXPECT_EQ(tree->GetGrabable(), !row.anchored);
        // Its release where it began is: over the outline it frees an anchored tree and
        // anchors a free one (the one it picked up, let go of again).
        scene::Release();
        scene::StepFrame();
        EXPECT_EQ(tree->m_anchored, row.anchored ? false : row.pickedUp);
        ResetScene();
    }
}

TEST_F(UserReactionsTest, AnAnchoredTreeIsGrabbableOnlyWhereItIsNotShown) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    tree->SetAnchored(true);
    for (int pass = 0; pass < 3; ++pass) {
        Pass(tree, XPoint{160, 200}, false);
        EXPECT_FALSE(tree->GetGrabable()) << "pass " << pass;
    }
    g_Oberon.MoveAlpoToHost(tree, scene::LimboArea(), -1);
    Pass(tree, XPoint{160, 200}, false);
    EXPECT_TRUE(tree->GetGrabable());
    EXPECT_EQ(tree->m_notInPlay, 1);
    EXPECT_TRUE(tree->m_anchored);
}

TEST_F(UserReactionsTest, SetAnchoredFixesOrFreesTheTree) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    tree->SetVelocity(3.0, -2.0);
    tree->SetAnchored(true);
    double vx = 1, vy = 1;
    tree->GetVelocity(vx, vy);
    EXPECT_TRUE(tree->m_anchored);
    EXPECT_FALSE(tree->GetPhysical());
    EXPECT_FALSE(tree->GetGrabable());
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);

    tree->SetVelocity(1.0, 1.0);
    tree->SetAnchored(false);
    tree->GetVelocity(vx, vy);
    EXPECT_FALSE(tree->m_anchored);
    EXPECT_TRUE(tree->GetPhysical());
    EXPECT_TRUE(tree->GetGrabable());
    EXPECT_EQ(vx, 1.0); // freeing keeps the velocity
}

TEST_F(UserReactionsTest, OnlyTheRisingEdgeOfTheClickToggles) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    const XPoint branches{160, 200};
    for (int pass = 0; pass < 5; ++pass) Pass(tree, branches, true);
    EXPECT_TRUE(tree->m_anchored);
    Pass(tree, branches, false);
    EXPECT_TRUE(tree->m_anchored);
    for (int pass = 0; pass < 4; ++pass) Pass(tree, branches, true);
    EXPECT_FALSE(tree->m_anchored);
    EXPECT_TRUE(tree->GetPhysical());
    EXPECT_TRUE(tree->GetGrabable());
}

// A rising click over the tree that must not toggle anchoring.
struct NoToggleRow {
    const char* name;
    void (*arrange)(Sprite_Yulewood_X1* tree, AlpoSprite* other);
    XPoint cursor; // tree point
    bool toggles;
};

const NoToggleRow kNoToggleRows[] = {
    {"free tree, nothing else (toggles)", nullptr, {160, 200}, true},
    {"the tree itself is the user-stop sprite (toggles)",
     [](Sprite_Yulewood_X1* t, AlpoSprite*) { AlpoSprite::SetUserStop(t); },
     {160, 200},
     true},
    {"the tree is held",
     [](Sprite_Yulewood_X1* t, AlpoSprite*) { t->m_grabbedBy = scene::UserHandSprite(); },
     {160, 200},
     false},
    {"the user holds another sprite", [](Sprite_Yulewood_X1*, AlpoSprite* o) { SetUserGrab(o); }, {160, 200}, false},
    {"another sprite is the user-stop sprite",
     [](Sprite_Yulewood_X1*, AlpoSprite* o) { AlpoSprite::SetUserStop(o); },
     {160, 200},
     false},
    {"the cursor is off the outline", nullptr, {20, 5}, false},
    {"the tree is not shown",
     [](Sprite_Yulewood_X1* t, AlpoSprite*) { g_Oberon.MoveAlpoToHost(t, scene::LimboArea(), -1); },
     {160, 200},
     false},
};

TEST_F(UserReactionsTest, TheClickTogglesOnlyWhenNothingElseIsGoingOn) {
    for (const NoToggleRow& row : kNoToggleRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        auto* other = new PlainToy(10, 10);
        ASSERT_TRUE(scene::Add(other, scene::PlayArea(), XPoint{0, 0}));
        if (row.arrange) row.arrange(tree, other);

        Pass(tree, row.cursor, true);

        EXPECT_EQ(tree->m_anchored, row.toggles);
        tree->m_grabbedBy = nullptr;
        ResetScene();
    }
}

// The tree was grabbed at tick `start` where it stood (tree at A), carried to B and let go;
// then a click anchors it `elapsed` ms after the grab began.
struct UndoRow {
    const char* name;
    uint32_t start;
    uint32_t elapsed;
    bool putBack;
};

const UndoRow kUndoRows[] = {
    {"1499 ms after the grab began", 10000, 1499, true},
    {"1500 ms after the grab began", 10000, 1500, false},
    {"0 ms after the grab began", 5, 0, true},
    {"1499 ms across the wrap of the counter", 0xFFFFFE00u, 1499, true},
    {"1500 ms across the wrap of the counter", 0xFFFFFE00u, 1500, false},
};

TEST_F(UserReactionsTest, AnchoringSoonAfterAGrabUndoesTheGrab) {
    for (const UndoRow& row : kUndoRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        const XPoint a = tree->GetDrawPoint();
        const XPoint b{a.x + 37, a.y - 11};
        SetTickClock(row.start - 100);
        Pass(tree, XPoint{160, 200}, false); // free: the rest point is A
        SetTickClock(row.start);
        tree->m_grabbedBy = scene::UserHandSprite();
        Pass(tree, XPoint{160, 200}, false); // the grab begins
        tree->SetDrawPoint(b);
        AdvanceTickClock(1);
        Pass(tree, XPoint{160, 200}, false); // still held: nothing new is recorded
        EXPECT_EQ(tree->m_grabTick, row.start);
        EXPECT_EQ(tree->m_grabStartPoint, a);
        tree->m_grabbedBy = nullptr;
        SetTickClock(row.start + row.elapsed);
        Pass(tree, XPoint{160, 200}, false);
        ASSERT_EQ(tree->GetDrawPoint(), b);

        Pass(tree, XPoint{160, 200}, true);

        EXPECT_TRUE(tree->m_anchored);
        EXPECT_EQ(tree->GetDrawPoint(), row.putBack ? a : b);
        // Freeing it again never moves it.
        const XPoint anchoredAt = tree->GetDrawPoint();
        Pass(tree, XPoint{160, 200}, false);
        Pass(tree, XPoint{160, 200}, true);
        EXPECT_FALSE(tree->m_anchored);
        EXPECT_EQ(tree->GetDrawPoint(), anchoredAt);
        ResetScene();
    }
}

// A click that anchors the tree with no grab of it seen lately: it stays where it stands.
struct NoGrabRow {
    const char* name;
    bool grabbed;     // a grab began at tick 1000 and ended at once, 50 pixels to the right
    uint32_t passAt;  // then a pass with the tree free and the button up, at this tick
    uint32_t clickAt; // the click that anchors it
};

const NoGrabRow kNoGrabRows[] = {
    {"never grabbed, anchored at tick 0", false, 0, 0},
    {"never grabbed, anchored at tick 1499", false, 0, 1499},
    // The counter wraps every 49.7 days; a tree never grabbed must not go to (0, 0) then.
    {"never grabbed, anchored just after the counter wrapped", false, 0xFFFFFF00u, 20},
    {"grabbed once, anchored a whole wrap of the counter later", true, 9000, 1500 - 1},
};

TEST_F(UserReactionsTest, AnchoringWithNoRecentGrabLeavesTheTreeWhereItIs) {
    for (const NoGrabRow& row : kNoGrabRows) {
        SCOPED_TRACE(row.name);
        SetTickClock(0);
        Sprite_Yulewood_X1* tree = PlaceTree();
        const XPoint standing = tree->GetDrawPoint();
        if (row.grabbed) {
            SetTickClock(900);
            Pass(tree, XPoint{160, 200}, false); // free: the rest point is where it stands
            SetTickClock(1000);
            tree->m_grabbedBy = scene::UserHandSprite();
            Pass(tree, XPoint{160, 200}, false);
            tree->m_grabbedBy = nullptr;
            tree->SetDrawPoint(XPoint{standing.x + 50, standing.y});
        }
        const XPoint before = tree->GetDrawPoint();
        SetTickClock(row.passAt);
        Pass(tree, XPoint{160, 200}, false);
        SetTickClock(row.clickAt);

        Pass(tree, XPoint{160, 200}, true);

        EXPECT_TRUE(tree->m_anchored);
        EXPECT_EQ(tree->GetDrawPoint(), before);
        ResetScene();
    }
}

TEST_F(UserReactionsTest, AnAnchoredTreeUnderTheCursorStopsTheHand) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    auto* other = new PlainToy(10, 10);
    ASSERT_TRUE(scene::Add(other, scene::PlayArea(), XPoint{0, 0}));

    Pass(tree, XPoint{160, 200}, false);
    EXPECT_EQ(AlpoSprite::GetUserStop(), nullptr) << "a free tree never stops the hand";

    Pass(tree, XPoint{160, 200}, true); // anchors
    EXPECT_EQ(AlpoSprite::GetUserStop(), tree) << "the anchoring pass";

    AlpoSprite::SetUserStop(nullptr);
    Pass(tree, XPoint{20, 5}, false);
    EXPECT_EQ(AlpoSprite::GetUserStop(), nullptr) << "cursor off the outline";
    Pass(tree, XPoint{160, 300}, false);
    EXPECT_EQ(AlpoSprite::GetUserStop(), tree) << "cursor back over the anchored tree";

    AlpoSprite::SetUserStop(other);
    Pass(tree, XPoint{160, 300}, false);
    EXPECT_EQ(AlpoSprite::GetUserStop(), other) << "another sprite stops the hand already";
}

TEST_F(UserReactionsTest, OrnamentsFollowTheTreeToLimboAndBack) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* first = HangBauble(tree, XPoint{150, 200});
    OrnamentToy* held = HangBauble(tree, XPoint{150, 300});

    g_Oberon.MoveAlpoToHost(tree, scene::AddArea("Garden"), -1);
    held->m_grabbedBy = scene::UserHandSprite();
    Pass(tree, XPoint{0, 0}, false);
    EXPECT_EQ(first->m_host, scene::LimboArea());
    EXPECT_EQ(held->m_host, scene::PlayArea()) << "a held ornament stays where it is";
    EXPECT_EQ(tree->m_notInPlay, 1);

    held->m_grabbedBy = nullptr;
    g_Oberon.MoveAlpoToHost(tree, scene::PlayArea(), -1);
    Pass(tree, XPoint{0, 0}, false);
    EXPECT_EQ(first->m_host, scene::PlayArea());
    EXPECT_EQ(held->m_host, scene::PlayArea());
    EXPECT_EQ(tree->m_notInPlay, 0);

    // Shown elsewhere: the ornaments go where the tree is shown.
    Host* garden = scene::Area("Garden");
    g_Oberon.MoveAlpoToHost(tree, garden, -1);
    scene::ShowArea(garden);
    Pass(tree, XPoint{0, 0}, false);
    EXPECT_EQ(first->m_host, garden);

    // On the shelf nothing follows.
    tree->m_onShelf = true;
    g_Oberon.MoveAlpoToHost(tree, scene::ShelfArea(), -1);
    Pass(tree, XPoint{0, 0}, false);
    EXPECT_EQ(first->m_host, garden);
    EXPECT_EQ(tree->m_notInPlay, 1);
}

// The tree's chance generator as the stand-in defines it, to foresee its draws.
struct ChanceReplica {
    uint32_t state;
    bool Next(int percent) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % 100 < percent;
    }
};

std::vector<std::string> ExpectedShake(ChanceReplica& chances, bool hasRestGroup) {
    std::vector<std::string> groups;
    for (int percent : {75, 60, 50})
        if (chances.Next(percent)) groups.push_back("HangingA");
    if (hasRestGroup) groups.push_back("HungA");
    groups.push_back("HangingA");
    return groups;
}

TEST_F(UserReactionsTest, DroppingTheTreeShakesItsFreeOrnaments) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
    OrnamentToy* bare = HangBauble(tree, XPoint{100, 300});
    OrnamentToy* star = HangBauble(tree, XPoint{200, 300});
    OrnamentToy* held = HangBauble(tree, XPoint{150, 380});
    delete bare->m_filmstrip;
    bare->m_filmstrip = nullptr;
    // A strip without "HungA": only its "HangingA" entry is left.
    star->m_filmstrip->m_entries.erase(star->m_filmstrip->m_entries.begin());
    ASSERT_LT(star->m_filmstrip->GetCommentIndex("HungA"), 0);
    held->m_grabbedBy = scene::UserHandSprite();
    for (OrnamentToy* o : {bauble, star, held}) o->m_filmstrip->m_pushLog.clear();
    const int resetsBefore[] = {bauble->m_filmstrip->m_resetCount, star->m_filmstrip->m_resetCount,
                                held->m_filmstrip->m_resetCount};
    ChanceReplica chances{tree->m_randState};
    const std::vector<std::string> forBauble = ExpectedShake(chances, true);
    ExpectedShake(chances, true); // the bare one draws its chances all the same
    const std::vector<std::string> forStar = ExpectedShake(chances, false);
    HostCallLog().clear();

    tree->RunClicksDropped("drop", "floor");

    EXPECT_EQ(tree->m_randState, chances.state) << "nine chances, three per free ornament";
    EXPECT_EQ(PushedGroups(bauble->m_filmstrip), forBauble);
    EXPECT_EQ(PushedGroups(star->m_filmstrip), forStar);
    EXPECT_TRUE(PushedGroups(held->m_filmstrip).empty());
    EXPECT_EQ(bauble->m_filmstrip->m_resetCount, resetsBefore[0] + 1);
    EXPECT_EQ(star->m_filmstrip->m_resetCount, resetsBefore[1] + 1);
    EXPECT_EQ(held->m_filmstrip->m_resetCount, resetsBefore[2]);
    const std::vector<std::string> calls = HostCallsOf(tree);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ScriptSprite::RunClicksDropped");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ToySprite::RunClicksDropped"), calls.end());
    held->m_grabbedBy = nullptr;
}

TEST_F(UserReactionsTest, EveryShakeQueuesTwoToFiveGroups) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
    int seen[6] = {};
    for (int drop = 0; drop < 200; ++drop) {
        bauble->m_filmstrip->m_pushLog.clear();
        tree->RunClicksDropped(nullptr, nullptr);
        const std::vector<std::string> groups = PushedGroups(bauble->m_filmstrip);
        ASSERT_GE(groups.size(), 2u);
        ASSERT_LE(groups.size(), 5u);
        EXPECT_EQ(groups[groups.size() - 2], "HungA");
        EXPECT_EQ(groups.back(), "HangingA");
        ++seen[groups.size()];
    }
    for (size_t count = 2; count <= 5; ++count) EXPECT_GT(seen[count], 0) << count << " groups never came up";
}

} // namespace
