// A decorated tree's whole life with its record array's heap failing, at every allocation in
// turn: the n-th allocation of the life fails (and, in the second sweep, every one after it
// too), for n = 1, 2, 3, ... until a life runs to its end without reaching the n-th. The life:
// the tree restored with three saved ornaments, frames, ten ornaments dropped on its branches,
// a trip to another area and back, the shelf and back, and the scene closed and saved.
//
// In every life nothing crashes; an ornament the tree cannot make room for is refused with
// the tree's records and the ornament untouched; no record the tree holds is ever lost (each
// restored one and each one hung is still there, in order, at the end); the save writes
// exactly the records the tree holds; and every block of both heaps comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "OrnamentScene.h"
#include "RecordHeapFaults.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "TreeStore.h"

namespace {

constexpr int16_t kTreeId = 9;
// A life asks the record heap a handful of times; a sweep that has not ended after this many
// lives is looping.
constexpr std::size_t kMostLives = 100;

// Places on the branches, as reference columns and rows of the tree: 50 pixels apart at least
// one way, so that no two 25 x 31 baubles overlap.
struct Place {
    int column;
    int row;
};
const Place kSavedPlaces[] = {{160, 100}, {160, 200}, {160, 300}};
const Place kDropPlaces[] = {{160, 150}, {160, 250}, {160, 350}, {110, 250}, {210, 250},
                             {110, 300}, {210, 300}, {110, 350}, {210, 350}, {160, 400}};

// The stored part of a record: what a save writes and a restore reads.
using Stored = std::vector<uint8_t>;

Stored StoredPart(const OrnamentRecord& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Stored(bytes, bytes + kOrnamentRecordStoredSize);
}

std::vector<Stored> StoredParts(const Sprite_Yulewood_X1* tree) {
    std::vector<Stored> parts;
    for (const OrnamentRecord& record : tree->m_ornaments) parts.push_back(StoredPart(record));
    return parts;
}

// The records the tree holds, whole (the in-memory fields too), to compare byte for byte.
std::vector<OrnamentRecord> Snapshot(const Sprite_Yulewood_X1* tree) {
    return std::vector<OrnamentRecord>(tree->m_ornaments.begin(), tree->m_ornaments.end());
}

bool SameRecords(const std::vector<OrnamentRecord>& a, const Sprite_Yulewood_X1* tree) {
    return a.size() == tree->m_ornaments.size() &&
           (a.empty() || std::memcmp(a.data(), tree->m_ornaments.begin(), a.size() * sizeof(OrnamentRecord)) == 0);
}

// True when `part` is, in order, a part of `whole` (the restored records among the saved).
bool InOrderWithin(const std::vector<Stored>& part, const std::vector<Stored>& whole) {
    std::size_t at = 0;
    for (const Stored& record : part) {
        while (at < whole.size() && whole[at] != record) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

struct Life {
    std::size_t restored = 0;
    std::size_t hung = 0;
    std::size_t refused = 0;
};

class RecordFaultSweepTest : public OrnamentSceneTest {
protected:
    void TearDown() override {
        RecordHeapFailNever();
        OrnamentSceneTest::TearDown();
    }

    // The saved tree the life starts from, and its records as they are stored.
    static std::vector<Stored> SaveATree() {
        PutTreeHeader(kTreeId, 1, 3, 0);
        for (int i = 0; i < 3; ++i)
            PutTreeRecord(kTreeId, i, 0, i + 1, 0, -kSavedPlaces[i].column, -kSavedPlaces[i].row, 0, kBaublePath);
        std::vector<Stored> saved;
        for (int n = 0; n < 3; ++n) saved.push_back(StoredBytes(TreeRecordKey(kTreeId, n)));
        return saved;
    }

    // One life, with whatever fault is armed. `what` names the life in messages.
    static Life LiveOnce(const std::string& what) {
        Life life;
        const std::size_t vornBlocks = VornLiveCount();
        const std::vector<Stored> saved = SaveATree();

        Sprite_Yulewood_X1* tree = PlaceTree(kTreeAt, nullptr, kTreeId);
        std::vector<Stored> held = StoredParts(tree);
        life.restored = held.size();
        EXPECT_TRUE(InOrderWithin(held, saved)) << what << ": restored records not the saved ones";
        scene::StepFrames(2);
        EXPECT_EQ(StoredParts(tree), held) << what << ": after the first frames";

        for (const Place& place : kDropPlaces) {
            const XPoint at = TreePoint(tree, place.column, place.row);
            OrnamentToy* ornament = MakeOrnament(kBaublePath, at);
            const std::vector<OrnamentRecord> before = Snapshot(tree);
            if (DropOn(tree, ornament, at)) {
                ++life.hung;
                held.push_back(StoredPart(tree->m_ornaments.back()));
                EXPECT_EQ(tree->m_ornaments.back().sprite, ornament) << what;
            } else {
                ++life.refused;
                EXPECT_TRUE(SameRecords(before, tree)) << what << ": a refusal changed the records";
                EXPECT_TRUE(ornament->GetPhysical()) << what << ": a refused ornament was touched";
                EXPECT_EQ(ornament->m_zFixSprite, nullptr) << what;
            }
            EXPECT_EQ(StoredParts(tree), held) << what << ": after a drop at row " << place.row;
            scene::StepFrame();
        }

        scene::ShowArea(scene::AddArea("Garden"));
        scene::StepFrames(2);
        scene::ShowArea(scene::PlayArea());
        scene::StepFrames(2);
        scene::Shelve(tree);
        scene::StepFrames(1);
        scene::TakeOut(tree, kTreeAt);
        scene::StepFrames(2);
        EXPECT_EQ(StoredParts(tree), held) << what << ": a record was lost on the way";

        scene::Close();
        const Stored header = StoredBytes(TreeHeaderKey(kTreeId));
        EXPECT_EQ(header.size(), 12u) << what;
        if (header.size() == 12u) {
            EXPECT_EQ(LittleEndian32(header, 4), static_cast<int32_t>(held.size())) << what;
        }
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(StoredBytes(TreeRecordKey(kTreeId, static_cast<int>(i))), held[i])
                << what << ": saved record " << i;
        EXPECT_FALSE(IsStored(TreeRecordKey(kTreeId, static_cast<int>(held.size())))) << what;

        ResetScene();
        EXPECT_EQ(RecordHeapLiveBlocks(), 0u) << what << ": record heap blocks not given back";
        EXPECT_EQ(VornLiveCount(), vornBlocks) << what << ": allocator blocks not given back";
        return life;
    }

    // Lives with the n-th allocation failing (and every later one when `persistent`), from
    // n = 1 until one ends before its n-th allocation; the number of lives that met a fault.
    static std::size_t Sweep(bool persistent) {
        std::size_t n = 1;
        for (; n <= kMostLives; ++n) {
            RecordHeapFailAt(n, persistent ? kRecordHeapEveryLater : 1);
            LiveOnce((persistent ? "every allocation from " : "allocation ") + std::to_string(n) + " fails");
            const std::size_t asked = RecordHeapAllocations();
            RecordHeapFailNever();
            if (::testing::Test::HasFatalFailure() || asked < n) break;
        }
        EXPECT_LE(n, kMostLives) << "the sweep did not end";
        return n - 1;
    }
};

// The life itself, with no fault: everything restored and hung, the array grown several times
// (so that the sweeps below have allocations to fail).
TEST_F(RecordFaultSweepTest, TheLifeWithoutAFault) {
    RecordHeapFailNever();
    const Life life = LiveOnce("no fault");
    EXPECT_EQ(life.restored, 3u);
    EXPECT_EQ(life.hung, std::size(kDropPlaces));
    EXPECT_EQ(life.refused, 0u);
    EXPECT_GE(RecordHeapAllocations(), 3u) << "the life grows the array too seldom to sweep";
}

TEST_F(RecordFaultSweepTest, EachAllocationFailingInTurn) {
    const std::size_t lives = Sweep(false);
    EXPECT_GE(lives, 3u);
    std::printf("%zu lives, each with one allocation of the record array failing\n", lives);
}

TEST_F(RecordFaultSweepTest, EveryAllocationFromTheNthOnFailing) {
    const std::size_t lives = Sweep(true);
    EXPECT_GE(lives, 3u);
    std::printf("%zu lives, each with the record array's heap failing from one allocation on\n", lives);
}

// The two answers the tree gives when its array cannot grow, on their own.
TEST_F(RecordFaultSweepTest, ARestoreKeepsWhatItCanHoldAndAHangRefuses) {
    SaveATree();
    // The room for all three at once is refused: growing one by one then holds them all.
    RecordHeapFailAt(1);
    Sprite_Yulewood_X1* tree = PlaceTree(kTreeAt, nullptr, kTreeId);
    EXPECT_EQ(tree->m_ornaments.size(), 3u);
    ResetScene();

    // The room for all three, and the growth for the first, are refused; the next growth is
    // granted: the first record is left out, the other two are held, in order.
    const std::vector<Stored> saved = SaveATree();
    RecordHeapFailAt(1, 2);
    tree = PlaceTree(kTreeAt, nullptr, kTreeId);
    EXPECT_EQ(StoredParts(tree), (std::vector<Stored>{saved[1], saved[2]}));
    ResetScene();

    SaveATree();
    RecordHeapFailAt(1, kRecordHeapEveryLater);
    tree = PlaceTree(kTreeAt, nullptr, kTreeId);
    EXPECT_TRUE(tree->m_ornaments.empty());
    const XPoint at = TreePoint(tree, 160, 250);
    OrnamentToy* ornament = MakeOrnament(kBaublePath, at);
    EXPECT_FALSE(DropOn(tree, ornament, at));
    EXPECT_TRUE(tree->m_ornaments.empty());
    EXPECT_TRUE(ornament->GetPhysical());
    EXPECT_EQ(ornament->m_zFixSprite, nullptr);
    RecordHeapFailNever();
    EXPECT_TRUE(DropOn(tree, ornament, at)) << "the same drop, with room, hangs it";
    EXPECT_EQ(tree->m_ornaments.size(), 1u);
}

} // namespace
