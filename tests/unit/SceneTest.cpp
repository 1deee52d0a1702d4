// The stand-in scene: areas, instance ids, the frame step, drops, the shelf, deleting and
// closing, and the simple motion it models.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Oberon.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "StandinTest.h"
#include "TestHooks.h"

namespace {

using SceneTest = StandinTest;

// Looks up each name as written: the match is exact, so "play" does not find Play, and an empty or
// null name gives null instead of a default area. The last checks fix the starting state the other
// tests build on: Play is the area shown, and Shelf and Limbo are two distinct hosts.
TEST_F(SceneTest, StandardAreasExistAndPlayIsShown) {
    struct Row {
        const char* name;
        bool exists;
    } rows[] = {
        {"Play", true}, {"Shelf", true}, {"Limbo", true}, {"play", false}, {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Host* area = g_Oberon.GetArea(row.name);
        EXPECT_EQ(area != nullptr, row.exists);
        // The rows that should find nothing have no area to ask for a name.
        if (area) {
            EXPECT_EQ(scene::AreaName(area), row.name);
        }
    }
    EXPECT_EQ(g_Oberon.GetArea(nullptr), nullptr);
    EXPECT_EQ(g_Oberon.m_curHost, scene::PlayArea());
    EXPECT_NE(scene::ShelfArea(), scene::LimboArea());
}

// Adding an area under a name already present hands back the existing host, so a caller may add
// without looking first and pointers to that host stay good.
TEST_F(SceneTest, AddedAreaIsFoundByNameAndNotDuplicated) {
    Host* attic = scene::AddArea("Attic");
    ASSERT_NE(attic, nullptr);
    EXPECT_EQ(g_Oberon.GetArea("Attic"), attic);
    EXPECT_EQ(scene::AddArea("Attic"), attic);
    EXPECT_EQ(scene::AreaName(attic), "Attic");
}

// Leaving out the last argument of Add asks for an automatic id. Those are counted from 1, and an
// id asked for does not move the count: a gets 1, b keeps 7, c gets 2 and not 8. A negative id is
// kept as given, as d's -4 shows.
TEST_F(SceneTest, InstanceIdsAreGivenInTurnOrKeptWhenAskedFor) {
    auto* a = new PlainToy;
    auto* b = new PlainToy;
    auto* c = new PlainToy;
    auto* d = new PlainToy;
    ASSERT_TRUE(scene::Add(a, scene::PlayArea(), {0, 0}));
    ASSERT_TRUE(scene::Add(b, scene::PlayArea(), {0, 0}, 7)); // a re-created sprite keeps its id
    ASSERT_TRUE(scene::Add(c, scene::PlayArea(), {0, 0}));
    ASSERT_TRUE(scene::Add(d, scene::PlayArea(), {0, 0}, -4));
    EXPECT_EQ(a->m_instanceId, 1);
    EXPECT_EQ(b->m_instanceId, 7);
    EXPECT_EQ(c->m_instanceId, 2);
    EXPECT_EQ(d->m_instanceId, -4);
    EXPECT_EQ(scene::FindById(7), b);
    EXPECT_EQ(scene::FindById(3), nullptr);

    // Add refuses an id held by a live sprite, and a sprite that is already in. Neither refusal
    // changes the scene, so the count stays at the four sprites added above.
    auto* clash = new PlainToy;
    EXPECT_FALSE(scene::Add(clash, scene::PlayArea(), {0, 0}, 7)) << "id 7 is taken";
    EXPECT_FALSE(scene::Add(a, scene::PlayArea(), {0, 0})) << "already in the scene";
    EXPECT_EQ(scene::SpriteCount(), 4);
    // A refused sprite never became part of the scene, so it still belongs to the test, which has
    // to free it.
    delete clash;
}

// The automatic count would hand out 1 first, but kept already holds it, so fresh gets the next
// free number, 2. Without the skip the second Add would collide with the first.
TEST_F(SceneTest, AutomaticIdsSkipIdsTakenByKeptOnes) {
    auto* kept = new PlainToy;
    ASSERT_TRUE(scene::Add(kept, scene::PlayArea(), {0, 0}, 1));
    auto* fresh = new PlainToy;
    ASSERT_TRUE(scene::Add(fresh, scene::PlayArea(), {0, 0}));
    EXPECT_EQ(fresh->m_instanceId, 2);
}

// The two sprites before the close use ids 1 and 2. Afterwards 2 can be asked for again, and the
// next automatic id is 1. Had the count run on, next would have got 3; had the old ids stayed
// taken, the Add with id 2 would have failed.
TEST_F(SceneTest, IdsStartOverAfterCloseSoARecreatedSceneCanKeepThem) {
    auto* first = new PlainToy;
    ASSERT_TRUE(scene::Add(first, scene::PlayArea(), {0, 0}));
    ASSERT_TRUE(scene::Add(new PlainToy, scene::PlayArea(), {0, 0}));
    scene::Close();
    EXPECT_EQ(scene::SpriteCount(), 0);
    auto* again = new PlainToy;
    ASSERT_TRUE(scene::Add(again, scene::PlayArea(), {0, 0}, 2));
    auto* next = new PlainToy;
    ASSERT_TRUE(scene::Add(next, scene::PlayArea(), {0, 0}));
    EXPECT_EQ(again->m_instanceId, 2);
    EXPECT_EQ(next->m_instanceId, 1);
}

// A sprite records, as it goes, what it still points at and who else is live; the close takes
// the front first, and no sprite may point at one already gone, whether it was z-fixed to it
// before the close or while the close ran (by the destructor of another).
class WatchfulToy : public PlainToy {
public:
    // The order inside matters: the link is noted first, then another pair may be z-fixed, then
    // the id is logged. All this runs before the base class destructors, while the sprite's own
    // fields can still be read.
    ~WatchfulToy() override {
        if (m_zFixAtDestruction) *m_zFixAtDestruction = m_zFixSprite;
        // Makes a new link in the middle of the close, after the closing has begun, between two
        // sprites that are both still live.
        if (m_fixOnDestruction) m_fixOnDestruction->first->SetZFix(m_fixOnDestruction->second, kZFixBehind);
        if (m_order) m_order->push_back(m_instanceId);
    }
    // Points at a variable of the test, so the value can be read after the sprite is gone. Null
    // means nothing is recorded.
    AlpoSprite** m_zFixAtDestruction = nullptr;
    // The first of the pair is z-fixed behind the second. The pair belongs to the test and must
    // outlive the close.
    std::pair<AlpoSprite*, AlpoSprite*>* m_fixOnDestruction = nullptr;
    // One list shared by the toys of a test, so the ids stand in it in the order of destruction.
    std::vector<int>* m_order = nullptr;
};

// Covers two ways a link to a sprite that goes early can come about: holder has its link before
// the close, late gets one only while the close runs. The partner goes before both, so both links
// must be cleared by the time their owners are destroyed.
TEST_F(SceneTest, CloseGoesFrontFirstAndLeavesNoSpritePointingAtOneGone) {
    std::vector<int> order;
    // Starts as a non-null value that is never followed. A null at the end therefore proves that
    // the destructor ran and found the link cleared.
    AlpoSprite* seenByHolder = reinterpret_cast<AlpoSprite*>(1);
    AlpoSprite* seenByLate = reinterpret_cast<AlpoSprite*>(1);
    auto* holder = new WatchfulToy; // z-fixed to the partner before the close
    auto* late = new WatchfulToy;   // z-fixed to the partner by the first one to go
    auto* partner = new WatchfulToy;
    auto* first = new WatchfulToy;
    // No id is asked for, so holder, late, partner and first get 1, 2, 3 and 4. The last one added
    // is in front, which makes first (4) the first to go.
    for (WatchfulToy* toy : {holder, late, partner, first}) {
        ASSERT_TRUE(scene::Add(toy, scene::PlayArea(), {0, 0}));
        toy->m_order = &order;
    }
    holder->SetZFix(partner, kZFixBehind); // stays behind it, so goes after it
    holder->m_zFixAtDestruction = &seenByHolder;
    late->m_zFixAtDestruction = &seenByLate;
    // Used by first's destructor, which z-fixes late behind partner while both are still live.
    std::pair<AlpoSprite*, AlpoSprite*> fix{late, partner};
    first->m_fixOnDestruction = &fix;
    scene::Close();
    // The front one first; then the partner, with the two z-fixed behind it after it.
    ASSERT_EQ(order.size(), 4u);
    // Only the first two places are fixed. Which of holder and late goes first is left open, since
    // both need only come after the partner.
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(seenByHolder, nullptr);
    EXPECT_EQ(seenByLate, nullptr);
    EXPECT_EQ(scene::SpriteCount(), 0);
    EXPECT_EQ(scene::FindById(1), nullptr);
}

// Here the sprite goes by a plain delete and not through scene::Delete, so its own destructor must
// take it out of the scene, clear the z-fix that stays holds to it and free its id. Id 1 can then
// be asked for again, and the lookup finds the new sprite.
TEST_F(SceneTest, ASpriteGoneByItsOwnDeleteIsFoundNoMoreAndItsIdIsFree) {
    auto* gone = new PlainToy;
    auto* stays = new PlainToy;
    ASSERT_TRUE(scene::Add(gone, scene::PlayArea(), {0, 0}));
    ASSERT_TRUE(scene::Add(stays, scene::PlayArea(), {0, 0}));
    stays->SetZFix(gone, kZFixInFront);
    delete gone; // as a toy may throw away a sprite of its own
    EXPECT_EQ(scene::FindById(1), nullptr);
    EXPECT_EQ(stays->m_zFixSprite, nullptr);
    EXPECT_EQ(scene::SpriteCount(), 1);
    auto* again = new PlainToy;
    ASSERT_TRUE(scene::Add(again, scene::PlayArea(), {0, 0}, 1));
    EXPECT_EQ(scene::FindById(1), again);
}

// Index 0 of the fast list is the front. Closing, dropping and the frame step are tested against
// this same order.
TEST_F(SceneTest, NewestSpriteIsInFrontOfTheFastList) {
    auto* back = new PlainToy;
    auto* front = new PlainToy;
    scene::Add(back, scene::PlayArea(), {0, 0});
    scene::Add(front, scene::PlayArea(), {0, 0});
    ASSERT_EQ(g_Oberon.GetFastList().size(), 2u);
    EXPECT_EQ(g_Oberon.GetFastList()[0], front);
    EXPECT_EQ(g_Oberon.GetFastList()[1], back);
}

// The step makes two full passes, front to back, and not both calls on one sprite at a time. By
// the time the first RunClicks runs, each sprite has its rectangle up to date. Sprite 2 is on the
// shelf while Play is shown and still gets both calls.
TEST_F(SceneTest, FrameStepRunsFixRectsOnEverySpriteThenRunClicksOnEvery) {
    scene::Add(new PlainToy, scene::PlayArea(), {0, 0}, 1);
    scene::Add(new PlainToy, scene::ShelfArea(), {0, 0}, 2);
    scene::StepFrame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"2:FixRects", "1:FixRects", "2:RunClicks", "1:RunClicks"}));
}

// The draw point is written directly, so the rectangle is still at the old place until FixRects
// moves it. Its corner goes to (40, 70), while the size of 30 by 12 comes from the toy and must
// not change.
TEST_F(SceneTest, FixRectsPutsTheRectangleAtTheDrawPointKeepingItsSize) {
    auto* toy = new PlainToy(30, 12);
    scene::Add(toy, scene::ShelfArea(), {5, 6});
    toy->m_drawPoint = XPoint{40, 70};
    toy->FixRects(false);
    EXPECT_EQ(toy->m_rect.left, 40);
    EXPECT_EQ(toy->m_rect.top, 70);
    EXPECT_EQ(toy->m_rect.Width(), 30);
    EXPECT_EQ(toy->m_rect.Height(), 12);
}

// Only first is marked before the step. Its destructor marks second, which must go in the same
// frame, so the deletion has to pick up marks set while it is under way. One step takes the count
// from 3 to 1.
TEST_F(SceneTest, SpritesMarkedForDeletionGoAtTheEndOfTheFrameWithThoseTheirDestructorsMark) {
    auto* survivor = new PlainToy;
    auto* second = new PlainToy;
    auto* first = new PlainToy;
    first->m_markOnDestroy = second; // like a tree that discards its ornaments
    scene::Add(survivor, scene::PlayArea(), {0, 0});
    scene::Add(second, scene::PlayArea(), {0, 0});
    scene::Add(first, scene::PlayArea(), {0, 0});
    first->SetShouldIBeDeleted(true);
    scene::StepFrame();
    EXPECT_EQ(scene::SpriteCount(), 1);
    EXPECT_TRUE(scene::Contains(survivor));
}

// The back toy covers 50 by 30 and the front one 30 by 30, both from (0, 0). So (15, 15) lies over
// both, (45, 15) over the back one alone and (300, 300) over neither. An offer that is refused
// goes on to the next sprite behind; one that is accepted ends the search, so the back toy is not
// asked in the first row.
TEST_F(SceneTest, DropIsOfferedFrontToBackUntilOneTakesItThenTheDroppedOneIsTold) {
    struct Row {
        const char* name;
        XPoint at;
        bool frontAccepts;
        bool backAccepts;
        int offeredToBack;
        int offeredToFront;
        bool taken;
    } rows[] = {
        {"over both: the front one takes it", {15, 15}, true, true, 0, 1, true},
        {"over both, the front one refuses: the back one", {15, 15}, false, true, 1, 1, true},
        {"over both, both refuse", {15, 15}, false, false, 1, 1, false},
        {"over the back one only", {45, 15}, true, true, 1, 0, true},
        {"over nothing", {300, 300}, true, true, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the sprites of the row before, which frees ids 1 to 3 for this one.
        scene::Close();
        // Without this, the last trace entry could be one left by an earlier row.
        Trace().clear();
        auto* back = new PlainToy(50, 30);
        auto* front = new PlainToy(30, 30);
        auto* dropped = new PlainToy(10, 10);
        back->m_accepts = row.backAccepts;
        front->m_accepts = row.frontAccepts;
        scene::Add(back, scene::PlayArea(), {0, 0}, 1);
        scene::Add(front, scene::PlayArea(), {0, 0}, 2);
        scene::Add(dropped, scene::PlayArea(), {12, 12}, 3); // in front of both
        EXPECT_EQ(scene::Drop(dropped, row.at), row.taken);
        EXPECT_EQ(static_cast<int>(back->m_offered.size()), row.offeredToBack);
        EXPECT_EQ(static_cast<int>(front->m_offered.size()), row.offeredToFront);
        // The dropped sprite is told exactly once, whether or not anyone took it, and its call
        // comes after the offers.
        EXPECT_EQ(dropped->m_dropped, 1);
        EXPECT_EQ(Trace().back(), "3:RunClicksDropped");
    }
}

// The shelved toy would accept, and its rectangle covers (10, 10), so only its area keeps the
// offer from it: Play is shown and it is on the shelf.
TEST_F(SceneTest, DropIsNotOfferedToSpritesOfAnAreaNotShown) {
    auto* shelved = new PlainToy(50, 50);
    shelved->m_accepts = true;
    auto* dropped = new PlainToy;
    scene::Add(shelved, scene::ShelfArea(), {0, 0});
    scene::Add(dropped, scene::PlayArea(), {0, 0});
    EXPECT_FALSE(scene::Drop(dropped, {10, 10}));
    EXPECT_TRUE(shelved->m_offered.empty());
}

// Follows one toy to the shelf and back, checking the area, the shelved flag and the handlers that
// ran on each way.
TEST_F(SceneTest, ShelvingPutsAwayThenMovesToTheShelfAndTakingOutGrabsAndMovesBack) {
    auto* toy = new PlainToy;
    scene::Add(toy, scene::PlayArea(), {10, 10});
    // Gives the toy some motion, so that the zero speed below shows that shelving stopped it.
    toy->SetVelocity(3.0, -2.0);
    scene::Shelve(toy);
    EXPECT_EQ(toy->m_host, scene::ShelfArea());
    EXPECT_EQ(toy->m_shelved, 1);
    EXPECT_EQ(HostCallsOf(toy), (std::vector<std::string>{"AlpoSprite::PutStuffInShelf"}));
    EXPECT_EQ(toy->GetSpeed(), 0.0);

    // Emptied so that the second list holds the calls of TakeOut alone.
    HostCallLog().clear();
    scene::TakeOut(toy, {200, 100});
    EXPECT_EQ(toy->m_host, scene::PlayArea());
    EXPECT_EQ(toy->m_shelved, 0);
    EXPECT_EQ(toy->GetDrawPoint(), (XPoint{200, 100}));
    EXPECT_EQ(HostCallsOf(toy),
              (std::vector<std::string>{"ToySprite::RunClicksGrabbed", "ScriptSprite::RunClicksGrabbed"}));
}

// Delete acts at once, with no frame step needed. The flag variable starts as true, so finding it
// false proves that the destructor ran and saw no teardown.
TEST_F(SceneTest, DeleteDestroysOneSpriteNowWithoutTheTeardownFlag) {
    bool sawTeardown = true;
    auto* doomed = new PlainToy;
    doomed->m_sawTeardown = &sawTeardown;
    auto* other = new PlainToy;
    scene::Add(doomed, scene::PlayArea(), {0, 0});
    scene::Add(other, scene::PlayArea(), {0, 0});
    scene::Delete(doomed);
    EXPECT_FALSE(sawTeardown);
    EXPECT_EQ(scene::SpriteCount(), 1);
    EXPECT_TRUE(scene::Contains(other));
}

// The two sprites are in different areas and a third area is shown, so the close must reach
// sprites wherever they are. Afterwards the teardown flag is back at 0 and Play is shown again,
// ready for the next scene.
TEST_F(SceneTest, CloseDestroysEverySpriteWithTheTeardownFlagSetAndPutsItBack) {
    bool sawA = false, sawB = false;
    auto* a = new PlainToy;
    auto* b = new PlainToy;
    a->m_sawTeardown = &sawA;
    b->m_sawTeardown = &sawB;
    scene::Add(a, scene::ShelfArea(), {0, 0});
    scene::Add(b, scene::PlayArea(), {0, 0});
    scene::ShowArea(scene::LimboArea());
    scene::Close();
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    EXPECT_EQ(g_ShlGlobals->m_tearingDown, 0);
    EXPECT_EQ(scene::SpriteCount(), 0);
    EXPECT_EQ(g_Oberon.m_curHost, scene::PlayArea());
}

// With no shell globals there is no teardown flag to set, yet the close must still destroy the
// sprites. Starting saw as true shows that the destructor really wrote to it.
TEST_F(SceneTest, CloseWorksWithoutAShell) {
    bool saw = true;
    auto* a = new PlainToy;
    a->m_sawTeardown = &saw;
    scene::Add(a, scene::PlayArea(), {0, 0});
    g_ShlGlobals = nullptr;
    scene::Close();
    EXPECT_FALSE(saw);
    EXPECT_EQ(scene::SpriteCount(), 0);
}

// Gives the partner three kinds of pointer to itself: a z-fix, a grab, and the user stop kept for
// the whole class. Its destruction must clear them all. The z-fix mode goes back to none with the
// pointer, so no mode is left without a partner.
TEST_F(SceneTest, DestroyedSpriteLeavesNoPointerToItselfBehind) {
    auto* partner = new PlainToy;
    auto* follower = new PlainToy;
    scene::Add(partner, scene::PlayArea(), {0, 0});
    scene::Add(follower, scene::PlayArea(), {0, 0});
    follower->SetZFix(partner, kZFixInFront);
    follower->m_grabbedBy = partner;
    AlpoSprite::SetUserStop(partner);
    scene::Delete(partner);
    EXPECT_EQ(follower->m_zFixSprite, nullptr);
    EXPECT_EQ(follower->m_zFixMode, kZFixNone);
    EXPECT_EQ(follower->GetGrabbing(), nullptr);
    EXPECT_EQ(AlpoSprite::GetUserStop(), nullptr);
}

// A slot of -1 changes the area and leaves the order alone. A slot past the end, such as 99 among
// three sprites, means the last place, and 0 means the front. From c b a the list becomes b a c,
// then a b c; the last move stays within Play and only reorders.
TEST_F(SceneTest, MoveAlpoToHostChangesTheAreaAndOnlyWithASlotTheOrder) {
    auto* a = new PlainToy;
    auto* b = new PlainToy;
    auto* c = new PlainToy;
    scene::Add(a, scene::PlayArea(), {0, 0});
    scene::Add(b, scene::PlayArea(), {0, 0});
    scene::Add(c, scene::PlayArea(), {0, 0}); // order: c b a
    g_Oberon.MoveAlpoToHost(c, scene::LimboArea(), -1);
    EXPECT_EQ(c->m_host, scene::LimboArea());
    EXPECT_EQ(g_Oberon.GetFastList()[0], c);
    g_Oberon.MoveAlpoToHost(c, scene::PlayArea(), 99);
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{b, a, c}));
    g_Oberon.MoveAlpoToHost(a, scene::PlayArea(), 0);
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{a, b, c}));
}

// Speed grows by 1 before each move, so the toy falls 1 pixel and then 2: from 100 to 101 to 103.
// It comes to rest with its bottom edge exactly on the floor. A sprite that is not physical does
// not fall, and neither does one in an area that is not shown.
TEST_F(SceneTest, PhysicalSpritesFallToTheFloorAndStop) {
    auto* falling = new PlainToy(20, 40);
    auto* still = new PlainToy(20, 40);
    auto* away = new PlainToy(20, 40);
    // A plain toy is physical unless told otherwise, as falling shows, so this one has to be
    // switched off.
    still->SetPhysical(false);
    scene::Add(falling, scene::PlayArea(), {10, 100});
    scene::Add(still, scene::PlayArea(), {40, 100});
    scene::Add(away, scene::ShelfArea(), {70, 100});
    scene::StepFrame();
    EXPECT_EQ(falling->GetDrawPoint(), (XPoint{10, 101})); // gravity 1 px per frame per frame
    EXPECT_TRUE(falling->GetMoved());
    scene::StepFrame();
    EXPECT_EQ(falling->GetDrawPoint(), (XPoint{10, 103}));
    scene::StepFrames(100);
    EXPECT_EQ(falling->GetDrawRect().bottom, scene::kSceneFloorY);
    EXPECT_EQ(falling->GetSpeed(), 0.0);
    EXPECT_EQ(still->GetDrawPoint(), (XPoint{40, 100}));
    EXPECT_FALSE(still->GetMoved());
    EXPECT_EQ(away->GetDrawPoint(), (XPoint{70, 100}));
}

// Gravity is added before the move, so -3 becomes -2 and the thrown toy goes from (100, 100) to
// (105, 98). The held one has the same velocity but a grabber, and neither its velocity nor
// gravity moves it.
TEST_F(SceneTest, VelocityMovesASpriteAndHeldOnesStayPut) {
    auto* thrown = new PlainToy;
    auto* held = new PlainToy;
    scene::Add(thrown, scene::PlayArea(), {100, 100});
    scene::Add(held, scene::PlayArea(), {200, 100});
    thrown->SetVelocity(5.0, -3.0);
    held->SetVelocity(5.0, -3.0);
    held->m_grabbedBy = thrown;
    scene::StepFrame();
    EXPECT_EQ(thrown->GetDrawPoint(), (XPoint{105, 98}));
    EXPECT_EQ(held->GetDrawPoint(), (XPoint{200, 100}));
}

// The toy is never added to a scene, as the speed functions need none. Velocity (3, 4) has length
// 5; setting the speed to 10 keeps the direction and gives (6, 8).
TEST_F(SceneTest, SpeedAngleAndVelocityAgree) {
    PlainToy toy;
    toy.SetVelocity(3.0, 4.0);
    EXPECT_DOUBLE_EQ(toy.GetSpeed(), 5.0);
    toy.SetSpeed(10.0);
    double vx = 0, vy = 0;
    toy.GetVelocity(vx, vy);
    EXPECT_NEAR(vx, 6.0, 1e-9);
    EXPECT_NEAR(vy, 8.0, 1e-9);
    // A zero velocity has no direction of its own, so the earlier heading must be kept through it.
    // It is 0.6 across and 0.8 down, and a speed of 2 then gives (1.2, 1.6).
    toy.SetVelocity(0.0, 0.0);
    toy.SetSpeed(2.0); // a stop keeps the heading
    toy.GetVelocity(vx, vy);
    EXPECT_NEAR(vx, 1.2, 1e-9);
    EXPECT_NEAR(vy, 1.6, 1e-9);
}

} // namespace
