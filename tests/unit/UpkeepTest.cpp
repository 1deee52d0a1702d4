// The tree's per-frame upkeep of its ornaments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "FakeModules.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentHandling.h"
#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestOrnament.h"
#include "UserInput.h"

namespace {

constexpr XPoint kFarAway{-500, -500};

class UpkeepTest : public OrnamentSceneTest {
protected:
    // A bauble hung with its draw point at tree point `at`, after one upkeep pass.
    OrnamentToy* HangBauble(Sprite_Yulewood_X1* tree, XPoint at) {
        // The ornament starts at the origin and gets its real place from the drop. The pass that
        // follows already starts the swing, so callers that look at the filmstrip's pushes have to
        // clear them first.
        OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
        EXPECT_TRUE(DropOn(tree, bauble, TreePoint(tree, at.x, at.y), kFarAway));
        tree->FixRects(false);
        return bauble;
    }

    // Builds a record as it looks after being restored: no sprite and no failed attempt. Zeroing
    // the whole struct provides both, and it also ends the path with a zero, because strncpy is
    // given one byte less than the array holds.
    static OrnamentRecord UnboundRecord(const char* path, int32_t hasVariantB, int32_t a, int32_t b, XPoint offset) {
        OrnamentRecord r;
        std::memset(&r, 0, sizeof r);
        std::strncpy(r.modulePath, path, sizeof r.modulePath - 1);
        r.hasVariantB = hasVariantB;
        r.variantA = a;
        r.variantB = b;
        r.offsetX = offset.x;
        r.offsetY = offset.y;
        return r;
    }
};

// Conditions under which the upkeep leaves every ornament alone.
struct GateRow {
    const char* name;
    // Applied after the bauble has been hung and moved, so that the hanging itself still happens
    // under normal conditions. Null means that nothing is changed.
    void (*arrange)(Sprite_Yulewood_X1* tree);
    bool keeps; // the upkeep runs
};

const GateRow kGateRows[] = {
    {"shown and free (the upkeep runs)", nullptr, true},
    {"tree on the shelf", [](Sprite_Yulewood_X1* t) { t->m_onShelf = true; }, false},
    {"tree in Limbo", [](Sprite_Yulewood_X1* t) { g_Oberon.MoveAlpoToHost(t, scene::LimboArea(), -1); }, false},
    {"nothing shown", [](Sprite_Yulewood_X1*) { scene::ShowArea(nullptr); }, false},
    {"teardown flag set", [](Sprite_Yulewood_X1*) { g_ShlGlobals->m_tearingDown = 1; }, false},
};

// Each row leaves the upkeep two jobs, a bauble slightly out of place and a record without a
// sprite. A gate that held back just one of them would be noticed.
TEST_F(UpkeepTest, ShelfHiddenAreaOrTeardownStopTheUpkeep) {
    for (const GateRow& row : kGateRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
        tree->m_ornaments.push_back(UnboundRecord(kStarPath, 1, 1, 1, XPoint{-100, -300}));
        const XPoint place = bauble->GetDrawPoint();
        // Three pixels is well below the distance at which an ornament can fall off, so a running
        // upkeep puts the bauble back instead of releasing it.
        bauble->SetDrawPoint(XPoint{place.x + 3, place.y});
        // Cleared so that a 1 afterwards can only come from the pass under test.
        bauble->m_posDirty = 0;
        const int sprites = scene::SpriteCount();
        if (row.arrange) row.arrange(tree);

        tree->FixRects(false);

        ASSERT_EQ(tree->m_ornaments.size(), 2u);
        EXPECT_EQ(bauble->GetDrawPoint() == place, row.keeps);
        EXPECT_EQ(bauble->m_posDirty, row.keeps ? 1 : 0);
        EXPECT_EQ(tree->m_ornaments[1].sprite != nullptr, row.keeps);
        // A pass that was stopped must not count as a failed attempt, or the star would not be
        // made once the tree is shown again.
        EXPECT_EQ(tree->m_ornaments[1].respawnFailed, 0);
        EXPECT_EQ(scene::SpriteCount(), sprites + (row.keeps ? 1 : 0));
        // A tree destroyed while this flag is set saves its records instead of discarding them, so
        // the flag is lowered before the scene is reset.
        g_ShlGlobals->m_tearingDown = 0;
        ResetScene();
    }
}

// A bauble hung at tree point (36, 300), near the left end of row 300 (30..278), dragged
// while the tree stands still. Off the branches it falls off from 25 pixels on.
struct DragRow {
    const char* name;
    // The distance is the sum of the horizontal and vertical parts: 12 and 12 make 24 and hold, 13
    // and 12 make 25 and fall. A straight-line distance would be about 18 in both cases and could
    // not tell them apart.
    XPoint by; // displacement from its place
    // When the tree itself has moved, a gap to the ornament is expected, so the ornament is
    // brought back however large the gap is.
    bool treeMoved;
    bool released;
};

// From x = 36, moving 24 left gives 12, which is left of the branches at 30, yet it is still too
// near to fall. Moving 100 right gives 136, which is far enough to fall but lies over the
// branches. Both conditions have to hold for a release.
const DragRow kDragRows[] = {
    {"24 left, off the branches", {-24, 0}, false, false},
    {"25 left, off the branches", {-25, 0}, false, true},
    {"12 left and 12 up, off the branches", {-12, -12}, false, false},
    {"13 left and 12 up, off the branches", {-13, -12}, false, true},
    {"100 right, still over the branches", {100, 0}, false, false},
    {"60 left with the tree moving", {-60, 0}, true, false},
    {"200 down with the tree moving", {0, 200}, true, false},
};

TEST_F(UpkeepTest, ADraggedOrnamentIsPutBackOrFallsOff) {
    for (const DragRow& row : kDragRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* bauble = HangBauble(tree, XPoint{36, 300});
        const XPoint place = bauble->GetDrawPoint();
        bauble->SetDrawPoint(XPoint{place.x + row.by.x, place.y + row.by.y});
        bauble->m_posDirty = 0;
        // Set after HangBauble, because the upkeep pass in there would already have consumed the
        // flag.
        tree->SetMoved(row.treeMoved);

        tree->FixRects(false);

        EXPECT_FALSE(tree->GetMoved()); // consumed by the pass
        if (row.released) {
            EXPECT_TRUE(tree->m_ornaments.empty());
            EXPECT_TRUE(bauble->GetPhysical());
            EXPECT_EQ(bauble->m_zFixSprite, nullptr);
            // Releasing resets this mark, so the ornament swings again when it is next hung. The
            // release also leaves it where it was dragged to.
            EXPECT_EQ(bauble->m_hangingStarted, 0);
            EXPECT_EQ(bauble->GetDrawPoint(), (XPoint{place.x + row.by.x, place.y + row.by.y}));
        } else {
            ASSERT_EQ(tree->m_ornaments.size(), 1u);
            EXPECT_EQ(bauble->GetDrawPoint(), place);
            EXPECT_EQ(bauble->m_posDirty, 1);
            EXPECT_EQ(bauble->m_zFixSprite, tree);
        }
        ResetScene();
    }
}

// At 200 pixels to the left the bauble is far off the branches and would be released if nobody
// held it. While it is held, the pass must neither drop its record nor restore its place, its
// z-fix or its physical setting.
TEST_F(UpkeepTest, AHeldOrnamentIsLeftAlone) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = HangBauble(tree, XPoint{36, 300});
    bauble->m_grabbedBy = scene::UserHandSprite();
    bauble->SetZFix(nullptr, kZFixNone);
    const XPoint away{bauble->GetDrawPoint().x - 200, bauble->GetDrawPoint().y};
    bauble->SetDrawPoint(away);
    bauble->SetPhysical(true);

    tree->FixRects(false);

    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(bauble->GetDrawPoint(), away);
    EXPECT_EQ(bauble->m_zFixSprite, nullptr);
    EXPECT_TRUE(bauble->GetPhysical());
    // Cleared so that the clean-up after the test does not meet an ornament that still counts as
    // held.
    bauble->m_grabbedBy = nullptr;
}

// The ornament turns up z-fixed to something else; only a live tree toy that holds it
// (the ornament not physical) takes it away from this tree.
struct ElsewhereRow {
    const char* name;
    int partner; // 0: a second tree, 1: a plain toy of kind 63, 2: a plain toy of kind 62
    bool ornamentPhysical;
    bool forgotten;
};

// The partner is judged by its kind value and not by its class: a plain toy of kind 63 takes the
// ornament just as a second tree does, while one of kind 62 does not.
const ElsewhereRow kElsewhereRows[] = {
    {"hung on another tree", 0, false, true},
    {"fixed to another tree but physical", 0, true, false},
    {"fixed to a plain toy of kind 63", 1, false, true},
    {"fixed to a toy of another kind", 2, false, false},
};

TEST_F(UpkeepTest, AnOrnamentHungOnAnotherTreeIsForgotten) {
    for (const ElsewhereRow& row : kElsewhereRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        AlpoSprite* partner = nullptr;
        if (row.partner == 0) {
            // 600 pixels to the left of the first tree's draw point at (200, 116), so the two
            // trees have separate places.
            partner = PlaceTree(XPoint{-400, 116});
        } else {
            auto* toy = new PlainToy(30, 30);
            toy->SetAdjValue(kAdjKindCode, row.partner == 1 ? kKindTree : kKindBauble);
            ASSERT_TRUE(scene::Add(toy, scene::PlayArea(), XPoint{0, 0}));
            partner = toy;
        }
        OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
        const XPoint place = bauble->GetDrawPoint();
        bauble->SetZFix(partner, kZFixInFront);
        bauble->SetPhysical(row.ornamentPhysical);

        tree->FixRects(false);

        EXPECT_EQ(tree->m_ornaments.empty(), row.forgotten);
        // A forgotten ornament keeps the z-fix its new holder gave it. In the other rows the tree
        // claims it back.
        EXPECT_EQ(bauble->m_zFixSprite, row.forgotten ? partner : tree);
        EXPECT_EQ(bauble->GetDrawPoint(), place);
        // Forgotten means untouched: a physical one would get the hung settings back.
        EXPECT_EQ(bauble->GetPhysical(), row.forgotten && row.ornamentPhysical);
        ResetScene();
    }
}

// Besides the z-fix to a toy of another kind, the bauble is 8 pixels out of place, so one pass has
// to repair both the fixing and the position.
TEST_F(UpkeepTest, AnOrnamentFixedToAnotherKindIsPulledBack) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    auto* toy = new PlainToy(30, 30);
    toy->SetAdjValue(kAdjKindCode, kKindStar);
    ASSERT_TRUE(scene::Add(toy, scene::PlayArea(), XPoint{0, 0}));
    OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
    const XPoint place = bauble->GetDrawPoint();
    bauble->SetZFix(toy, kZFixInFront);
    bauble->SetDrawPoint(XPoint{place.x + 4, place.y + 4});

    tree->FixRects(false);

    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(bauble->GetDrawPoint(), place);
    EXPECT_EQ(bauble->m_zFixSprite, tree);
    EXPECT_EQ(bauble->m_zFixMode, kZFixInFront);
}

// Being physical is the sign that an ornament has lost its hung settings. The adjectives are
// changed too, to show that the whole set is applied again and not just the physical flag.
TEST_F(UpkeepTest, AnOrnamentMadePhysicalGetsTheHungSettingsBack) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
    bauble->SetPhysical(true);
    bauble->SetSaveable(true);
    bauble->SetAdjValue(static_cast<EAdj>(8), 1);
    bauble->SetAdjValue(static_cast<EAdj>(4), 2);
    bauble->SetAdjValue(static_cast<EAdj>(28), 3);

    tree->FixRects(false);

    EXPECT_FALSE(bauble->GetPhysical());
    EXPECT_FALSE(bauble->GetSaveable());
    EXPECT_EQ(bauble->GetAdjValue(static_cast<EAdj>(8)), 100);
    EXPECT_EQ(bauble->GetAdjValue(static_cast<EAdj>(4)), 100);
    EXPECT_EQ(bauble->GetAdjValue(static_cast<EAdj>(28)), 0);
}

// The drop only records the ornament; the swing is started by the next pass, which sets
// m_hangingStarted so that later passes do not push the group again.
TEST_F(UpkeepTest, TheSwingStartsOncePerHanging) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
    ASSERT_TRUE(DropOn(tree, bauble, TreePoint(tree, 150, 200), kFarAway));
    EXPECT_EQ(bauble->m_hangingStarted, 0);
    EXPECT_TRUE(PushedGroups(bauble->m_filmstrip).empty());

    for (int pass = 0; pass < 3; ++pass) tree->FixRects(false);
    EXPECT_EQ(bauble->m_hangingStarted, 1);
    EXPECT_EQ(PushedGroups(bauble->m_filmstrip), std::vector<std::string>{"HangingA"});
    EXPECT_EQ(bauble->m_zFixSprite, tree);
    EXPECT_EQ(bauble->m_zFixMode, kZFixInFront);

    // Re-dropped elsewhere on the tree: still the same hanging.
    ASSERT_TRUE(DropOn(tree, bauble, TreePoint(tree, 150, 300), kFarAway));
    tree->FixRects(false);
    EXPECT_EQ(PushedGroups(bauble->m_filmstrip).size(), 1u);

    // Taken off and hung again: a new hanging, a new swing.
    ASSERT_FALSE(DropOn(tree, bauble, TreePoint(tree, -100, 300), kFarAway));
    ASSERT_TRUE(DropOn(tree, bauble, TreePoint(tree, 150, 200), kFarAway));
    tree->FixRects(false);
    EXPECT_EQ(PushedGroups(bauble->m_filmstrip), (std::vector<std::string>{"HangingA", "HangingA"}));
}

// "HungA" follows only a move of the tree that nobody holds, once the current group is done.
struct RestRow {
    const char* name;
    bool treeMoved;
    bool treeHeld;
    int playState; // 0: nothing plays, 1: a group still playing, 2: played out
    bool pushed;
};

const RestRow kRestRows[] = {
    {"moved, free, played out", true, false, 2, true},
    {"moved, free, still playing", true, false, 1, false},
    {"moved, free, nothing plays", true, false, 0, false},
    {"moved but held", true, true, 2, false},
    {"not moved", false, false, 2, false},
};

TEST_F(UpkeepTest, TheRestGroupFollowsAMoveOfTheTree) {
    for (const RestRow& row : kRestRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* bauble = HangBauble(tree, XPoint{150, 200});
        Filmstrip* strip = bauble->m_filmstrip;
        ASSERT_NE(strip, nullptr);
        // Hanging the bauble has already pushed "HangingA". Without the reset and the clearing,
        // that entry would show up in the comparison below.
        strip->Reset(true);
        strip->m_pushLog.clear();
        if (row.playState != 0) {
            // The group has a length of 8. A position of 8 means it has played out, while 3 means
            // it is still running.
            strip->m_play = FilmPlayState{8, row.playState == 2 ? 8 : 3, 1};
            strip->m_curPlay = &strip->m_play;
        }
        // This has to follow HangBauble, whose own pass clears the moved flag.
        tree->SetMoved(row.treeMoved);
        if (row.treeHeld) tree->m_grabbedBy = scene::UserHandSprite();

        tree->FixRects(false);

        EXPECT_EQ(PushedGroups(strip), row.pushed ? std::vector<std::string>{"HungA"} : std::vector<std::string>{});
        // The hand lets go before the reset, so the hold does not outlast the row.
        tree->m_grabbedBy = nullptr;
        ResetScene();
    }
}

// Records restored without sprites are made again from their modules.
struct RespawnRow {
    const char* name;
    const char* path;
    int32_t hasVariantB;
    int32_t variantA;
    int32_t variantB;
};

const RespawnRow kRespawnRows[] = {
    {"bauble", kBaublePath, 0, 4, 0},
    {"star", kStarPath, 1, 2, 1},
    {"star with negative variants", kStarPath, 1, -7, -1},
};

// A single pass does the whole job: it makes the sprite, binds it to the record, hands over the
// variants, places and fixes it, applies the hung settings and starts the swing.
TEST_F(UpkeepTest, UnboundRecordsAreMadeAgainFromTheirModules) {
    for (const RespawnRow& row : kRespawnRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        const XPoint offset{-120, -250};
        tree->m_ornaments.push_back(UnboundRecord(row.path, row.hasVariantB, row.variantA, row.variantB, offset));
        // The tree has its own random state, so comparing it before and after shows whether the
        // pass drew from it.
        const uint32_t randBefore = tree->m_randState;
        const int sprites = scene::SpriteCount();

        tree->FixRects(false);

        ASSERT_FALSE(tree->m_ornaments.empty());
        const OrnamentRecord& r = tree->m_ornaments[0];
        ASSERT_NE(r.sprite, nullptr);
        auto* o = dynamic_cast<OrnamentToy*>(r.sprite);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(scene::SpriteCount(), sprites + 1);
        EXPECT_EQ(r.instanceId, o->m_instanceId);
        EXPECT_STREQ(o->m_modulePath, row.path);
        EXPECT_EQ(o->GetVariantA(), row.variantA);
        if (row.hasVariantB) {
            EXPECT_EQ(o->GetVariantB(), row.variantB);
        }
        EXPECT_EQ(o->m_host, scene::PlayArea());
        // The offset is subtracted from the tree's draw point, so (-120, -250) puts the ornament
        // 120 right of and 250 below it: from (200, 116) that is (320, 366).
        EXPECT_EQ(o->GetDrawPoint(), TreePoint(tree, 120, 250));
        EXPECT_EQ(o->m_zFixSprite, tree);
        EXPECT_EQ(o->m_zFixMode, kZFixInFront);
        EXPECT_EQ(o->m_posDirty, 1);
        EXPECT_EQ(o->m_hangingStarted, 1);
        EXPECT_FALSE(o->GetPhysical());
        EXPECT_FALSE(o->GetSaveable());
        EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(8)), 100);
        EXPECT_GE(o->m_filmstrip->m_resetCount, 1);
        EXPECT_EQ(PushedGroups(o->m_filmstrip), std::vector<std::string>{"HangingA"});
        if (row.hasVariantB) {
            EXPECT_TRUE(o->m_coinFlip == 0 || o->m_coinFlip == -1) << o->m_coinFlip;
            EXPECT_NE(tree->m_randState, randBefore); // the coin was thrown on the tree
        } else {
            EXPECT_EQ(tree->m_randState, randBefore); // no coin for a kind 62 ornament
        }
        ResetScene();
    }
}

// Offsets read from the store may lie anywhere in the 32-bit range; the place they give is
// kept within kFarthestPlace of the origin. The tree's draw point is (200, 116).
struct FarOffsetRow {
    const char* name;
    XPoint offset;
    XPoint place;
};

constexpr int kFar = kFarthestPlace;
// A place is the tree's draw point minus the offset. For the lowest x that is 200 + 2147483648,
// which does not fit into 32 bits, so the limit has to be applied without overflowing first. In
// the exact row, 200 - (200 - kFar) is kFar; in the last row the result is one more and is cut
// back.
const FarOffsetRow kFarOffsetRows[] = {
    {"lowest offsets", {INT32_MIN, INT32_MIN}, {kFar, kFar}},
    {"highest offsets", {INT32_MAX, INT32_MAX}, {-kFar, -kFar}},
    {"lowest x, highest y", {INT32_MIN, INT32_MAX}, {kFar, -kFar}},
    {"exactly the farthest place", {200 - kFar, 116 + kFar}, {kFar, -kFar}},
    {"one beyond it", {200 - kFar - 1, 116 + kFar + 1}, {kFar, -kFar}},
};

TEST_F(UpkeepTest, OffsetsNearTheLimitsGiveAPlaceWithinRange) {
    for (const FarOffsetRow& row : kFarOffsetRows) {
        for (const bool restored : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (restored ? ", restored" : ", hung"));
            Sprite_Yulewood_X1* tree = PlaceTree();
            ASSERT_EQ(tree->GetDrawPoint(), (XPoint{200, 116}));
            if (restored) {
                tree->m_ornaments.push_back(UnboundRecord(kBaublePath, 0, 1, 0, row.offset));
            } else {
                // This point is over the branches, so the bauble does not fall off although its
                // changed offset now puts its place very far away.
                HangBauble(tree, XPoint{150, 200});
                ASSERT_FALSE(tree->m_ornaments.empty());
                tree->m_ornaments[0].offsetX = row.offset.x;
                tree->m_ornaments[0].offsetY = row.offset.y;
            }

            tree->FixRects(false);
            // By the second pass the ornament is far off the branches. It stays hung because its
            // distance is measured from the limited place, where it already is; measured from the
            // unlimited one, the extreme offsets would release it.
            tree->FixRects(false);

            ASSERT_EQ(tree->m_ornaments.size(), 1u);
            const OrnamentRecord& r = tree->m_ornaments[0];
            ASSERT_NE(r.sprite, nullptr);
            EXPECT_EQ(r.sprite->GetDrawPoint(), row.place);
            EXPECT_EQ(r.sprite->m_rect.left, row.place.x);
            EXPECT_EQ(r.sprite->m_rect.top, row.place.y);
            // The record is saved as it was read.
            EXPECT_EQ(r.offsetX, row.offset.x);
            // Limiting the place must not write back into the record, or saving the tree would
            // change the stored offsets.
            EXPECT_EQ(r.offsetY, row.offset.y);
            ResetScene();
        }
    }
}

TEST_F(UpkeepTest, TheCoinOfARecreatedStarComesOutBothWays) {
    bool seen[2] = {false, false};
    for (int attempt = 0; attempt < 20; ++attempt) {
        Sprite_Yulewood_X1* tree = PlaceTree();
        // Gives each attempt a different, fixed starting state, so the coin can vary between
        // attempts while the test repeats exactly from run to run.
        tree->m_randState = static_cast<uint32_t>(attempt * 7919 + 1);
        tree->m_ornaments.push_back(UnboundRecord(kStarPath, 1, 0, 0, XPoint{-150, -200}));
        tree->FixRects(false);
        ASSERT_FALSE(tree->m_ornaments.empty());
        auto* o = static_cast<OrnamentToy*>(tree->m_ornaments[0].sprite);
        ASSERT_TRUE(o->m_coinFlip == 0 || o->m_coinFlip == -1);
        // The coin is 0 or -1, and -1 cannot serve as an index, so it is mapped to slot 1.
        seen[o->m_coinFlip == 0 ? 0 : 1] = true;
        ResetScene();
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}

// Covers two ways to fail: a registered module that makes nothing, and a path for which this test
// registers no module.
TEST_F(UpkeepTest, AMissingModuleIsTriedOncePerTreeLife) {
    RegisterFakeModule("Upkeep/Missing.toy", FakeObject::kNothing);
    Sprite_Yulewood_X1* tree = PlaceTree();
    tree->m_ornaments.push_back(UnboundRecord("Upkeep/Missing.toy", 0, 1, 0, XPoint{-150, -200}));
    tree->m_ornaments.push_back(UnboundRecord("Nowhere/None.toy", 0, 1, 0, XPoint{-150, -300}));

    // Four passes but one call to the module: the first failure sets respawnFailed, and later
    // passes skip the record. The record itself stays in the list.
    for (int pass = 0; pass < 4; ++pass) tree->FixRects(false);

    EXPECT_EQ(FakeModuleSpriteCalls("Upkeep/Missing.toy"), 1);
    ASSERT_EQ(tree->m_ornaments.size(), 2u);
    for (const OrnamentRecord& r : tree->m_ornaments) {
        EXPECT_EQ(r.sprite, nullptr) << r.modulePath;
        EXPECT_EQ(r.respawnFailed, 1) << r.modulePath;
    }
}

// A module that now makes something other than an ornament: the object goes away at once and
// the record stays, failed, to be saved again.
struct NotAnOrnamentRow {
    const char* name;
    FakeObject what;
    bool used;
};

const NotAnOrnamentRow kNotAnOrnamentRows[] = {
    {"a download object that is no sprite", FakeObject::kDownloadOnly, false},
    {"a sprite that is no toy", FakeObject::kPlainSprite, false},
    {"a toy without the ornament operations", FakeObject::kPlainToy, false},
    {"an ornament toy of kind 63", FakeObject::kOrnamentKind63, false},
    {"an ornament toy of kind 62", FakeObject::kOrnamentKind62, true},
};

TEST_F(UpkeepTest, ARecreatedObjectThatIsNoOrnamentIsDeletedAndItsRecordKept) {
    int row = 0;
    for (const NotAnOrnamentRow& r : kNotAnOrnamentRows) {
        SCOPED_TRACE(r.name);
        // A path of its own for each row keeps the count of calls to one module from running into
        // that of the next.
        const std::string path = "NotAnOrnament/" + std::to_string(row++) + ".toy";
        RegisterFakeModule(path, r.what);
        Sprite_Yulewood_X1* tree = PlaceTree();
        // Kept for the store key, because the tree is gone once the scene has been closed.
        const int16_t treeId = tree->m_instanceId;
        tree->m_ornaments.push_back(UnboundRecord(path.c_str(), 0, 5, 0, XPoint{-150, -200}));
        const int sprites = scene::SpriteCount();
        const int downloadsDestroyed = FakeDownloadsDestroyed();

        tree->FixRects(false);
        // Rejected sprites that are marked for deletion have to be swept out before the sprites
        // are counted.
        scene::RemoveDeleted();

        ASSERT_EQ(tree->m_ornaments.size(), 1u);
        const OrnamentRecord& record = tree->m_ornaments[0];
        EXPECT_EQ(record.sprite != nullptr, r.used);
        EXPECT_EQ(record.respawnFailed, r.used ? 0 : 1);
        EXPECT_EQ(scene::SpriteCount(), sprites + (r.used ? 1 : 0));
        // An object that is no sprite does not show in the sprite count, so its destruction is
        // followed through a counter of its own.
        EXPECT_EQ(FakeDownloadsDestroyed() - downloadsDestroyed, r.what == FakeObject::kDownloadOnly ? 1 : 0);
        tree->FixRects(false);
        // The second pass asks the module for nothing more: a failed record is skipped, and the
        // accepted ornament is already bound to its record.
        EXPECT_EQ(FakeModuleSpriteCalls(path), 1);

        // Closing the scene saves the record as it was restored.
        scene::Close();
        std::vector<uint8_t> saved;
        ASSERT_TRUE(ReadDataFileEntry(g_DataFile, "Yulewood " + std::to_string(treeId) + " Ornament 0", saved));
        // The checks rely on the stored layout: variantA sits at byte 4 and the module path begins
        // at byte 24. A failed record must come out with the path and variant 5 it went in with,
        // so that nothing is lost by the failure.
        ASSERT_EQ(saved.size(), 288u);
        EXPECT_STREQ(reinterpret_cast<const char*>(saved.data() + 24), path.c_str());
        int32_t variantA = 0;
        std::memcpy(&variantA, saved.data() + 4, 4);
        EXPECT_EQ(variantA, 5);
        ResetScene();
    }
}

} // namespace
