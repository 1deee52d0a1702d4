// Whole flows through the stand-in host, as a user plays them: ornaments dragged onto the
// tree and off it, the tree carried with its ornaments, the scene saved and loaded again with
// the ornament modules found and missing, the shelf, and a tree shown and hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "FakeModules.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "UserInput.h"

namespace {

class OrnamentFlowsTest : public OrnamentSceneTest {
protected:
    // Picks `sprite` up at its middle, drags it so that its draw point ends at `to`, lets go.
    static void DragSprite(AlpoSprite* sprite, XPoint to) {
        const XPoint from = sprite->GetDrawPoint();
        const XPoint grip{sprite->m_rect.Width() / 2, sprite->m_rect.Height() / 2};
        scene::MoveCursor(XPoint{from.x + grip.x, from.y + grip.y});
        scene::Press();
        scene::StepFrame();
        ASSERT_EQ(AlpoSprite::GetUserGrab(), sprite);
        scene::DragTo(XPoint{to.x + grip.x, to.y + grip.y}, 5);
        scene::Release();
        scene::StepFrame();
    }

    static int32_t StoredCount(int16_t treeId) {
        std::vector<uint8_t> header;
        if (!ReadDataFileEntry(g_DataFile, "Yulewood " + std::to_string(treeId), header) || header.size() != 12)
            return -1;
        int32_t count = 0;
        std::memcpy(&count, header.data() + 4, 4);
        return count;
    }
};

TEST_F(OrnamentFlowsTest, DraggedOntoTheBranchesAnOrnamentHangsAndSwingsInFront) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549}); // on the floor
    scene::StepFrame();
    ASSERT_TRUE(bauble->GetPhysical());

    DragSprite(bauble, TreePoint(tree, 150, 200));

    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(tree->m_ornaments[0].sprite, bauble);
    EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(tree, 150, 200));
    EXPECT_EQ(bauble->m_zFixSprite, tree);
    EXPECT_EQ(bauble->m_hangingStarted, 1);
    const auto& live = g_Oberon.GetFastList();
    EXPECT_LT(std::find(live.begin(), live.end(), bauble), std::find(live.begin(), live.end(), tree))
        << "drawn in front of the tree";
    EXPECT_EQ(PushedGroups(bauble->m_filmstrip).front(), "HangingA");
    // Hung ornaments do not fall.
    scene::StepFrames(10);
    EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(tree, 150, 200));
}

TEST_F(OrnamentFlowsTest, DroppedBesideTheTreeAnOrnamentFalls) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    DragSprite(bauble, TreePoint(tree, 10, 60)); // inside the rectangle, off the outline
    EXPECT_TRUE(tree->m_ornaments.empty());
    scene::StepFrames(40);
    EXPECT_EQ(bauble->m_rect.bottom, scene::kSceneFloorY);
}

TEST_F(OrnamentFlowsTest, CarriedTreeTakesItsOrnamentsAlong) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    OrnamentToy* star = MakeOrnament(kStarPath, XPoint{80, 545});
    DragSprite(bauble, TreePoint(tree, 150, 200));
    DragSprite(star, TreePoint(tree, 100, 320));
    ASSERT_EQ(tree->m_ornaments.size(), 2u);
    star->m_filmstrip->m_pushLog.clear();

    // Picked up by the stand, carried 60 to the left and 20 up, and set down.
    scene::MoveCursor(TreePoint(tree, 160, 440));
    scene::Press();
    scene::StepFrame();
    ASSERT_EQ(AlpoSprite::GetUserGrab(), tree);
    const XPoint start = tree->GetDrawPoint();
    scene::DragTo(TreePoint(tree, 100, 420), 6);
    EXPECT_EQ(tree->GetDrawPoint(), (XPoint{start.x - 60, start.y - 20}));
    scene::StepFrame();
    EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(tree, 150, 200));
    EXPECT_EQ(star->GetDrawPoint(), TreePoint(tree, 100, 320));
    EXPECT_EQ(tree->m_ornaments.size(), 2u);
    scene::Release();
    scene::StepFrames(30); // the tree falls back onto the floor, the ornaments with it
    EXPECT_EQ(tree->m_rect.bottom, scene::kSceneFloorY);
    EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(tree, 150, 200));
    EXPECT_EQ(star->GetDrawPoint(), TreePoint(tree, 100, 320));
    // Dropped: the ornaments were shaken, and came to rest once the tree had landed.
    const std::vector<std::string> groups = PushedGroups(star->m_filmstrip);
    ASSERT_GE(groups.size(), 2u);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "HungA"), groups.end());
}

TEST_F(OrnamentFlowsTest, PulledOffTheBranchesAnOrnamentFallsOff) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    DragSprite(bauble, TreePoint(tree, 150, 200));
    ASSERT_EQ(tree->m_ornaments.size(), 1u);

    DragSprite(bauble, XPoint{20, 300}); // onto bare floor space left of the tree
    scene::StepFrame();

    EXPECT_TRUE(tree->m_ornaments.empty());
    EXPECT_TRUE(bauble->GetPhysical());
    EXPECT_EQ(bauble->m_zFixSprite, nullptr);
    scene::StepFrames(60);
    EXPECT_EQ(bauble->m_rect.bottom, scene::kSceneFloorY);
}

// An ornament carried from one tree to another hangs on the second, whichever of the two
// trees keeps its ornaments first in a frame.
struct TwoTreesRow {
    const char* name;
    bool leftTreeFirst; // the ornament leaves the left tree for the right one
};

const TwoTreesRow kTwoTreesRows[] = {
    {"the tree it leaves was made first", true},
    {"the tree it joins was made first", false},
};

TEST_F(OrnamentFlowsTest, AnOrnamentCarriedToAnotherTreeHangsThere) {
    for (const TwoTreesRow& row : kTwoTreesRows) {
        SCOPED_TRACE(row.name);
        const XPoint leftAt{20, 116};
        const XPoint rightAt{450, 116};
        Sprite_Yulewood_X1* first = PlaceTree(row.leftTreeFirst ? leftAt : rightAt);
        Sprite_Yulewood_X1* second = PlaceTree(row.leftTreeFirst ? rightAt : leftAt);
        Sprite_Yulewood_X1* left = row.leftTreeFirst ? first : second;
        Sprite_Yulewood_X1* right = row.leftTreeFirst ? second : first;
        OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{360, 549}); // between them
        DragSprite(bauble, TreePoint(left, 150, 200));
        ASSERT_EQ(left->m_ornaments.size(), 1u);
        ASSERT_EQ(bauble->m_zFixSprite, left);

        DragSprite(bauble, TreePoint(right, 150, 200));
        scene::StepFrames(40);

        EXPECT_TRUE(left->m_ornaments.empty());
        ASSERT_EQ(right->m_ornaments.size(), 1u);
        EXPECT_EQ(right->m_ornaments[0].sprite, bauble);
        EXPECT_EQ(bauble->m_zFixSprite, right);
        EXPECT_FALSE(bauble->GetPhysical());
        EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(right, 150, 200)) << "it did not fall";
        ResetScene();
    }
}

TEST_F(OrnamentFlowsTest, OrnamentsComeBackAfterASaveAndALoad) {
    RegisterFakeModule("Flows/Mended.toy", FakeObject::kNothing);
    Sprite_Yulewood_X1* tree = PlaceTree();
    const int16_t treeId = tree->m_instanceId;
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    OrnamentToy* star = MakeOrnament(kStarPath, XPoint{80, 545});
    bauble->SetVariantA(3);
    star->SetVariantA(5);
    star->SetVariantB(2);
    DragSprite(bauble, TreePoint(tree, 150, 200));
    DragSprite(star, TreePoint(tree, 100, 320));
    // A third record from a module that cannot make its ornament now.
    OrnamentRecord broken{};
    std::strcpy(broken.modulePath, "Flows/Mended.toy");
    broken.offsetX = -200;
    broken.offsetY = -250;
    tree->m_ornaments.push_back(broken);

    scene::Close(); // the host quits and saves
    ASSERT_EQ(StoredCount(treeId), 3);

    // The scene is loaded again: the tree comes back with its id, the ornaments from their
    // modules, where they hung, as they looked.
    Sprite_Yulewood_X1* again = PlaceTree(kTreeAt, nullptr, treeId);
    ASSERT_EQ(again->m_ornaments.size(), 3u);
    scene::StepFrame();
    ASSERT_NE(again->m_ornaments[0].sprite, nullptr);
    ASSERT_NE(again->m_ornaments[1].sprite, nullptr);
    auto* bauble2 = static_cast<OrnamentToy*>(again->m_ornaments[0].sprite);
    auto* star2 = static_cast<OrnamentToy*>(again->m_ornaments[1].sprite);
    EXPECT_EQ(bauble2->GetVariantA(), 3);
    EXPECT_EQ(star2->GetVariantA(), 5);
    EXPECT_EQ(star2->GetVariantB(), 2);
    EXPECT_EQ(bauble2->GetDrawPoint(), TreePoint(again, 150, 200));
    EXPECT_EQ(star2->GetDrawPoint(), TreePoint(again, 100, 320));
    EXPECT_EQ(bauble2->m_host, scene::PlayArea());
    EXPECT_EQ(again->m_ornaments[2].sprite, nullptr);
    EXPECT_EQ(again->m_ornaments[2].respawnFailed, 1);
    EXPECT_EQ(scene::SpriteCount(), 3);

    // Saved again with the failed record, then loaded once its module is mended.
    scene::Close();
    ASSERT_EQ(StoredCount(treeId), 3);
    RegisterFakeModule("Flows/Mended.toy", FakeObject::kOrnamentKind62);
    Sprite_Yulewood_X1* third = PlaceTree(kTreeAt, nullptr, treeId);
    scene::StepFrame();
    ASSERT_EQ(third->m_ornaments.size(), 3u);
    ASSERT_NE(third->m_ornaments[2].sprite, nullptr);
    EXPECT_EQ(third->m_ornaments[2].sprite->GetDrawPoint(), TreePoint(third, 200, 250));
}

TEST_F(OrnamentFlowsTest, ShelvedTreeLeavesItsOrnamentsBehindAndBringsThemBack) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    DragSprite(bauble, TreePoint(tree, 150, 200));
    bauble->SetVariantA(4);
    scene::StepFrame();
    ASSERT_EQ(scene::SpriteCount(), 2);

    scene::Shelve(tree);
    scene::StepFrames(2);
    EXPECT_EQ(scene::SpriteCount(), 1) << "the ornament sprite is gone";
    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(tree->m_ornaments[0].sprite, nullptr);

    scene::TakeOut(tree, kTreeAt);
    scene::StepFrame();
    ASSERT_EQ(scene::SpriteCount(), 2);
    ASSERT_FALSE(tree->m_ornaments.empty());
    auto* back = static_cast<OrnamentToy*>(tree->m_ornaments[0].sprite);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetVariantA(), 4);
    EXPECT_EQ(back->GetDrawPoint(), TreePoint(tree, 150, 200));
}

TEST_F(OrnamentFlowsTest, OrnamentsWaitInLimboWhileTheirTreeIsNotShown) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{40, 549});
    DragSprite(bauble, TreePoint(tree, 150, 200));

    scene::ShowArea(scene::AddArea("Garden"));
    scene::StepFrame();
    EXPECT_EQ(bauble->m_host, scene::LimboArea());
    EXPECT_EQ(tree->m_host, scene::PlayArea());

    scene::ShowArea(scene::PlayArea());
    scene::StepFrame();
    EXPECT_EQ(bauble->m_host, scene::PlayArea());
    EXPECT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(bauble->GetDrawPoint(), TreePoint(tree, 150, 200));
}

TEST_F(OrnamentFlowsTest, AClickAnchorsTheTreeAndAnotherFreesIt) {
    // In the scene's first second, as the clock starts at 0: a tree never grabbed has no grab
    // to undo and is anchored where it stands.
    SetTickClock(0);
    Sprite_Yulewood_X1* tree = PlaceTree();
    const XPoint standing = tree->GetDrawPoint();
    scene::MoveCursor(TreePoint(tree, 160, 300));
    scene::StepFrame();
    // The host's click event where the cursor is: the flag for one frame, nothing picked up.
    g_ShlGlobals->m_clickFlag = 1;
    scene::StepFrame();
    g_ShlGlobals->m_clickFlag = 0;
    scene::StepFrame();
    EXPECT_TRUE(tree->m_anchored);
    EXPECT_EQ(tree->GetDrawPoint(), standing);
    EXPECT_EQ(AlpoSprite::GetUserStop(), tree);

    // Anchored, a press over it picks nothing up.
    scene::Press();
    scene::StepFrame();
    EXPECT_EQ(AlpoSprite::GetUserGrab(), nullptr);
    EXPECT_TRUE(tree->m_anchored) << "a press is no click";
    scene::Release();
    scene::StepFrame();
    EXPECT_FALSE(tree->m_anchored) << "the release ends a click: it freed the tree";
}

} // namespace
