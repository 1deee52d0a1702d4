// The host's filmstrip: groups looked up by name and the queue of groups it plays.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Filmstrip.h"

namespace {

// A strip with groups "Rest" (1 picture), "HangingA" (3) and "HungA" (2), pictures of
// distinct widths so that the picture shown can be told apart.
void Fill(Filmstrip& strip) {
    // The three ranges follow on from each other: picture 0, pictures 1 to 3, pictures 4 and 5. A
    // group's place in this table is its index in m_entries, and the tests push groups by that
    // index.
    struct Group {
        const char* name;
        int32_t first, count;
    } groups[] = {
        {"Rest", 0, 1},
        {"HangingA", 1, 3},
        {"HungA", 4, 2},
    };
    for (const Group& g : groups) {
        FilmstripEntry entry{};
        // The entry starts zeroed and the copy stops one byte short of the array, so the name
        // stays terminated even if it had to be cut.
        std::strncpy(entry.m_name, g.name, sizeof entry.m_name - 1);
        entry.m_firstPicture = g.first;
        entry.m_pictureCount = g.count;
        strip.m_entries.push_back(entry);
    }
    // Picture i is 10 + i wide, so group 0 shows width 10, group 1 shows 11, 12, 13 and group 2
    // shows 14, 15. A width therefore names both the group and the frame within it.
    for (int i = 0; i < 6; ++i) strip.m_pictures.push_back(FilmPicture{10 + i, 1, std::vector<uint8_t>(10 + i)});
}

// Gives -1 when there is no picture; no picture in Fill has that width, so a missing one fails the
// comparison instead of being dereferenced.
int ShownWidth(const Filmstrip& strip) {
    const FilmPicture* picture = strip.CurrentPicture();
    return picture ? picture->m_width : -1;
}

// False while nothing plays, so it tells a finished group from an idle strip. The picture shown
// can't tell this, as the last one stays up after the group has ended.
bool PlayedOut(const Filmstrip& strip) {
    return strip.m_curPlay && strip.m_curPlay->m_lastFrame <= strip.m_curPlay->m_frame;
}

TEST(FilmstripTest, GroupsAreFoundByExactName) {
    Filmstrip strip;
    Fill(strip);
    struct Row {
        const char* name;
        int16_t index;
    } rows[] = {
        {"Rest", 0}, {"HangingA", 1}, {"HungA", 2}, {"hunga", -1}, {"Hung", -1}, {"", -1},
    };
    for (const Row& row : rows) EXPECT_EQ(strip.GetCommentIndex(row.name), row.index) << row.name;
    // A null name and a strip without entries give the same -1 as an unknown name.
    EXPECT_EQ(strip.GetCommentIndex(nullptr), -1);
    Filmstrip empty;
    EXPECT_EQ(empty.GetCommentIndex("Rest"), -1);
}

TEST(FilmstripTest, APushedGroupPlaysItsPicturesOnePerStepThenStaysPlayedOut) {
    Filmstrip strip;
    Fill(strip);
    EXPECT_EQ(strip.m_curPlay, nullptr);
    EXPECT_EQ(ShownWidth(strip), 10) << "nothing plays: the first entry's picture";
    strip.PushGroup(1, false);
    ASSERT_NE(strip.m_curPlay, nullptr);
    const int widths[] = {11, 12, 13};
    // Each round checks before it steps, so step 0 sees what the push alone did: the first picture
    // is up without any Step.
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(PlayedOut(strip)) << "step " << step;
        EXPECT_EQ(ShownWidth(strip), widths[step]) << "step " << step;
        strip.Step();
    }
    EXPECT_TRUE(PlayedOut(strip));
    EXPECT_EQ(ShownWidth(strip), 13) << "the last picture stays";
    strip.Step();
    EXPECT_TRUE(PlayedOut(strip));
}

TEST(FilmstripTest, QueuedGroupsFollowInTheirOrder) {
    Filmstrip strip;
    Fill(strip);
    strip.PushGroup(2, false); // starts at once
    strip.PushGroup(1, false);
    strip.PushGroup(2, false);
    // A step past a group's last picture lands directly on the next group's first, with no frame
    // held between them (15 to 11, then 13 to 14). The second 15 at the end is the last picture
    // staying once the queue is empty.
    const int widths[] = {14, 15, 11, 12, 13, 14, 15, 15};
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(ShownWidth(strip), widths[step]) << "step " << step;
        strip.Step();
    }
    // The log also holds the push that started at once, and playing a group doesn't take it out.
    EXPECT_EQ(strip.m_pushLog, (std::vector<int32_t>{2, 1, 2}));
}

TEST(FilmstripTest, ALoopingGroupStartsOverUntilSomethingIsQueued) {
    Filmstrip strip;
    Fill(strip);
    strip.PushGroup(2, true);
    const int widths[] = {14, 15, 14, 15, 14};
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(ShownWidth(strip), widths[step]) << "step " << step;
        strip.Step();
    }
    // Five steps have left the loop on its second picture, 15. The push doesn't cut that picture
    // short; the next step goes to the queued group's 10 where the loop would have returned to 14.
    strip.PushGroup(0, false);
    EXPECT_EQ(ShownWidth(strip), 15);
    strip.Step();
    EXPECT_EQ(ShownWidth(strip), 10);
}

TEST(FilmstripTest, ResetEmptiesTheQueueAndEndsWhatPlays) {
    Filmstrip strip;
    Fill(strip);
    strip.PushGroup(1, false);
    strip.PushGroup(2, false);
    strip.Reset(true);
    EXPECT_EQ(strip.m_curPlay, nullptr);
    EXPECT_TRUE(strip.m_queue.empty());
    EXPECT_EQ(strip.m_resetCount, 1);
    // Width 14 shows that neither the interrupted group 1 nor the group 2 waiting behind it delays
    // the new push.
    strip.PushGroup(2, false);
    EXPECT_EQ(ShownWidth(strip), 14) << "a push after a reset starts at once";
}

TEST(FilmstripTest, GroupsOutOfRangeAreIgnored) {
    Filmstrip strip;
    Fill(strip);
    // Valid indices are 0 to 2, so 3 is the first one past the end. An ignored push leaves no
    // trace in the log either.
    for (int32_t index : {-1, 3, 1000}) strip.PushGroup(index, false);
    EXPECT_EQ(strip.m_curPlay, nullptr);
    EXPECT_TRUE(strip.m_pushLog.empty());
}

// A strip pushed for as long as a tree is carried keeps only its latest pushes, in order.
TEST(FilmstripTest, ThePushLogKeepsTheLatestPushesWithinItsLimit) {
    Filmstrip strip;
    Fill(strip);
    const size_t limit = Filmstrip::kPushLogLimit;
    for (size_t i = 0; i < 10 * limit + 7; ++i) {
        strip.PushGroup(static_cast<int32_t>(i % 3), false);
        ASSERT_LE(strip.m_pushLog.size(), limit) << "after push " << i;
        strip.Step();
    }
    // The log may drop many old entries at once to make room, but must still hold at least half
    // its limit here.
    ASSERT_GE(strip.m_pushLog.size(), limit / 2);
    // The last entries are the last pushes: ..., 10 * limit + 6 pushed as (10 * limit + 6) % 3.
    const size_t n = strip.m_pushLog.size();
    // Walks back from the newest entry. Neighbouring pushes have different groups, so a log that
    // is off by one fails.
    for (size_t back = 0; back < n; ++back) {
        const size_t push = 10 * limit + 6 - back;
        EXPECT_EQ(strip.m_pushLog[n - 1 - back], static_cast<int32_t>(push % 3)) << "push " << push;
    }
}

// Groups queued faster than they play out, with some played in between, come out in the order
// they went in, also when the queue makes room by moving its waiting groups down.
TEST(FilmstripTest, TheQueueKeepsItsOrderWhileItGrowsAndDrains) {
    Filmstrip strip;
    Fill(strip);
    // This group keeps the strip busy so that the first push of the loop has to wait. It never
    // passes through the queue, so it is not listed in `queued`.
    strip.PushGroup(1, false); // plays at once, three frames
    std::vector<int32_t> queued;
    std::vector<int32_t> started;
    for (int round = 0; round < 200; ++round) {
        const int32_t group = round % 3;
        strip.PushGroup(group, false);
        queued.push_back(group);
        // Three pushes to one step: the queue grows over the 200 rounds while groups are still
        // being taken from its front.
        if (round % 3 != 0) continue;
        const size_t waiting = strip.m_queue.size();
        strip.Step();
        // A step that only advances a frame leaves the queue's size alone; a smaller queue means a
        // waiting group has just become m_play.
        if (strip.m_queue.size() < waiting) started.push_back(strip.m_play.m_group);
    }
    // Ends as soon as the last group has started, which the step that emptied the queue has
    // already recorded.
    while (!strip.m_queue.empty()) {
        const size_t waiting = strip.m_queue.size();
        strip.Step();
        if (strip.m_queue.size() < waiting) started.push_back(strip.m_play.m_group);
    }
    EXPECT_EQ(started, queued);
}

} // namespace

// The pixels of a picture: copies share them until one writes.
std::vector<int> Bytes(const SharedBytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(SharedBytesTest, ACopySharesUntilEitherWritesThenEachHasItsOwn) {
    SharedBytes original{1, 2, 3};
    SharedBytes copy = original;
    EXPECT_TRUE(copy.SharesWith(original));
    EXPECT_EQ(original.Holders(), 2u);
    // Asking for writable bytes is what splits the two: the copy gets bytes of its own and each
    // side is left with one holder.
    copy.WritableData()[0] = 9;
    EXPECT_EQ(Bytes(copy), (std::vector<int>{9, 2, 3}));
    EXPECT_EQ(Bytes(original), (std::vector<int>{1, 2, 3})) << "the copy's write reached the original";
    EXPECT_EQ(original.Holders(), 1u);
    EXPECT_EQ(copy.Holders(), 1u);
    // The only holder writes in place.
    const uint8_t* before = original.data();
    original.WritableData()[2] = 7;
    // An unchanged address shows that no new bytes were allocated for a sole holder.
    EXPECT_EQ(original.data(), before);
    // The original writing first: the copy keeps what it shared.
    SharedBytes second = original;
    original.WritableData()[1] = 8;
    EXPECT_EQ(Bytes(second), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(Bytes(original), (std::vector<int>{1, 8, 7}));
}

TEST(SharedBytesTest, AssignmentsAndMovesKeepTheCountOfHolders) {
    SharedBytes a{1, 2};
    SharedBytes b{3};
    b = a; // b's own byte goes
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_EQ(a.Holders(), 2u);
    SharedBytes& sameB = b; // a self-assignment the compiler does not see
    b = sameB;
    EXPECT_EQ(Bytes(b), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.Holders(), 2u);
    // A move hands the holding over, so the count seen through `a` stays 2 and `b` is left empty.
    SharedBytes moved = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.Holders(), 0u);
    EXPECT_EQ(a.Holders(), 2u);
    a = SharedBytes(); // the last holder but `moved`
    EXPECT_EQ(moved.Holders(), 1u);
    EXPECT_EQ(Bytes(moved), (std::vector<int>{1, 2}));
    SharedBytes& sameMoved = moved;
    // `moved` is now the only holder, so a move assignment that released its own bytes first would
    // lose them.
    moved = std::move(sameMoved);
    EXPECT_EQ(Bytes(moved), (std::vector<int>{1, 2}));
    {
        // A hundred copies and `moved` itself make 101; leaving the scope must give all hundred
        // back.
        std::vector<SharedBytes> many(100, moved);
        EXPECT_EQ(moved.Holders(), 101u);
    }
    EXPECT_EQ(moved.Holders(), 1u);
}

TEST(SharedBytesTest, EmptyAndEqual) {
    SharedBytes none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.WritableData(), nullptr);
    EXPECT_EQ(SharedBytes(std::size_t{0}).Holders(), 0u);
    // The size_t argument is a length, giving three zero bytes, not one byte of value 3.
    EXPECT_EQ(Bytes(SharedBytes(std::size_t{3})), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Bytes(SharedBytes(std::vector<uint8_t>{4, 5})), (std::vector<int>{4, 5}));
    const struct {
        const char* name;
        SharedBytes a, b;
        bool equal;
    } rows[] = {
        {"#0: both empty", {}, {}, true},
        {"#1: the same bytes, held apart", {1, 2}, {1, 2}, true},
        {"#2: one byte differs", {1, 2}, {1, 3}, false},
        {"#3: a prefix", {1, 2}, {1}, false},
        {"#4: empty and not", {}, {0}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
        EXPECT_EQ(row.a != row.b, !row.equal) << row.name;
        // Equality compares contents, sharing compares the storage: even the equal rows don't
        // share, and neither do two empty ones.
        EXPECT_FALSE(row.a.SharesWith(row.b)) << row.name;
    }
}
