// The tree's record array on its own: growth keeps the records in order, a growth the heap
// refuses leaves the array exactly as it was, removal closes the gap, and every block comes
// back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "OrnamentArray.h"
#include "RecordHeapFaults.h"

namespace {

// Zeroing the whole record first gives the fields not set here a known value, which the memcmp of
// the refused growth relies on. The letter wraps after 26 numbers: record 39 gets 'a' + 13.
OrnamentRecord Numbered(int n) {
    OrnamentRecord record;
    std::memset(&record, 0, sizeof record);
    record.variantA = n;
    record.offsetX = -n;
    record.modulePath[0] = static_cast<char>('a' + n % 26);
    return record;
}

std::vector<int> Numbers(const OrnamentArray& array) {
    std::vector<int> numbers;
    for (const OrnamentRecord& record : array) numbers.push_back(record.variantA);
    return numbers;
}

// Each test is bracketed by a count of live record blocks. The arrays are locals of the test
// bodies, so their destructors have run when TearDown counts, and a block left unfreed shows as a
// difference.
class OrnamentArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordHeapFailNever();
        m_blocksAtStart = RecordHeapLiveBlocks();
    }
    void TearDown() override {
        // Refusals are switched off here too, because a test that stops at a failed ASSERT skips
        // its own RecordHeapFailNever.
        RecordHeapFailNever();
        EXPECT_EQ(RecordHeapLiveBlocks(), m_blocksAtStart) << "record heap blocks not given back";
    }
    std::size_t m_blocksAtStart = 0;
};

TEST_F(OrnamentArrayTest, GrowsByDoublingAndKeepsTheOrder) {
    OrnamentArray array;
    std::vector<int> expected;
    std::vector<std::size_t> capacities;
    for (int n = 0; n < 40; ++n) {
        ASSERT_TRUE(array.push_back(Numbered(n)));
        expected.push_back(n);
        // Notes a capacity only when it changes, so each growth appears once: the fifth record
        // takes 4 to 8, the 33rd takes 32 to 64.
        if (capacities.empty() || capacities.back() != array.capacity()) capacities.push_back(array.capacity());
    }
    EXPECT_EQ(Numbers(array), expected);
    EXPECT_EQ(capacities, (std::vector<std::size_t>{4, 8, 16, 32, 64}));
    EXPECT_EQ(array[39].offsetX, -39);
    EXPECT_EQ(array.back().modulePath[0], 'a' + 39 % 26);
}

// Each growth (and only a growth) asks the heap; the one refused changes nothing.
TEST_F(OrnamentArrayTest, AGrowthTheHeapRefusesLeavesTheArrayAsItWas) {
    OrnamentArray array;
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(array.push_back(Numbered(n)));
    const OrnamentRecord* storage = array.begin();
    std::vector<OrnamentRecord> before(array.begin(), array.end());

    RecordHeapFailAt(1, kRecordHeapEveryLater);
    EXPECT_FALSE(array.push_back(Numbered(4)));
    EXPECT_FALSE(array.MakeRoomForOne());
    EXPECT_FALSE(array.Reserve(100));
    // One request for each of the three refused calls: a refusal is counted, and it is not tried
    // again with another size.
    EXPECT_EQ(RecordHeapAllocations(), 3u);
    ASSERT_EQ(array.size(), 4u);
    EXPECT_EQ(array.capacity(), 4u);
    EXPECT_EQ(array.begin(), storage);
    EXPECT_EQ(std::memcmp(array.begin(), before.data(), sizeof(OrnamentRecord) * 4), 0);
    RecordHeapFailNever();

    // Room that is there needs no heap: a full heap does not stop it.
    array.erase(0);
    // Three records now stand in room for four. MakeRoomForOne adds no record, so the push still
    // finds the fourth place, and Reserve(3) asks for less than the capacity.
    RecordHeapFailAt(1, kRecordHeapEveryLater);
    EXPECT_TRUE(array.MakeRoomForOne());
    EXPECT_TRUE(array.push_back(Numbered(9)));
    EXPECT_TRUE(array.Reserve(3));
    EXPECT_EQ(RecordHeapAllocations(), 0u);
    EXPECT_EQ(Numbers(array), (std::vector<int>{1, 2, 3, 9}));
}

TEST_F(OrnamentArrayTest, AppendingARecordOfTheArrayItselfWhileItGrows) {
    OrnamentArray array;
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(array.push_back(Numbered(n)));
    // Size equal to capacity forces the next push_back to grow. The value of array[1] must be
    // taken before the old block goes, or the copy would read freed storage.
    ASSERT_EQ(array.size(), array.capacity());
    ASSERT_TRUE(array.push_back(array[1])); // the storage moves under the argument
    EXPECT_EQ(Numbers(array), (std::vector<int>{0, 1, 2, 3, 1}));
    EXPECT_EQ(array[4].offsetX, -1);
}

struct EraseRow {
    const char* name;
    std::size_t at;
    std::vector<int> left;
};

const EraseRow kEraseRows[] = {
    {"the first", 0, {1, 2, 3, 4}},
    {"a middle one", 2, {0, 1, 3, 4}},
    {"the last", 4, {0, 1, 2, 3}},
};

TEST_F(OrnamentArrayTest, ErasingShiftsTheLaterRecordsDown) {
    for (const EraseRow& row : kEraseRows) {
        OrnamentArray array;
        for (int n = 0; n < 5; ++n) ASSERT_TRUE(array.push_back(Numbered(n)));
        array.erase(row.at);
        EXPECT_EQ(Numbers(array), row.left) << row.name;
    }
}

TEST_F(OrnamentArrayTest, ClearKeepsTheStorageAndFreeGivesItBack) {
    OrnamentArray array;
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(array.Reserve(0));
    EXPECT_EQ(RecordHeapLiveBlocks(), m_blocksAtStart) << "nothing asked, nothing taken";
    // Ten is expected back as asked, not rounded to the doubling steps 8 or 16.
    ASSERT_TRUE(array.Reserve(10));
    ASSERT_TRUE(array.push_back(Numbered(1)));
    EXPECT_EQ(RecordHeapLiveBlocks(), m_blocksAtStart + 1);
    array.clear();
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.capacity(), 10u);
    array.Free();
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(RecordHeapLiveBlocks(), m_blocksAtStart);
    // This push takes a fresh block, which the array's destructor must give back for TearDown's
    // count to agree.
    ASSERT_TRUE(array.push_back(Numbered(2))); // usable again after Free
    EXPECT_EQ(Numbers(array), (std::vector<int>{2}));
}

} // namespace
