// The tree's records: the liveness rule, the refresh, and their stored form, read and written
// byte for byte through the stand-in's store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "Sprite_Yulewood_X1.h"
#include "StandinTest.h"
#include "TestOrnament.h"
#include "TreeStore.h"

namespace {

using Keys = std::vector<std::string>;
using OrnamentPersistenceTest = StandinTest;

// Creates an ornament and puts it in the scene at a fixed spot. A refused add is recorded as a
// failure, but the pointer is still returned. Tests must not use it after scene::Delete or
// scene::Close.
TestOrnament* AddOrnament(int32_t kind = kKindBauble, int16_t id = 0) {
    auto* ornament = new TestOrnament(kind);
    EXPECT_TRUE(scene::Add(ornament, scene::PlayArea(), {150, 100}, id));
    return ornament;
}

// Lists the header key first, then record keys 0 to count - 1. Comparing it with StoredKeys() is
// exact, so a leftover entry fails the test just as a missing one does.
Keys TreeKeys(int id, int count) {
    Keys keys{TreeHeaderKey(id)};
    for (int i = 0; i < count; ++i) keys.push_back(TreeRecordKey(id, i));
    return keys;
}

// --- liveness -------------------------------------------------------------------------------

TEST_F(OrnamentPersistenceTest, LivenessNeedsASpriteOfTheListWithTheSameIdNotBeingDeleted) {
    Sprite_Yulewood_X1* tree = AddTree();
    TestOrnament* live = AddOrnament();
    TestOrnament outside(kKindBauble); // a sprite object the scene does not list
    struct Row {
        const char* name;
        AlpoSprite* sprite;
        int16_t idDelta;
        bool deleteMe;
        bool alive;
    } rows[] = {
        {"live, same id", live, 0, false, true},
        {"no sprite", nullptr, 0, false, false},
        {"not in the list", &outside, 0, false, false},
        {"another id: the memory holds another sprite", live, 1, false, false},
        {"being deleted", live, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrnamentRecord record{};
        record.sprite = row.sprite;
        // The id starts from the sprite's own, so a delta of 1 mismatches whatever id the scene
        // gave it. The null row uses 0 because there is no sprite to read from.
        record.instanceId = static_cast<int16_t>((row.sprite ? row.sprite->m_instanceId : 0) + row.idDelta);
        // Set on every pass, so no row inherits the flag from the one before it.
        live->SetShouldIBeDeleted(row.deleteMe);
        EXPECT_EQ(tree->IsOrnamentAlive(record), row.alive);
    }
    live->SetShouldIBeDeleted(false);
}

TEST_F(OrnamentPersistenceTest, AnEmptyListMeansNothingIsAlive) {
    // This tree is deleted by hand at the end, unlike those from AddTree, which the tests leave to
    // the scene.
    Sprite_Yulewood_X1* tree = MakeTree();
    TestOrnament ornament(kKindBauble);
    OrnamentRecord record{};
    record.sprite = &ornament;
    EXPECT_FALSE(tree->IsOrnamentAlive(record));
    delete tree;
}

// --- refresh --------------------------------------------------------------------------------

TEST_F(OrnamentPersistenceTest, RefreshReadsLiveVariantsDropsVanishedOnesAndKeepsOrder) {
    Sprite_Yulewood_X1* tree = AddTree();
    TestOrnament* bauble = AddOrnament(kKindBauble);
    TestOrnament* star = AddOrnament(kKindStar);
    TestOrnament* goneA = AddOrnament();
    TestOrnament* goneB = AddOrnament();
    TestOrnament* impostor = AddOrnament();
    AttachRecord(tree, goneA).variantA = 1;
    AttachRecord(tree, bauble).variantA = 2;
    AttachRecord(tree, goneB).variantA = 3; // two vanished in a row: both go
    AttachRecord(tree, impostor).variantA = 4;
    AttachUnboundRecord(tree, 5);
    AttachRecord(tree, star).variantA = 6;
    // Index 3 is the impostor, after goneA, bauble and goneB. Its pointer still leads to a listed
    // sprite, so the id alone makes the record dead.
    tree->m_ornaments[3].instanceId = static_cast<int16_t>(impostor->m_instanceId + 1);
    // The sprites go only after their records were attached, and nothing here resets those
    // records. The refresh has to find out by itself that they have vanished.
    scene::Delete(goneA);
    scene::Delete(goneB);
    bauble->m_variantA = 20;
    bauble->m_variantB = 99; // a kind-62 ornament's second value is never read
    star->m_variantA = 60;
    star->m_variantB = 61;

    tree->RefreshOrnamentRecords();
    // Six records were attached; goneA, goneB and the impostor drop out, leaving bauble, unbound
    // and star in their old order. The assertion stops the test before the indexing below could
    // run past the end.
    ASSERT_EQ(tree->m_ornaments.size(), 3u);
    EXPECT_EQ(tree->m_ornaments[0].variantA, 20);
    EXPECT_EQ(tree->m_ornaments[0].variantB, 0);
    // The zero above could also come from reading the value and throwing it away. The read counter
    // shows that it was not asked for at all.
    EXPECT_EQ(bauble->m_readsB, 0);
    EXPECT_EQ(tree->m_ornaments[1].variantA, 5) << "an unbound record is left as it is";
    EXPECT_EQ(tree->m_ornaments[2].variantA, 60);
    EXPECT_EQ(tree->m_ornaments[2].variantB, 61);
    EXPECT_EQ(impostor->m_readsA, 0) << "a sprite with another id is not touched";
}

TEST_F(OrnamentPersistenceTest, RefreshWhileTearingDownOnlyClearsTheLinksOfVanishedOnes) {
    Sprite_Yulewood_X1* tree = AddTree();
    TestOrnament* gone = AddOrnament();
    TestOrnament* kept = AddOrnament();
    AttachRecord(tree, gone).variantA = 1;
    AttachRecord(tree, kept).variantA = 2;
    scene::Delete(gone);
    // The flag is global, so it is set just around the call and put back before the first ASSERT,
    // which could leave the function early and pass the flag on to later tests.
    g_ShlGlobals->m_tearingDown = 1;
    tree->RefreshOrnamentRecords();
    g_ShlGlobals->m_tearingDown = 0;
    // Outside teardown the vanished ornament's record would be dropped. Here both must stay, with
    // variant and path intact, because a save during teardown still has to write them.
    ASSERT_EQ(tree->m_ornaments.size(), 2u);
    EXPECT_EQ(tree->m_ornaments[0].sprite, nullptr);
    EXPECT_EQ(tree->m_ornaments[0].variantA, 1);
    EXPECT_STREQ(tree->m_ornaments[0].modulePath, "toys/Bauble.toy");
    EXPECT_EQ(tree->m_ornaments[1].sprite, kept);
}

// --- reading the header ---------------------------------------------------------------------

TEST_F(OrnamentPersistenceTest, HeaderIsReadOnlyWithVersion1AndACountFrom0To1000) {
    // Each limit is tried from both sides: counts 0 and 1000 pass while -1 and 1001 fail, and
    // version 1 passes between 0 and 2. A refused header gives count 0 and all fields zero.
    struct Row {
        const char* name;
        int32_t version, count, anchored;
        int32_t expectCount;
        bool valid;
    } rows[] = {
        {"count 0", 1, 0, 0, 0, true},          {"count 3, anchored", 1, 3, 1, 3, true},
        {"count 1000", 1, 1000, 0, 1000, true}, {"count 1001", 1, 1001, 1, 0, false},
        {"count -1", 1, -1, 1, 0, false},       {"version 2", 2, 3, 1, 0, false},
        {"version 0", 0, 3, 1, 0, false},
    };
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 9);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PutTreeHeader(9, row.version, row.count, row.anchored);
        // No row uses 7, so a field that the reader leaves untouched shows up as a failure.
        TreeHeader header{7, 7, 7};
        EXPECT_EQ(tree->ReadTreeHeader(header), row.expectCount);
        EXPECT_EQ(header.version, row.valid ? row.version : 0);
        EXPECT_EQ(header.count, row.valid ? row.count : 0);
        EXPECT_EQ(header.anchored, row.valid ? row.anchored : 0);
    }
}

TEST_F(OrnamentPersistenceTest, HeaderOfAnotherSizeOrAnotherTreeIsNotRead) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 9);
    // Eight bytes hold a plausible version 1 and count 1 but lack the third field. A full header
    // is 12 bytes, so the size alone must rule this one out.
    const uint8_t shortHeader[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    g_DataFile.SetInstData("Yulewood 9", shortHeader, 8, 3);
    // Ids 19 and -9 both contain the digit 9. They catch a lookup that matches part of the key or
    // ignores the sign.
    PutTreeHeader(19, 1, 2, 1);
    PutTreeHeader(-9, 1, 2, 1);
    TreeHeader header{};
    EXPECT_EQ(tree->ReadTreeHeader(header), 0);
    EXPECT_EQ(header.version, 0);
}

// --- saving ---------------------------------------------------------------------------------

TEST_F(OrnamentPersistenceTest, SavedEntriesHaveTheStoredLayoutByteForByte) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, -5);
    TestOrnament* star = AddOrnament(kKindStar);
    // Four different bytes make the order visible: 0x01020304 has to be stored as 04 03 02 01.
    star->m_variantA = 0x01020304;
    star->m_variantB = -2;
    star->m_loadIndex = 0x0A0B0C0D;
    OrnamentRecord& record = AttachRecord(tree, star, {-300, 70000}, "C:\\Toys\\Star.toy");
    record.respawnFailed = 1; // memory only
    tree->m_anchored = true;
    tree->SaveOrnamentRecords();

    EXPECT_EQ(StoredKeys(), (Keys{"Yulewood -5", "Yulewood -5 Ornament 0"}));
    // Version, count and anchored, four bytes each with the lowest byte first.
    EXPECT_EQ(StoredBytes("Yulewood -5"), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    // An entry is six 4-byte fields followed by a 264-byte path: 24 + 264 = 288. Starting from
    // zeros also demands that the unused tail of the path is stored as zeros.
    std::vector<uint8_t> expected(288, 0);
    const uint8_t fields[24] = {
        1,    0,    0,    0,    // hasVariantB
        0x04, 0x03, 0x02, 0x01, // variantA
        0xFE, 0xFF, 0xFF, 0xFF, // variantB -2
        0xD4, 0xFE, 0xFF, 0xFF, // offsetX -300
        0x70, 0x11, 0x01, 0x00, // offsetY 70000
        0x0D, 0x0C, 0x0B, 0x0A, // loadIndex
    };
    std::memcpy(expected.data(), fields, sizeof fields);
    // The path has exactly 16 characters, so its terminator is not copied here; it comes from the
    // zero fill.
    std::memcpy(expected.data() + 24, "C:\\Toys\\Star.toy", 16);
    EXPECT_EQ(StoredBytes("Yulewood -5 Ornament 0"), expected);
    int32_t kind = 0;
    std::vector<uint8_t> data;
    // The entry's kind is kept beside its bytes, so the comparison above cannot cover it.
    ASSERT_TRUE(ReadDataFileEntry(g_DataFile, "Yulewood -5 Ornament 0", data, &kind));
    EXPECT_EQ(kind, 3);
}

TEST_F(OrnamentPersistenceTest, SavingThreeAfterFiveLeavesExactlyThreeEntries) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 4);
    // The earlier save had five records and was anchored. Overwriting entries 0 to 2 would not be
    // enough: 3 and 4 must disappear, and the anchored field must follow the tree, which is not
    // anchored.
    PutTreeHeader(4, 1, 5, 1);
    for (int i = 0; i < 5; ++i) PutTreeRecord(4, i, 0, i, 0, 0, 0, 0, "old.toy");
    for (int i = 0; i < 3; ++i) AttachUnboundRecord(tree, 30 + i);
    tree->SaveOrnamentRecords();
    EXPECT_EQ(StoredKeys(), TreeKeys(4, 3));
    EXPECT_EQ(StoredBytes("Yulewood 4"), (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    // Offset 4 is variantA. Values from 30 to 32 cannot be confused with the old 0 to 4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LittleEndian32(StoredBytes(TreeRecordKey(4, i)), 4), 30 + i);
}

TEST_F(OrnamentPersistenceTest, SavingNoRecordsWritesOnlyTheHeader) {
    for (bool anchored : {false, true}) {
        SCOPED_TRACE(anchored);
        // Closing comes before clearing because a closing tree saves itself. In the other order,
        // the first pass's tree would write its entries into the freshly emptied store.
        scene::Close();
        ClearDataFile(g_DataFile);
        Sprite_Yulewood_X1* tree = AddTree({0, 0}, 4);
        tree->m_anchored = anchored;
        tree->SaveOrnamentRecords();
        EXPECT_EQ(StoredKeys(), Keys{"Yulewood 4"});
        EXPECT_EQ(StoredBytes("Yulewood 4"),
                  (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, anchored ? uint8_t(1) : uint8_t(0), 0, 0, 0}));
    }
}

TEST_F(OrnamentPersistenceTest, SavingKeepsAtMostTheFirst1000Records) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 2);
    for (int i = 0; i < 1002; ++i) AttachUnboundRecord(tree, i);
    tree->SaveOrnamentRecords();
    EXPECT_EQ(LittleEndian32(StoredBytes("Yulewood 2"), 4), 1000);
    EXPECT_TRUE(IsStored(TreeRecordKey(2, 999)));
    EXPECT_FALSE(IsStored(TreeRecordKey(2, 1000)));
    // One header and 1000 records. The count is cut to the highest one the reader accepts; a
    // stored 1002 would make the whole save unreadable.
    EXPECT_EQ(StoredKeys().size(), 1001u);

    // Emptied so that the records checked below can only have come from the store.
    tree->m_ornaments.clear();
    TreeHeader header{};
    tree->RestoreOrnamentRecords(header);
    ASSERT_EQ(tree->m_ornaments.size(), 1000u) << "a save is never refused whole";
    EXPECT_EQ(tree->m_ornaments[999].variantA, 999);
}

TEST_F(OrnamentPersistenceTest, AnInvalidHeaderMakesDeletionEraseOnlyTheHeader) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 6);
    // A count of 1001 is refused and reads as 0, so deletion does not know of any records and
    // record 0 stays behind.
    PutTreeHeader(6, 1, 1001, 0);
    PutTreeRecord(6, 0, 0, 1, 0, 0, 0, 0, "a.toy");
    tree->DeleteSavedOrnaments();
    EXPECT_EQ(StoredKeys(), Keys{TreeRecordKey(6, 0)});
}

TEST_F(OrnamentPersistenceTest, DiscardDeletesLiveOrnamentsAndTheSavedEntries) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 6);
    TestOrnament* live = AddOrnament();
    TestOrnament* impostor = AddOrnament();
    AttachRecord(tree, live);
    AttachRecord(tree, impostor).instanceId = static_cast<int16_t>(impostor->m_instanceId + 1);
    PutTreeHeader(6, 1, 2, 0);
    PutTreeRecord(6, 0, 0, 1, 0, 0, 0, 0, "a.toy");
    PutTreeRecord(6, 1, 0, 1, 0, 0, 0, 0, "a.toy");
    // A neighbouring tree's entry, which must survive the discard.
    PutTreeHeader(7, 1, 0, 0);
    tree->DiscardOrnaments();
    EXPECT_TRUE(live->GetShouldIBeDeleted());
    EXPECT_FALSE(impostor->GetShouldIBeDeleted()) << "not this tree's ornament any more";
    EXPECT_EQ(StoredKeys(), Keys{"Yulewood 7"});
}

// --- restoring ------------------------------------------------------------------------------

TEST_F(OrnamentPersistenceTest, NeverSavedTreeRestoresNothing) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 3);
    // A restore replaces the records in memory rather than adding to them, so this one must be
    // gone even though nothing was saved.
    AttachUnboundRecord(tree, 1);
    TreeHeader header{1, 1, 1};
    tree->RestoreOrnamentRecords(header);
    EXPECT_TRUE(tree->m_ornaments.empty());
    EXPECT_EQ(header.anchored, 0);
}

TEST_F(OrnamentPersistenceTest, RestoreSkipsMissingOrMisSizedEntriesAndClosesTheGap) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 3);
    PutTreeHeader(3, 1, 5, 0);
    // After tree id and index come hasVariantB, variantA, variantB, offsetX, offsetY, loadIndex
    // and path.
    PutTreeRecord(3, 0, 0, 10, 0, 1, 2, 0, "a.toy");
    PutTreeRecord(3, 1, 1, 11, 12, 3, 4, 1, "b.toy");
    // entry 2 is missing
    PutTreeRecord(3, 3, 0, 13, 0, 5, 6, 2, "c.toy");
    // One byte short of the 288 an entry needs.
    const std::vector<uint8_t> tooShort(287, 0);
    g_DataFile.SetInstData(TreeRecordKey(3, 4).c_str(), tooShort.data(), 287, 3);
    TreeHeader header{};
    tree->RestoreOrnamentRecords(header);
    ASSERT_EQ(tree->m_ornaments.size(), 3u);
    const int32_t expectA[] = {10, 11, 13};
    const char* expectPath[] = {"a.toy", "b.toy", "c.toy"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const OrnamentRecord& r = tree->m_ornaments[i];
        EXPECT_EQ(r.variantA, expectA[i]);
        EXPECT_STREQ(r.modulePath, expectPath[i]);
        // Sprite, id and the failed mark are not stored, so a restored record starts unbound with
        // all three zero.
        EXPECT_EQ(r.sprite, nullptr);
        EXPECT_EQ(r.instanceId, 0);
        EXPECT_EQ(r.respawnFailed, 0);
    }
    EXPECT_EQ(tree->m_ornaments[1].hasVariantB, 1);
    EXPECT_EQ(tree->m_ornaments[1].variantB, 12);
    EXPECT_EQ(tree->m_ornaments[2].offsetY, 6);
    EXPECT_EQ(tree->m_ornaments[2].loadIndex, 2);

    // The next save numbers them again from 0.
    tree->SaveOrnamentRecords();
    EXPECT_EQ(StoredKeys(), TreeKeys(3, 3));
    // The value 13 was stored under index 3 and now sits under 2. The old keys 3 and 4 are gone as
    // well.
    EXPECT_EQ(LittleEndian32(StoredBytes(TreeRecordKey(3, 2)), 4), 13);
}

TEST_F(OrnamentPersistenceTest, LongestPathSurvivesAndAnUnterminatedOneIsCut) {
    // The path field has 264 bytes: 263 characters leave room for the terminator, while 264 fill
    // it completely and lose the last one on reading.
    const std::string longest(263, 'p');
    const std::string unterminated(264, 'q');
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 8);
    PutTreeHeader(8, 1, 2, 0);
    PutTreeRecord(8, 0, 0, 1, 0, 0, 0, 0, longest);
    PutTreeRecord(8, 1, 0, 2, 0, 0, 0, 0, unterminated);
    TreeHeader header{};
    tree->RestoreOrnamentRecords(header);
    ASSERT_EQ(tree->m_ornaments.size(), 2u);
    EXPECT_EQ(std::string(tree->m_ornaments[0].modulePath), longest);
    EXPECT_EQ(std::string(tree->m_ornaments[1].modulePath), std::string(263, 'q'));
    // Taken before the save rewrites the entry, to show that a restore and save leave it
    // unchanged.
    const std::vector<uint8_t> before = StoredBytes(TreeRecordKey(8, 0));
    tree->SaveOrnamentRecords();
    EXPECT_EQ(StoredBytes(TreeRecordKey(8, 0)), before);
}

TEST_F(OrnamentPersistenceTest, KindSixtyTwoKeepsItsSecondValueZeroThroughSaveAndRestore) {
    Sprite_Yulewood_X1* tree = AddTree({0, 0}, 8);
    TestOrnament* bauble = AddOrnament(kKindBauble);
    bauble->m_variantA = 3;
    bauble->m_variantB = 77;
    AttachRecord(tree, bauble);
    tree->RefreshOrnamentRecords();
    tree->SaveOrnamentRecords();
    // Offset 8 is variantB. The sprite's 77 must not reach the store.
    EXPECT_EQ(LittleEndian32(StoredBytes(TreeRecordKey(8, 0)), 8), 0);
    TreeHeader header{};
    tree->RestoreOrnamentRecords(header);
    ASSERT_EQ(tree->m_ornaments.size(), 1u);
    EXPECT_EQ(tree->m_ornaments[0].variantA, 3);
    EXPECT_EQ(tree->m_ornaments[0].variantB, 0);
    EXPECT_EQ(tree->m_ornaments[0].hasVariantB, 0);
}

TEST_F(OrnamentPersistenceTest, ClosedSceneSavedToItsFileComesBackInAFreshStore) {
    // The test's name is part of the file name, so another test using this pattern gets its own
    // file.
    const std::string path = ::testing::TempDir() + "yw-persistence-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ywd";
    Sprite_Yulewood_X1* tree = AddTree({100, 50}, 12);
    TestOrnament* star = AddOrnament(kKindStar);
    star->m_variantA = 4;
    star->m_variantB = 9;
    AttachRecord(tree, star, {-40, -60}, "toys/Star.toy");
    tree->m_anchored = true;
    scene::Close(); // the tree saves while the teardown flag is set; the star is gone too
    std::string error;
    ASSERT_TRUE(SaveDataFile(g_DataFile, path, error)) << error;
    // With the store emptied, whatever is found later must have passed through the file.
    ClearDataFile(g_DataFile);
    ASSERT_TRUE(LoadDataFile(g_DataFile, path, error)) << error;
    std::remove(path.c_str());

    // The id has to be 12 again, since it forms the keys under which the entries are looked up.
    Sprite_Yulewood_X1* again = AddTree({100, 50}, 12);
    again->InitToyExtraCode(false, scene::PlayArea());
    ASSERT_EQ(again->m_ornaments.size(), 1u);
    const OrnamentRecord& r = again->m_ornaments[0];
    EXPECT_EQ(r.hasVariantB, 1);
    EXPECT_EQ(r.variantA, 4);
    EXPECT_EQ(r.variantB, 9);
    EXPECT_EQ(r.offsetX, -40);
    EXPECT_EQ(r.offsetY, -60);
    EXPECT_STREQ(r.modulePath, "toys/Star.toy");
    EXPECT_TRUE(again->m_anchored);
    // The restored flag must also take effect: an anchored tree cannot be grabbed.
    EXPECT_FALSE(again->GetGrabable());
}

} // namespace
