// The host allocator's bookkeeping and its failure switch.
#include <gtest/gtest.h>

#include "Allocator.h"
#include "StandinTest.h"
#include "TestHooks.h"

namespace {

using AllocatorTest = StandinTest;

TEST_F(AllocatorTest, LiveCountFollowsEveryBlockAndIgnoresNull) {
    // Counts are compared with this starting value, so blocks that are already alive do not
    // matter.
    const std::size_t before = VornLiveCount();
    void* a = VornNew(8);
    void* b = VornNew(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << "an empty request still gets a block of its own";
    EXPECT_NE(a, b);
    EXPECT_EQ(VornLiveCount(), before + 2);
    VornDelete(a);
    VornDelete(nullptr);
    EXPECT_EQ(VornLiveCount(), before + 1);
    VornDelete(b);
    EXPECT_EQ(VornLiveCount(), before);
}

TEST_F(AllocatorTest, FailSwitchFailsFromTheChosenCallOnUntilSwitchedOff) {
    struct Row {
        const char* name;
        std::size_t from;
        const char* expected;
    } rows[] = {
        {"next call", 1, "FFFF"},
        {"third call", 3, "AAFF"},
        {"zero means the next", 0, "FFFF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counting starts with the next request: with 3, two requests succeed and the third and
        // fourth fail, giving AAFF.
        VornFailFrom(row.from);
        std::string got;
        void* blocks[4] = {};
        for (void*& block : blocks) {
            block = VornNew(4);
            got += block ? 'A' : 'F';
        }
        // The switch is global to the allocator, so it goes off before the checks and the next
        // row.
        VornFailNever();
        // Failed requests left null in their slots, which VornDelete must accept.
        for (void* block : blocks) VornDelete(block);
        EXPECT_EQ(got, row.expected);
        void* after = VornNew(4);
        EXPECT_NE(after, nullptr) << "switched off";
        VornDelete(after);
    }
}

TEST_F(AllocatorTest, SpritesTakeTheirStorageFromTheHostAllocator) {
    const std::size_t before = VornLiveCount();
    // A plain new expression raises the count only if the class itself sends its storage requests
    // to the host allocator.
    auto* toy = new PlainToy;
    EXPECT_EQ(VornLiveCount(), before + 1);
    delete toy;
    EXPECT_EQ(VornLiveCount(), before);
}

} // namespace
