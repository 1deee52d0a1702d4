// Each of the tree's live-list searches against std::find, on lists around the lengths of their
// vectors, blocks and lead (2 to 16 pointers a vector, 8 to 32 a block, 16 the lead), starting
// at every alignment within a 512-bit vector, with the sprite at every place, just past the searched count,
// absent, null, and (with 64-bit pointers) absent but sharing its low half with an entry, which
// the 128-bit search compares apart from its high half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LiveListScan.h"

namespace {

// Pointer values only: the searches compare them and never read through them.
AlpoSprite* FakeSprite(std::uintptr_t value) { return reinterpret_cast<AlpoSprite*>(value); }

// Spread like heap pointers, with high halves (on 64 bits) that differ between entries too.
std::uintptr_t EntryValue(std::size_t i) {
    std::uintptr_t value = 0x10000000u + 0x48u * i;
    if (sizeof(std::uintptr_t) == 8) value |= static_cast<std::uintptr_t>(0x7F00u + i % 3) << 16 << 16;
    return value;
}

// The same low 32 bits as `value`, another high half; on 32 bits simply another pointer.
std::uintptr_t LowHalfTwin(std::uintptr_t value) {
    if (sizeof(std::uintptr_t) == 8) return value ^ (static_cast<std::uintptr_t>(1) << 16 << 24);
    return value ^ 0x80000000u;
}

std::vector<AlpoSprite*> MakeList(std::size_t count) {
    std::vector<AlpoSprite*> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(FakeSprite(EntryValue(i)));
    return list;
}

bool Expected(const std::vector<AlpoSprite*>& list, const AlpoSprite* sprite) {
    return std::find(list.begin(), list.end(), sprite) != list.end();
}

// Below, at and above the lengths of a vector (2 to 8 pointers), a block (8 to 32) and a
// block and its vector tail, and longer lists around powers of two.
constexpr std::size_t kSizes[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  15, 16,  17,  23,  24,  25,  31,  32,
                                  33, 39, 40, 41, 47, 48, 63, 64, 65, 95, 127, 128, 129, 255, 256, 257, 1000};

// Where the list starts within a 512-bit vector, in pointers: every place a pointer can start.
constexpr std::size_t kStarts = 64 / sizeof(AlpoSprite*);

TEST(LiveListScan, EverySearchAgreesWithAPlainFind) {
    int searchesRun = 0;
    for (const LiveListSearch& search : LiveListSearches()) {
        if (!search.usable) continue;
        ++searchesRun;
        for (std::size_t start = 0; start < kStarts; ++start) {
            for (std::size_t size : kSizes) {
                // The entries before `start` and after the list's end are pointers the search
                // must not count: entries of the list itself, out of its range.
                std::vector<AlpoSprite*> buffer = MakeList(start + size + kStarts);
                AlpoSprite* const* list = buffer.data() + start;
                const std::vector<AlpoSprite*> inRange(list, list + size);
                const std::string row =
                    std::string(search.name) + ", " + std::to_string(size) + " entries from " + std::to_string(start);
                for (std::size_t at = 0; at < size; ++at) {
                    ASSERT_TRUE(search.search(list, size, list[at])) << row << ", entry " << at;
                    ASSERT_FALSE(search.search(list, at, list[at])) << row << ", entry " << at << " past the count";
                }
                std::vector<const AlpoSprite*> absent = {nullptr, FakeSprite(1), list[size]};
                if (start > 0) absent.push_back(list[-1]);
                for (std::size_t at = 0; at < size; at += 1 + size / 7)
                    absent.push_back(FakeSprite(LowHalfTwin(EntryValue(start + at))));
                for (const AlpoSprite* sprite : absent)
                    ASSERT_EQ(search.search(list, size, sprite), Expected(inRange, sprite))
                        << row << ", absent " << sprite;
            }
        }
    }
    EXPECT_GE(searchesRun, 1);
}

TEST(LiveListScan, NullAndRepeatedEntriesAreFound) {
    for (const LiveListSearch& search : LiveListSearches()) {
        if (!search.usable) continue;
        for (std::size_t size : kSizes) {
            if (size == 0) continue;
            std::vector<AlpoSprite*> list = MakeList(size);
            list[size / 2] = list[0];
            list[size - 1] = nullptr;
            const std::string row = std::string(search.name) + ", " + std::to_string(size) + " entries";
            EXPECT_TRUE(search.search(list.data(), size, nullptr)) << row;
            EXPECT_TRUE(search.search(list.data(), size, list[0])) << row;
        }
    }
}

// The tree's own search with each usable search chosen: IsInList compares the first pointers
// itself for the vector searches and calls on only past them. The sprite at every place,
// absent, and the entry past the list's end.
TEST(LiveListScan, IsInLiveListAgreesWithAPlainFindWhicheverSearchIsChosen) {
    IsInList(nullptr, 0, nullptr); // the first search chooses; the test sets it after that
    const LiveListSearchFunction chosen = g_liveListSearch;
    for (const LiveListSearch& search : LiveListSearches()) {
        if (!search.usable) continue;
        g_liveListSearch = search.search;
        for (std::size_t size : kSizes) {
            pfvector<AlpoSprite*> live;
            for (AlpoSprite* sprite : MakeList(size)) live.push_back(sprite);
            const std::string row = std::string(search.name) + ", " + std::to_string(size) + " entries";
            for (std::size_t at = 0; at < size; ++at)
                ASSERT_TRUE(IsInLiveList(live, live[at])) << row << ", entry " << at;
            const AlpoSprite* absent[] = {nullptr, FakeSprite(EntryValue(size)),
                                          FakeSprite(LowHalfTwin(EntryValue(size ? size - 1 : 0)))};
            for (const AlpoSprite* sprite : absent)
                EXPECT_EQ(IsInLiveList(live, sprite), Expected(live, sprite)) << row << ", absent " << sprite;
        }
    }
    g_liveListSearch = chosen;
    EXPECT_NE(chosen, nullptr);
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
TEST(LiveListScan, UsableSearchesAreThoseTheProcessorReports) {
    __builtin_cpu_init();
    const std::map<std::string, bool> reported = {
        {"avx512", __builtin_cpu_supports("avx512f") != 0},
        {"avx2", __builtin_cpu_supports("avx2") != 0},
        {"sse2", __builtin_cpu_supports("sse2") != 0},
        {"plain", true},
    };
    for (const LiveListSearch& search : LiveListSearches()) {
        const auto found = reported.find(search.name);
        ASSERT_NE(found, reported.end()) << search.name;
        EXPECT_EQ(search.usable, found->second) << search.name;
    }
}
#endif

} // namespace
