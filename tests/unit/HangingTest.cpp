// Which dropped toys the tree hangs, where, and how an ornament stops hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "OrnamentScene.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestOrnament.h"
#include "TreeOutline.h"
#include "Oberon.h"

namespace {

// Drops sprites on the tree through DropOn and checks the answer, the tree's m_ornaments records
// and the sprite's own settings. The table tests build a new tree for each row, turn tree-relative
// points into scene points where needed, and end with ResetScene so that rows do not affect one
// another. A successful drop adds a record, or updates the one the ornament already has, and gives
// the sprite its hung settings. An overlap or a full tree makes a newcomer bounce, while other
// refusals leave it as it was. An ornament that was hung and loses its place has its record erased
// and gets released settings, which differ from those of one never hung.
constexpr XPoint kFarAway{-500, -500};

class HangingTest : public OrnamentSceneTest {};

// What a sprite must look like right after a successful drop. Physical and the three adjusted
// values take other values on release; saveable stays false in both states.
void ExpectHungSettings(AlpoSprite* o, const std::string& row) {
    EXPECT_FALSE(o->GetSaveable()) << row;
    EXPECT_FALSE(o->GetPhysical()) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(8)), 100) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(4)), 100) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(28)), 0) << row;
}

// Release does not bring back the state before hanging: saveable stays false, though a refused
// newcomer keeps it true, and value 8 becomes 15. The drawing-order fix and the started swing must
// be undone as well.
void ExpectReleasedSettings(OrnamentToy* o, const std::string& row) {
    EXPECT_TRUE(o->GetPhysical()) << row;
    EXPECT_FALSE(o->GetSaveable()) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(8)), 15) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(4)), -1) << row;
    EXPECT_EQ(o->GetAdjValue(static_cast<EAdj>(28)), 100) << row;
    EXPECT_EQ(o->m_zFixSprite, nullptr) << row;
    EXPECT_EQ(o->m_zFixMode, kZFixNone) << row;
    EXPECT_EQ(o->m_hangingStarted, 0) << row;
}

// Where a 25 x 31 bauble lands, relative to the tree's draw point, and where the cursor is,
// relative to the tree (or kFarAway when it plays no part).
struct DropRow {
    const char* name;
    XPoint drawPoint; // relative to the tree
    XPoint cursor;    // relative to the tree, unless cursorFar
    bool cursorFar;
    // Also decides how many records the tree holds afterwards: one or none.
    bool hangs;
};

// The bauble is 25 x 31. Row 200 spans 63..256; rows 420 and below are trunk and stand.
const DropRow kDropRows[] = {
    {"draw point on the branches", {160, 200}, {0, 0}, true, true},
    {"draw point 6 left of the outline", {57, 200}, {0, 0}, true, true},
    {"draw point off the branches, cursor far", {30, 200}, {0, 0}, true, false},
    {"draw point on row 419", {160, 419}, {0, 0}, true, true},
    {"draw point on row 420 (trunk)", {160, 420}, {0, 0}, true, false},
    {"draw point and cursor on the stand", {150, 430}, {162, 445}, false, false},
    // Draw point left of the branches (row 200); rectangle x 30..55, widened 22..62.
    {"cursor at right + 7 on the branches", {30, 200}, {62, 210}, false, true},
    {"cursor at right + 8 on the branches", {30, 200}, {63, 210}, false, false},
    // Draw point right of the branches; rectangle x 270..295, widened 262..302.
    {"cursor at left - 8 on the branches", {270, 200}, {262, 210}, false, true},
    {"cursor at left - 9 on the branches", {270, 200}, {261, 210}, false, false},
    // Draw point on the trunk rows; rectangle y 425..456, widened 417..463.
    {"cursor at top - 8 on the branches", {150, 425}, {160, 417}, false, true},
    {"cursor at top - 9 on the branches", {150, 425}, {160, 416}, false, false},
    // Draw point above the tip; rectangle y -40..-9, widened -48..-2.
    {"cursor at bottom + 7 on the tip", {140, -40}, {159, -2}, false, true},
    {"cursor at bottom + 8 on the tip", {140, -40}, {159, -1}, false, false},
    {"cursor inside the rectangle but off the tree", {30, 200}, {40, 210}, false, false},
};

// Either of two points can hang the bauble. Its draw point may lie on the branches or a little
// beside them: 57 passes where the row begins at 63, 30 does not. Failing that, the cursor must be
// on the branches and inside the bauble's rectangle widened by 8, with the left and top edges
// inside and the right and bottom ones outside. From x 30 the rectangle ends at 55, and 55 + 8 =
// 63, so 62 hangs and 63 does not.
TEST_F(HangingTest, DropPlacesDecideWhetherTheOrnamentHangs) {
    for (const DropRow& row : kDropRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
        // The edge cases in the table are worked out from 25 x 31. With another size they would
        // test other places, so the test stops here.
        ASSERT_EQ(bauble->m_rect.Width(), 25);
        ASSERT_EQ(bauble->m_rect.Height(), 31);
        const XPoint at = TreePoint(tree, row.drawPoint.x, row.drawPoint.y);
        // The far cursor lies well outside the widened rectangle, which leaves the decision to the
        // draw point alone.
        const XPoint cursor = row.cursorFar ? kFarAway : TreePoint(tree, row.cursor.x, row.cursor.y);

        EXPECT_EQ(DropOn(tree, bauble, at, cursor), row.hangs);

        // An ASSERT, since the branch below reads the first record.
        ASSERT_EQ(tree->m_ornaments.size(), row.hangs ? 1u : 0u);
        if (row.hangs) {
            const OrnamentRecord& r = tree->m_ornaments[0];
            EXPECT_EQ(r.sprite, bauble);
            EXPECT_EQ(r.instanceId, bauble->m_instanceId);
            // Offsets run from the ornament to the tree, hence the minus sign: a bauble drawn at
            // tree point (160, 200) is stored as (-160, -200).
            EXPECT_EQ(r.offsetX, -row.drawPoint.x);
            EXPECT_EQ(r.offsetY, -row.drawPoint.y);
            ExpectHungSettings(bauble, row.name);
            // Hanging neither moves the ornament nor fixes its drawing order.
            EXPECT_EQ(bauble->GetDrawPoint(), at);
            EXPECT_EQ(bauble->m_zFixSprite, nullptr);
        } else {
            // A bauble refused for its place was never hung, so it keeps both flags, unlike a
            // released one.
            EXPECT_TRUE(bauble->GetPhysical());
            EXPECT_TRUE(bauble->GetSaveable());
        }
        ResetScene();
    }
}

// Offers the tree refuses before looking at the drop place.
enum class Offered {
    kOrnament,    // a toy built on the ornament contract
    kPlainToy,    // a toy without the variant operations
    kPlainSprite, // a sprite that is not a toy
};

struct RefusalRow {
    const char* name;
    // Changes the tree or the scene before the drop; null when the kind or the class of the sprite
    // is itself the reason to refuse.
    void (*arrange)(Sprite_Yulewood_X1* tree);
    // Written over whatever code the sprite was built with, so a row can pair a kind with a class
    // that does not match it.
    int32_t kind; // the offered sprite's kind code
    Offered offered;
};

// The rows go from the state of the tree and the scene, through the kind code, to the class of the
// sprite. The kinds that can hang are 62 and 64, so 61, 63 and 65 are their direct neighbours.
const RefusalRow kRefusalRows[] = {
    {"tree on the shelf", [](Sprite_Yulewood_X1* t) { t->m_onShelf = true; }, kKindBauble, Offered::kOrnament},
    {"tree in Limbo", [](Sprite_Yulewood_X1* t) { g_Oberon.MoveAlpoToHost(t, scene::LimboArea(), -1); }, kKindBauble,
     Offered::kOrnament},
    {"nothing shown", [](Sprite_Yulewood_X1*) { scene::ShowArea(nullptr); }, kKindBauble, Offered::kOrnament},
    {"another area shown", [](Sprite_Yulewood_X1*) { scene::ShowArea(scene::AddArea("Garden")); }, kKindStar,
     Offered::kOrnament},
    {"kind 63 (a tree)", nullptr, kKindTree, Offered::kOrnament},
    {"kind 0", nullptr, 0, Offered::kOrnament},
    {"kind 61", nullptr, 61, Offered::kOrnament},
    {"kind 65", nullptr, 65, Offered::kOrnament},
    {"not a toy, kind 62", nullptr, kKindBauble, Offered::kPlainSprite},
    // Its table ends where the variant operations would begin: reading them would crash.
    {"a toy of kind 62 without the variant operations", nullptr, kKindBauble, Offered::kPlainToy},
    {"a toy of kind 64 without the variant operations", nullptr, kKindStar, Offered::kPlainToy},
};

// Adds nothing to AlpoSprite, which makes it a sprite that is no toy even when it carries a
// bauble's kind code.
class PlainSprite : public AlpoSprite {};

// The draw point and the cursor are both put on the branches, so the place itself gives no ground
// for refusal and a false answer comes from the row's own reason.
TEST_F(HangingTest, RefusedOffersChangeNothing) {
    for (const RefusalRow& row : kRefusalRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        AlpoSprite* offered = nullptr;
        switch (row.offered) {
        case Offered::kOrnament: offered = new TestOrnament(kKindBauble, 20, 20); break;
        case Offered::kPlainToy: offered = new PlainToy(20, 20); break;
        case Offered::kPlainSprite:
            offered = new PlainSprite();
            // Given the same 20 x 20 size as the other offers, whose constructors take it as
            // arguments.
            offered->m_rect = XRect{0, 0, 20, 20};
            break;
        }
        ASSERT_TRUE(scene::Add(offered, scene::PlayArea(), XPoint{0, 0}));
        offered->SetAdjValue(kAdjKindCode, row.kind);
        // Runs once the offered sprite is in the play area, so moving the tree to Limbo or showing
        // another area does not decide where the sprite was added.
        if (row.arrange) row.arrange(tree);
        const XPoint at = BranchPoint(tree, 200);

        EXPECT_FALSE(DropOn(tree, offered, at, at));

        EXPECT_TRUE(tree->m_ornaments.empty());
        EXPECT_TRUE(offered->GetPhysical());
        EXPECT_TRUE(offered->GetSaveable());
        // A refusal is not a bounce: the sprite gets no speed and is not marked as moved.
        EXPECT_EQ(offered->GetSpeed(), 0.0);
        EXPECT_FALSE(offered->GetMoved());
        // Neither 100, as when hung, nor 15, as after a release: the value was not touched at all.
        EXPECT_EQ(offered->GetAdjValue(static_cast<EAdj>(8)), 0);
        ResetScene();
    }
}

// A second bauble dropped beside one already hung at tree point (150, 200).
struct OverlapRow {
    const char* name;
    // The sizes are equal, so an offset of 25 across or 31 down makes the edges just meet.
    XPoint offset; // second bauble's draw point minus the first's
    bool hangs;
};

// Rectangles that only touch do not overlap. The first bauble covers x 150 to 175, with 175
// outside: a second at 175 hangs, while one at 174 shares a column and bounces. The diagonal row
// shares a single pixel, 25 - 24 by 31 - 30, and that is enough.
const OverlapRow kOverlapRows[] = {
    {"touching on the right", {25, 0}, true},
    {"touching on the left", {-25, 0}, true},
    {"touching below", {0, 31}, true},
    {"touching above", {0, -31}, true},
    {"one pixel into it from the right", {24, 0}, false},
    {"one pixel into it from below", {0, 30}, false},
    {"one pixel into it diagonally", {-24, -30}, false},
    {"on top of it", {0, 0}, false},
};

TEST_F(HangingTest, AnOrnamentOverlappingAHungOneBouncesOff) {
    for (const OverlapRow& row : kOverlapRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* first = MakeOrnament(kBaublePath, XPoint{0, 0});
        OrnamentToy* second = MakeOrnament(kStarPath, XPoint{0, 0});
        second->m_rect = XRect{0, 0, 25, 31}; // the bauble's size, so the table reads simply
        const XPoint firstAt = TreePoint(tree, 150, 200);
        // Has to succeed, or there would be nothing to overlap and the bounce rows would fail for
        // the wrong reason.
        ASSERT_TRUE(DropOn(tree, first, firstAt, kFarAway));
        const XPoint at{firstAt.x + row.offset.x, firstAt.y + row.offset.y};

        EXPECT_EQ(DropOn(tree, second, at, kFarAway), row.hangs);

        EXPECT_EQ(tree->m_ornaments.size(), row.hangs ? 2u : 1u);
        // Whether the second hangs or bounces, the first keeps its place at the front; new records
        // go behind it.
        EXPECT_EQ(tree->m_ornaments[0].sprite, first);
        if (row.hangs) {
            EXPECT_EQ(second->GetSpeed(), 0.0);
            EXPECT_FALSE(second->GetMoved());
        } else {
            // This is pi / 2, compared without tolerance, so the bounce has to set exactly this
            // double.
            EXPECT_EQ(second->GetAngle(), 1.5707963267948966);
            EXPECT_TRUE(second->GetMoved());
            EXPECT_TRUE(second->GetPhysical()); // never hung
        }
        ResetScene();
    }
}

// The bounce is faster from the upper half: the tree spans y 116..580, middle 348.
struct BounceRow {
    const char* name;
    // A scene coordinate, not a tree-relative one as in the other tables.
    int y;
    double speed;
};

// The middle is (116 + 580) / 2 = 348 and itself belongs to the slower half: 347 gives 50, 348
// gives 30.
const BounceRow kBounceRows[] = {
    {"one above the middle", 347, 50.0},
    {"at the middle", 348, 30.0},
    {"near the tip", 140, 50.0},
    {"low on the branches", 520, 30.0},
};

TEST_F(HangingTest, BounceSpeedDependsOnTheHalfOfTheTree) {
    for (const BounceRow& row : kBounceRows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        // Guards the table: if the tree were placed elsewhere, 347 and 348 would no longer lie on
        // either side of its middle.
        ASSERT_EQ((tree->m_rect.top + tree->m_rect.bottom) / 2, 348);
        OrnamentToy* first = MakeOrnament(kBaublePath, XPoint{0, 0});
        OrnamentToy* second = MakeOrnament(kBaublePath, XPoint{0, 0});
        const XPoint at{tree->m_rect.left + 160, row.y};
        // Ten pixels right and down leaves the two baubles sharing 15 x 21 pixels, so the second
        // is sure to bounce. In the lowest row the first hangs at 530, which is 530 - 116 = 414 on
        // the tree, just above the trunk rows that begin at 420.
        ASSERT_TRUE(DropOn(tree, first, XPoint{at.x + 10, at.y + 10}, kFarAway));

        EXPECT_FALSE(DropOn(tree, second, at, kFarAway));

        EXPECT_DOUBLE_EQ(second->GetSpeed(), row.speed);
        ResetScene();
    }
}

// Dropping an ornament that already hangs has three outcomes: on a free branch its record is
// updated in place, off the tree it is released and lies still, and on another ornament it is
// released and also bounces.
TEST_F(HangingTest, ReDroppingAHungOrnamentMovesItsRecordOrReleasesIt) {
    struct Row {
        const char* name;
        XPoint to;      // tree point of the new draw point
        bool ontoOther; // the new place overlaps a second hung bauble
        bool hangs;
    };
    const Row rows[] = {
        {"elsewhere on the branches", {100, 300}, false, true},
        {"on the floor beside the tree", {-60, 440}, false, false},
        {"onto another hung ornament", {205, 305}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* moved = MakeOrnament(kStarPath, XPoint{0, 0});
        OrnamentToy* other = MakeOrnament(kBaublePath, XPoint{0, 0});
        // Set before the first drop, because that is when the record copies them; the move must
        // then carry them along.
        moved->SetVariantA(4);
        moved->SetVariantB(2);
        ASSERT_TRUE(DropOn(tree, moved, TreePoint(tree, 150, 200), kFarAway));
        ASSERT_TRUE(DropOn(tree, other, TreePoint(tree, 200, 300), kFarAway));
        tree->FixRects(false); // z-fixes both and starts their swing
        // Makes sure the drawing order really was fixed, otherwise finding it cleared after the
        // release would prove nothing.
        ASSERT_EQ(moved->m_zFixSprite, tree);
        // A copy, not a reference: the drop below overwrites or erases this very record.
        const OrnamentRecord before = tree->m_ornaments[0];

        EXPECT_EQ(DropOn(tree, moved, TreePoint(tree, row.to.x, row.to.y), kFarAway), row.hangs);

        if (row.hangs) {
            ASSERT_EQ(tree->m_ornaments.size(), 2u);
            // Still the first record, so a move neither erases and appends nor changes the order.
            const OrnamentRecord& after = tree->m_ornaments[0];
            EXPECT_EQ(after.sprite, moved);
            EXPECT_EQ(after.offsetX, -row.to.x);
            EXPECT_EQ(after.offsetY, -row.to.y);
            EXPECT_EQ(after.variantA, before.variantA);
            EXPECT_EQ(after.variantB, before.variantB);
            EXPECT_EQ(std::string(after.modulePath), before.modulePath);
            ExpectHungSettings(moved, row.name);
        } else {
            ASSERT_EQ(tree->m_ornaments.size(), 1u);
            // With the moved ornament's record erased, the other one slides down from index 1 to
            // 0.
            EXPECT_EQ(tree->m_ornaments[0].sprite, other);
            ExpectReleasedSettings(moved, row.name);
            // Only the overlap sets the ornament in motion; a drop on the floor releases it
            // without speed.
            EXPECT_EQ(moved->GetMoved(), row.ontoOther);
            EXPECT_EQ(moved->GetSpeed() != 0.0, row.ontoOther);
        }
        ResetScene();
    }
}

TEST_F(HangingTest, RecordsCopyKindVariantsPathAndOffsets) {
    struct Row {
        const char* name;
        const char* path;
        int32_t variantA;
        int32_t variantB;
        int32_t hasVariantB;
        // The second variant the record should hold, which is not always the one set: the bauble
        // is given 7, but its record says it has none and keeps 0.
        int32_t storedB;
    };
    // The extreme values would come back changed if the record held its variants in a narrower
    // type.
    const Row rows[] = {
        {"bauble keeps no second variant", kBaublePath, 3, 7, 0, 0},
        {"star keeps both", kStarPath, -2, 2, 1, 2},
        {"star with extreme values", kStarPath, INT32_MIN, INT32_MAX, 1, INT32_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sprite_Yulewood_X1* tree = PlaceTree();
        OrnamentToy* o = MakeOrnament(row.path, XPoint{0, 0});
        o->SetVariantA(row.variantA);
        o->SetVariantB(row.variantB);
        // Drawn 140 right of and 200 below the tree's draw point.
        ASSERT_TRUE(DropOn(tree, o, TreePoint(tree, 140, 200), kFarAway));
        ASSERT_FALSE(tree->m_ornaments.empty());
        const OrnamentRecord& r = tree->m_ornaments[0];
        EXPECT_EQ(r.hasVariantB, row.hasVariantB);
        EXPECT_EQ(r.variantA, row.variantA);
        EXPECT_EQ(r.variantB, row.storedB);
        EXPECT_EQ(r.offsetX, -140);
        EXPECT_EQ(r.offsetY, -200);
        // A record made by a drop has index 0 here; the tests that need to tell records apart set
        // other values by hand.
        EXPECT_EQ(r.loadIndex, 0);
        EXPECT_STREQ(r.modulePath, row.path);
        EXPECT_EQ(r.respawnFailed, 0);
        ResetScene();
    }
}

TEST_F(HangingTest, ALongModulePathIsCutTo263Characters) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* o = MakeOrnament(kBaublePath, XPoint{0, 0});
    // Fills 300 characters and puts the end mark at index 300, so the toy's own path is longer
    // than what a record keeps.
    std::memset(o->m_modulePath, 'p', 300);
    o->m_modulePath[300] = '\0';
    ASSERT_TRUE(DropOn(tree, o, BranchPoint(tree, 250), kFarAway));
    ASSERT_FALSE(tree->m_ornaments.empty());
    const OrnamentRecord& r = tree->m_ornaments[0];
    EXPECT_EQ(std::string(r.modulePath), std::string(263, 'p'));
    // The end mark sits right behind the 263 characters kept, so the cut path is still a proper C
    // string.
    EXPECT_EQ(r.modulePath[263], '\0');
}

// Calls UnhangOrnament directly, without a drop, on a record with a sprite and then on one
// without.
TEST_F(HangingTest, UnhangErasesOneRecordAndKeepsTheOthersInOrder) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* o = MakeOrnament(kBaublePath, XPoint{0, 0});
    ASSERT_TRUE(DropOn(tree, o, BranchPoint(tree, 250), kFarAway));
    // Zero-initialised records have a null sprite. The two numbers serve only to recognise them
    // once they have moved down.
    for (int32_t index : {11, 12}) {
        OrnamentRecord unbound{};
        unbound.loadIndex = index;
        tree->m_ornaments.push_back(unbound);
    }
    // The first record, with a sprite: erased, the ornament released.
    tree->UnhangOrnament(0);
    // Erasing index 0 shifts the rest by one, so 11 is now first and 12 second; an index held from
    // before the call no longer points at the same record.
    ASSERT_EQ(tree->m_ornaments.size(), 2u);
    EXPECT_EQ(tree->m_ornaments[0].loadIndex, 11);
    EXPECT_EQ(tree->m_ornaments[1].loadIndex, 12);
    ExpectReleasedSettings(o, "released");
    // A record without a sprite: only erased.
    tree->UnhangOrnament(0);
    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(tree->m_ornaments[0].loadIndex, 12);
}

TEST_F(HangingTest, AFullTreeBouncesNewcomersButStillMovesItsOwn) {
    Sprite_Yulewood_X1* tree = PlaceTree();
    OrnamentToy* own = MakeOrnament(kBaublePath, XPoint{0, 0});
    ASSERT_TRUE(DropOn(tree, own, TreePoint(tree, 150, 200), kFarAway));
    OrnamentRecord unbound{};
    std::strcpy(unbound.modulePath, kBaublePath);
    // One ornament is already hung, so 1000 - 2 = 998 more records make 999 and leave a single
    // free place. push_back reports whether the record fitted, hence the ASSERT.
    for (int i = 0; i < kMaxSavedOrnaments - 2; ++i) ASSERT_TRUE(tree->m_ornaments.push_back(unbound));
    ASSERT_EQ(tree->m_ornaments.size(), 999u);

    // Room for one more.
    OrnamentToy* last = MakeOrnament(kBaublePath, XPoint{0, 0});
    EXPECT_TRUE(DropOn(tree, last, TreePoint(tree, 150, 300), kFarAway));
    ASSERT_EQ(tree->m_ornaments.size(), 1000u);

    // Full: a newcomer bounces off as from an overlap, and no record is added.
    OrnamentToy* extra = MakeOrnament(kStarPath, XPoint{0, 0});
    EXPECT_FALSE(DropOn(tree, extra, TreePoint(tree, 100, 150), kFarAway));
    EXPECT_EQ(tree->m_ornaments.size(), 1000u);
    // The drop is 150 below the top of the tree, at 116 + 150 = 266 and so above the middle at
    // 348, which gives the faster bounce.
    EXPECT_DOUBLE_EQ(extra->GetSpeed(), 50.0);
    EXPECT_TRUE(extra->GetMoved());
    EXPECT_TRUE(extra->GetPhysical());

    // An ornament already on the tree can still be moved on it.
    EXPECT_TRUE(DropOn(tree, own, TreePoint(tree, 200, 350), kFarAway));
    // The limit applies to new records only. This drop finds the ornament's own record and
    // rewrites it, so the count stays at 1000 and the first record now holds -350.
    EXPECT_EQ(tree->m_ornaments.size(), 1000u);
    EXPECT_EQ(tree->m_ornaments[0].offsetY, -350);
}

} // namespace
