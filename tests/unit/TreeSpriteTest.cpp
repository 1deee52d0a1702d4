// The tree as a sprite: setting up, the jingle, the shelf, being grabbed and destruction.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "ModuleRandom.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "SpyTree.h"
#include "Sprite_Yulewood_X1.h"
#include "StandinTest.h"
#include "TestHooks.h"
#include "TestOrnament.h"
#include "TreeStore.h"

namespace {

using Calls = std::vector<std::string>;
using TreeSpriteTest = StandinTest;

// The size is set before the tree enters the scene, and the log is cleared afterwards, so the
// expected call lists begin with what the test itself triggers. EXPECT is used because a gtest
// ASSERT cannot stand in a function that returns a value.
SpyTree* AddSpyTree(int16_t id = 5) {
    auto* tree = new SpyTree;
    tree->m_rect = XRect{0, 0, 321, 464};
    EXPECT_TRUE(scene::Add(tree, scene::PlayArea(), {100, 50}, id));
    HostCallLog().clear();
    return tree;
}

TestOrnament* AddOrnament(XPoint at, int32_t kind = kKindBauble) {
    auto* ornament = new TestOrnament(kind);
    EXPECT_TRUE(scene::Add(ornament, scene::PlayArea(), at));
    return ornament;
}

// Writes the fields directly instead of going through the setters, so that preparing an anchored
// tree adds no SetPhysical or SetGrabable entry to the call log.
void Anchor(Sprite_Yulewood_X1* tree) {
    tree->m_anchored = true;
    tree->m_physical = false;
    tree->m_grabable = false;
}

// Compares the whole log, so an extra, missing or reordered call fails. The order of the draws
// matters too: adjective 28 takes the third random value and 26 the fourth, so swapping those two
// steps would change both results. For 9, 41 >> 2 is 10, 10 % 11 is 10, and adding 5 gives 15.
TEST_F(TreeSpriteTest, FreshSetUpCallsTheBaseFirstThenSetsTheAdjectivesInOrder) {
    SpyTree* tree = AddSpyTree();
    tree->InitToyExtraCode(true, scene::PlayArea());
    // The module's first four random values are 41, 18467, 6334 and 26500.
    EXPECT_EQ(HostCallsOf(tree), (Calls{
                                     "ToySprite::InitToyExtraCode", "SetAdjValue(2,63)", "SetAdjValue(6,3)",
                                     "SetAdjValue(7,12)", "SetAdjValue(8,100)",
                                     "SetAdjValue(9,15)",  // (41 >> 2) % 11 + 5
                                     "SetAdjValue(10,31)", // (18467 >> 2) % 5 + 30
                                     "SetAdjValue(28,4)",  // ((6334 >> 2) - 3) & 5
                                     "SetAdjValue(26,18)", // (26500 >> 2) % 11 + 15
                                 }));
    // The log shows only that the setter was called; reading the value back shows that it was
    // stored as well.
    EXPECT_EQ(tree->GetAdjValue(kAdjKindCode), 63);
}

// Repeats the fresh set-up often enough to meet each possible value, then compares whole sets, so
// a value outside a range fails just as a missing one does.
TEST_F(TreeSpriteTest, FreshAdjectivesCoverExactlyTheirRanges) {
    SpyTree* tree = AddSpyTree();
    // A fresh set-up records nine calls, so 3000 rounds would pile up 27,000 entries that nothing
    // here reads.
    HostCallLogging(false);
    std::set<int32_t> seen9, seen10, seen26, seen28;
    for (int i = 0; i < 3000; ++i) {
        tree->InitToyExtraCode(true, scene::PlayArea());
        seen9.insert(tree->GetAdjValue(EAdj(9)));
        seen10.insert(tree->GetAdjValue(EAdj(10)));
        seen26.insert(tree->GetAdjValue(EAdj(26)));
        seen28.insert(tree->GetAdjValue(EAdj(28)));
    }
    EXPECT_EQ(seen9, (std::set<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(seen10, (std::set<int32_t>{30, 31, 32, 33, 34}));
    EXPECT_EQ(seen26, (std::set<int32_t>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    // Masking with 5 keeps bits 0 and 2, so the results can be 0, 1, 4 and 5. A remainder in its
    // place would give a run of neighbouring values and fail here.
    EXPECT_EQ(seen28, (std::set<int32_t>{0, 1, 4, 5})) << "a mask, never 2 or 3";
}

// Separates the two halves of set-up: the adjectives depend on the fresh flag, while the ornament
// records and the anchoring depend on what is stored for the tree's id.
TEST_F(TreeSpriteTest, SetUpRestoresRecordsAndAnchoringWhateverTheFlag) {
    struct Row {
        const char* name;
        bool fresh;
        bool header;      // a saved header exists
        int32_t anchored; // its anchored field
        bool expectAnchored;
    } rows[] = {
        {"fresh, saved anchored", true, true, 1, true},
        {"not fresh, saved anchored", false, true, 1, true},
        {"any non-zero value anchors", false, true, 7, true},
        {"saved free", false, true, 0, false},
        {"never saved", true, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The scene is closed before the data file is cleared, because a tree that goes away with
        // its scene can write its records. In the other order the previous row's tree could leave
        // entries under the same id 5.
        scene::Close();
        ClearDataFile(g_DataFile);
        if (row.header) {
            PutTreeHeader(5, 1, 1, row.anchored);
            PutTreeRecord(5, 0, 0, 3, 0, 10, 20, 0, "toys/Bauble.toy");
        }
        SpyTree* tree = AddSpyTree(5);
        tree->InitToyExtraCode(row.fresh, scene::PlayArea());
        EXPECT_EQ(tree->m_ornaments.size(), row.header ? 1u : 0u);
        EXPECT_EQ(tree->m_anchored, row.expectAnchored);
        EXPECT_EQ(tree->GetPhysical(), !row.expectAnchored);
        EXPECT_EQ(tree->GetGrabable(), !row.expectAnchored);
        const Calls calls = HostCallsOf(tree);
        const Calls anchoring{"SetPhysical(0)", "SetGrabable(0)", "SetVelocity(0,0)"};
        if (row.expectAnchored) {
            // Guards the iterator arithmetic below: end() - 3 is valid only if at least three
            // calls were recorded.
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(Calls(calls.end() - 3, calls.end()), anchoring) << "in this order, last";
        } else {
            // rfind with position 0 looks for a prefix, so this checks that the last call is not a
            // SetPhysical of either value.
            EXPECT_EQ(calls.back().rfind("SetPhysical", 0), std::string::npos);
        }
        // A fresh set-up makes nine calls, the base plus eight adjectives; otherwise there is just
        // the base call. Anchoring adds three. A fresh tree with a saved anchor therefore records
        // 12, and a free one that is not fresh records 1.
        EXPECT_EQ(calls.size(), (row.fresh ? 9u : 1u) + (row.expectAnchored ? 3u : 0u));
        EXPECT_EQ(tree->GetAdjValue(kAdjKindCode), row.fresh ? 63 : 0);
    }
}

// The header announces no ornament records, so this also shows that anchoring does not depend on
// the tree having any.
TEST_F(TreeSpriteTest, AnchoredSetUpStopsTheTree) {
    PutTreeHeader(5, 1, 0, 1);
    SpyTree* tree = AddSpyTree(5);
    // The tree is given a speed first, so the zeros read below must come from the set-up and not
    // from a tree that never moved.
    tree->SetVelocity(4.0, -7.0);
    tree->InitToyExtraCode(false, scene::PlayArea());
    // Starting from 1 makes the test fail if GetVelocity leaves its output arguments unwritten.
    double vx = 1, vy = 1;
    tree->GetVelocity(vx, vy);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);
}

TEST_F(TreeSpriteTest, JinglePlaysOnlyWhenHandledWithRecordsAndBeforeTheBaseSound) {
    struct Row {
        const char* name;
        EFoleySound kind;
        bool records;
        bool jingles;
    } rows[] = {
        {"handled, with a record", kFoleyHandled, true, true},
        {"handled, no records", kFoleyHandled, false, false},
        {"dropped, with a record", kFoleyDropped, true, false},
        {"kind 0, with a record", kFoleyNone, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene::Close();
        SoundLog().clear();
        // Restarting the generator makes 41 the first value drawn in each row and puts the state
        // back to 1, which the last check of the loop relies on.
        ModuleRandRestart();
        Sprite_Yulewood_X1* tree = AddTree();
        if (row.records) AttachUnboundRecord(tree, 1); // a record without a live ornament counts
        tree->PlayFoleySound(row.kind, kFlavorPlain);
        const std::vector<SoundRequest>& log = SoundLog();
        ASSERT_EQ(log.size(), row.jingles ? 2u : 1u);
        if (row.jingles) {
            // First value 41: bit 2 clear, so the left side; second 18467: (18467 >> 2) % 6 = 2.
            const SoundRequest& clip = log[0];
            EXPECT_EQ(clip.source, SoundRequest::kClip);
            EXPECT_EQ(clip.sprite, tree);
            EXPECT_EQ(clip.index, 2);
            EXPECT_FALSE(clip.loop);
            EXPECT_EQ(clip.volume, 100);
            EXPECT_EQ(clip.pan, -90);
            EXPECT_EQ(clip.delay, 0);
        }
        // The base sound is requested in all rows and comes last: it is the second entry after a
        // jingle and the sole entry without one.
        EXPECT_EQ(log.back().source, SoundRequest::kFoley);
        EXPECT_EQ(log.back().index, row.kind);
        // The state is still 1 if nothing was drawn since the restart. A jingle that drew its
        // values before checking the kind and the records would fail the silent rows.
        EXPECT_EQ(ModuleRandState() == 1, !row.jingles) << "random values drawn only to jingle";
    }
}

// The generator is not restarted between rows, so the rows follow its sequence and cannot be
// reordered or run singly. For the second pair, 6334 >> 2 is 1583, which is odd, so bit 2 is set
// and the pan is 90; 26500 >> 2 is 6625, and 6625 % 6 is 1.
TEST_F(TreeSpriteTest, JingleTakesSideThenClipFromTwoFreshValues) {
    // The module's first ten values, in pairs (side a, clip b): clip (b >> 2) % 6, right
    // side when bit 2 of a is set.
    struct Row {
        int a, b;
        int32_t clip, pan;
    } rows[] = {
        {41, 18467, 2, -90},   {6334, 26500, 1, 90},   {19169, 15724, 1, -90},
        {11478, 29358, 1, 90}, {26962, 24464, 2, -90}, // bit 1 set, bit 2 clear
    };
    Sprite_Yulewood_X1* tree = AddTree();
    AttachUnboundRecord(tree, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE("values " + std::to_string(row.a) + ", " + std::to_string(row.b));
        SoundLog().clear();
        tree->PlayFoleySound(kFoleyHandled, kFlavorPlain);
        ASSERT_EQ(SoundLog().size(), 2u);
        EXPECT_EQ(SoundLog()[0].index, row.clip);
        EXPECT_EQ(SoundLog()[0].pan, row.pan);
    }
}

TEST_F(TreeSpriteTest, JingleUsesTheFirstSixClipsAndBothSides) {
    Sprite_Yulewood_X1* tree = AddTree();
    AttachUnboundRecord(tree, 1);
    std::set<int32_t> clips, pans;
    for (int i = 0; i < 600; ++i) {
        // Emptying the log each round keeps the jingle at index 0 and the base sound at index 1.
        SoundLog().clear();
        tree->PlayFoleySound(kFoleyHandled, kFlavorPlain);
        ASSERT_EQ(SoundLog().size(), 2u);
        clips.insert(SoundLog()[0].index);
        pans.insert(SoundLog()[0].pan);
    }
    EXPECT_EQ(clips, (std::set<int32_t>{0, 1, 2, 3, 4, 5})) << "never clip 6";
    EXPECT_EQ(pans, (std::set<int32_t>{-90, 90}));
}

// Shelving an anchored tree takes the live ornaments out of the scene but leaves unbound records
// behind, which carry what is needed to make the ornaments again later.
TEST_F(TreeSpriteTest, ShelvingAnAnchoredTreeDeletesItsOrnamentsButKeepsTheirRecords) {
    SpyTree* tree = AddSpyTree();
    std::vector<TestOrnament*> ornaments;
    for (int i = 0; i < 3; ++i) {
        ornaments.push_back(AddOrnament({150 + 20 * i, 100}));
        ornaments.back()->m_variantA = 10 + i;
        // The offset is the tree's draw point minus the ornament's. With the tree at (100, 50) and
        // the second ornament at (170, 100), that gives (-70, -50).
        AttachRecord(tree, ornaments.back(), {-50 - 20 * i, -50});
    }
    // This fourth ornament is deleted before the shelving, so the list has to shrink from four
    // records to three, and the other three must keep their order.
    TestOrnament* vanished = AddOrnament({300, 300});
    AttachRecord(tree, vanished);
    scene::Delete(vanished);
    Anchor(tree);
    HostCallLog().clear();

    scene::Shelve(tree);
    const Calls calls = HostCallsOf(tree);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "AlpoSprite::PutStuffInShelf") << "the base first";
    // The host's put-away stops the tree (SetVelocity); then the tree frees itself.
    EXPECT_EQ(Calls(calls.begin() + 1, calls.end()),
              (Calls{"SetVelocity(0,0)", "SetPhysical(1)", "SetGrabable(1)", "SetGrabable(1)"}));
    // The marks are read before RemoveDeleted runs, since the ornament pointers must not be used
    // after that.
    for (TestOrnament* ornament : ornaments) EXPECT_TRUE(ornament->GetShouldIBeDeleted());
    ASSERT_EQ(tree->m_ornaments.size(), 3u) << "the vanished ornament's record is dropped";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree->m_ornaments[i].sprite, nullptr);
        EXPECT_EQ(tree->m_ornaments[i].variantA, 10 + i);
        EXPECT_EQ(tree->m_ornaments[i].offsetX, -50 - 20 * i);
    }
    EXPECT_TRUE(tree->m_onShelf);
    EXPECT_FALSE(tree->m_anchored);
    EXPECT_TRUE(tree->GetPhysical());
    EXPECT_TRUE(tree->GetGrabable());
    scene::RemoveDeleted();
    EXPECT_EQ(scene::SpriteCount(), 1);
}

// A tree that is not anchored skips the freeing step: there is no SetPhysical call, and a tree
// that was not physical stays so.
TEST_F(TreeSpriteTest, ShelvingAFreeTreeOnlyMakesItGrabable) {
    SpyTree* tree = AddSpyTree();
    tree->m_grabable = false;
    tree->m_physical = false;
    tree->PutStuffInShelf();
    EXPECT_EQ(HostCallsOf(tree), (Calls{"AlpoSprite::PutStuffInShelf", "SetVelocity(0,0)", "SetGrabable(1)"}));
    EXPECT_TRUE(tree->m_onShelf);
    EXPECT_FALSE(tree->GetPhysical());
}

TEST_F(TreeSpriteTest, GrabbingLeavesTheShelfAndFreesAnAnchoredTreeThenCallsTheBase) {
    struct Row {
        const char* name;
        bool onShelf;
        bool anchored;
    } rows[] = {
        {"neither", false, false},
        {"shelved", true, false},
        {"anchored", false, true},
        {"both", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene::Close();
        SpyTree* tree = AddSpyTree();
        tree->m_onShelf = row.onShelf;
        tree->m_anchored = row.anchored;
        // Both settings start out false, so finding them true afterwards proves that the freeing
        // step ran. For a tree that was merely shelved they must stay false.
        tree->m_physical = false;
        tree->m_grabable = false;
        tree->RunClicksGrabbed("grab");
        EXPECT_FALSE(tree->m_onShelf);
        EXPECT_FALSE(tree->m_anchored);
        EXPECT_EQ(tree->GetPhysical(), row.anchored);
        EXPECT_EQ(tree->GetGrabable(), row.anchored);
        // The expected list is built in call order: the two freeing calls, if the tree was
        // anchored, have to come before the base handler.
        Calls expected;
        if (row.anchored) expected = {"SetPhysical(1)", "SetGrabable(1)"};
        expected.push_back("ToySprite::RunClicksGrabbed");
        expected.push_back("ScriptSprite::RunClicksGrabbed");
        expected.push_back("SetVelocity(0,0)"); // the host's own reaction to a grab
        EXPECT_EQ(HostCallsOf(tree), expected);
    }
}

// What the destructor did to the store and to the live ornament.
enum class Outcome { kSaved, kDiscarded, kUntouched };

// Two decisions are tested. The host state first decides whether the destructor may touch the
// store at all; if it may, the teardown flag chooses between saving the records and discarding
// them together with the live ornaments.
TEST_F(TreeSpriteTest, DestructorSavesDiscardsOrLeavesAloneAsTheHostStateSays) {
    struct Row {
        const char* name;
        // Runs once the tree and its records are in place and just before the deletion, so a row
        // can remove a global without disturbing the preparation. The lambdas capture nothing,
        // which lets them convert to this plain function pointer.
        void (*prepare)(Sprite_Yulewood_X1*);
        Outcome outcome;
    } rows[] = {
        {"ready, the tree goes away", [](Sprite_Yulewood_X1*) {}, Outcome::kDiscarded},
        {"ready, the scene is saved", [](Sprite_Yulewood_X1*) { g_ShlGlobals->m_tearingDown = 1; }, Outcome::kSaved},
        {"no screen-saver state, saved",
         [](Sprite_Yulewood_X1*) {
             g_ShlGlobals->m_tearingDown = 1;
             g_SSvGlobals = nullptr;
         },
         Outcome::kSaved},
        {"no screen-saver state, goes away", [](Sprite_Yulewood_X1*) { g_SSvGlobals = nullptr; }, Outcome::kDiscarded},
        {"other flag bits do not matter", [](Sprite_Yulewood_X1* t) { t->m_flags = 0xFFFFFFFFu & ~0x200u; },
         Outcome::kDiscarded},
        {"no shell", [](Sprite_Yulewood_X1*) { g_ShlGlobals = nullptr; }, Outcome::kUntouched},
        {"shell not ready",
         [](Sprite_Yulewood_X1*) {
             g_ShlGlobals->m_ready = 0;
             // With the teardown flag raised, this row would save if the shell were ready, so an
             // untouched store can be put down to the ready flag.
             g_ShlGlobals->m_tearingDown = 1;
         },
         Outcome::kUntouched},
        {"ready value 0", [](Sprite_Yulewood_X1*) { g_ShlGlobals->m_readyValue = 0; }, Outcome::kUntouched},
        {"screen saver on",
         [](Sprite_Yulewood_X1*) {
             g_SSvGlobals->m_screenSaverOn = 1;
             g_ShlGlobals->m_tearingDown = 1;
         },
         Outcome::kUntouched},
        {"not saveable", [](Sprite_Yulewood_X1* t) { t->SetSaveable(false); }, Outcome::kUntouched},
        {"flags bit 9",
         [](Sprite_Yulewood_X1* t) {
             // 0x200 is bit 9 alone. The earlier row with the other flag bits sets all the bits
             // except this one, so together they show that no other bit is looked at.
             t->m_flags = 0x200;
             g_ShlGlobals->m_tearingDown = 1;
         },
         Outcome::kUntouched},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene::Close();
        RestoreDefaultGlobals();
        ClearDataFile(g_DataFile);
        // An earlier, longer save of tree 5, and an entry of someone else.
        PutTreeHeader(5, 1, 4, 0);
        // The old save has four records and the new one two, so a save that merely overwrote
        // entries would leave Ornament 2 and Ornament 3 behind and fail the key list.
        for (int i = 0; i < 4; ++i) PutTreeRecord(5, i, 0, 100 + i, 0, 0, 0, 0, "old.toy");
        const uint8_t other = 1;
        g_DataFile.SetInstData("Other 1", &other, 1, 3);
        // A snapshot of the whole encoded file lets the untouched rows detect a change to any
        // entry, not just to those of tree 5.
        const std::vector<uint8_t> before = EncodeDataFile(g_DataFile);

        Sprite_Yulewood_X1* tree = AddTree({100, 50}, 5);
        TestOrnament* ornament = AddOrnament({150, 100});
        ornament->m_variantA = 7;
        AttachRecord(tree, ornament);
        // One record with a live ornament and one without: both have to be written, with variants
        // 7 and 8.
        AttachUnboundRecord(tree, 8);
        tree->m_anchored = true;
        row.prepare(tree);
        scene::Delete(tree);

        // Read before the globals are restored and before a later Close can remove the ornament.
        const bool marked = ornament->GetShouldIBeDeleted();
        RestoreDefaultGlobals(); // the tree is gone; what follows is the scene's own clean-up
        switch (row.outcome) {
        case Outcome::kSaved:
            EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Other 1", "Yulewood 5", "Yulewood 5 Ornament 0",
                                                              "Yulewood 5 Ornament 1"}));
            // Three little-endian 32-bit fields. The second is the record count, 2 instead of the
            // old 4, and the third is the anchored field, 1 instead of the old 0.
            EXPECT_EQ(StoredBytes("Yulewood 5"), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
            EXPECT_EQ(LittleEndian32(StoredBytes("Yulewood 5 Ornament 0"), 4), 7);
            EXPECT_EQ(LittleEndian32(StoredBytes("Yulewood 5 Ornament 1"), 4), 8);
            EXPECT_FALSE(marked);
            break;
        case Outcome::kDiscarded:
            EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Other 1"});
            EXPECT_TRUE(marked);
            break;
        case Outcome::kUntouched:
            EXPECT_EQ(EncodeDataFile(g_DataFile), before);
            EXPECT_FALSE(marked);
            break;
        }
    }
}

} // namespace
