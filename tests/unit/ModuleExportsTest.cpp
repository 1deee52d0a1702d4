// The module's boundary: version, object list, strips and making objects.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "ClassNames.h"
#include "ModuleExports.h"
#include "Sprite_Yulewood_X1.h"
#include "StandinTest.h"
#include "TestHooks.h"
#include "XDownload_Record.h"

namespace {

using ModuleExportsTest = StandinTest;

LoadInfo InfoWithIndex(int32_t index, const char* path = "toys/Yulewood.toy") {
    LoadInfo info{};
    info.m_loadIndex = index;
    // Copying at most one byte less than the field leaves the last byte zero from the
    // initialization above, so a path that is too long is cut but still terminated.
    std::strncpy(info.m_modulePath, path, sizeof info.m_modulePath - 1);
    return info;
}

// A library list that counts how often it is destroyed.
class CountedLibraries : public XLibraryList {
public:
    // The counter belongs to the test and is held by reference, so it can still be read after the
    // list is gone.
    explicit CountedLibraries(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedLibraries() override { ++m_destroyed; }
    int& m_destroyed;
};

TEST_F(ModuleExportsTest, VersionIsAlwaysTheSame) {
    for (int call = 0; call < 3; ++call) EXPECT_EQ(yulewood::GetDLLVersion(), 0x11000000u) << "call " << call;
}

// Each row compares the allocator's live blocks with the count taken just before the call, so
// leftovers from elsewhere don't matter. A known index must add exactly one block and an unknown
// one none.
TEST_F(ModuleExportsTest, GetSpriteMakesOneObjectPerKnownLoadIndexAndNothingElse) {
    enum Made { kTree, kRecord, kNothing };
    struct Row {
        int32_t index;
        Made made;
    } rows[] = {
        {0, kTree},    {1, kRecord},   {2, kRecord},           {3, kRecord},          {4, kRecord},
        {5, kNothing}, {-1, kNothing}, {0x7FFFFFFF, kNothing}, {INT32_MIN, kNothing},
    };
    // This list lives on the stack, so GetSprite must not delete it, unlike GetLoadInfo, which
    // takes over the list it is given.
    XLibraryList libraries;
    for (const Row& row : rows) {
        SCOPED_TRACE("load index " + std::to_string(row.index));
        // The log has to be emptied for each row, or calls from the previous object would break
        // the check that an unknown index calls nothing.
        HostCallLog().clear();
        const std::size_t blocks = VornLiveCount();
        LoadInfo info = InfoWithIndex(row.index);
        XDownload* object = yulewood::GetSprite(info, &libraries);
        EXPECT_EQ(object == nullptr, row.made == kNothing);
        EXPECT_EQ(VornLiveCount(), blocks + (object ? 1 : 0));
        if (!object) {
            EXPECT_TRUE(HostCallLog().empty()) << "nothing was called";
            continue;
        }
        // Both casts are checked for every object, so a tree that also passed for a record, or the
        // reverse, would fail.
        EXPECT_EQ(dynamic_cast<Sprite_Yulewood_X1*>(object) != nullptr, row.made == kTree);
        EXPECT_EQ(dynamic_cast<XDownload_Record*>(object) != nullptr, row.made == kRecord);
        EXPECT_EQ(HostCallsOf(object), std::vector<std::string>{"XDownload::DoInitDownload"});
        EXPECT_STREQ(object->m_modulePath, "toys/Yulewood.toy");
        EXPECT_EQ(object->m_loadIndex, row.index);
        EXPECT_EQ(object->m_libraries, &libraries) << "the list is passed on, not kept or deleted";
        // Deleting through the XDownload base is how a caller of GetSprite gives the object back;
        // the block count must return to where the row began.
        delete object;
        EXPECT_EQ(VornLiveCount(), blocks);
    }
}

TEST_F(ModuleExportsTest, GetSpriteMakesNothingWhenTheAllocatorFails) {
    // Index 0 stands for the tree and 3 for the records, so both kinds of object meet the failing
    // allocator.
    for (int32_t index : {0, 3}) {
        SCOPED_TRACE(index);
        LoadInfo info = InfoWithIndex(index);
        VornFailFrom(1);
        EXPECT_EQ(yulewood::GetSprite(info, nullptr), nullptr);
        // The allocator is restored before the next check. The check above is an EXPECT, which
        // doesn't leave the test, so a failure there can't skip this line.
        VornFailNever();
        EXPECT_TRUE(HostCallLog().empty());
    }
}

TEST_F(ModuleExportsTest, NewTreeHasEmptyOwnMembersAndTheHostDrawingFieldsSet) {
    Sprite_Yulewood_X1* tree = MakeTree();
    // A null tree must end the test here, since the checks below read through the pointer. They
    // are all EXPECTs, so the delete at the end is still reached when one fails.
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->m_ornaments.empty());
    EXPECT_FALSE(tree->m_onShelf);
    EXPECT_FALSE(tree->m_anchored);
    EXPECT_FALSE(tree->m_wasClicked);
    EXPECT_FALSE(tree->m_wasGrabbed);
    EXPECT_EQ(tree->m_restPoint, (XPoint{0, 0}));
    EXPECT_EQ(tree->m_grabTick, 0u);
    EXPECT_EQ(tree->m_grabStartPoint, (XPoint{0, 0}));
    EXPECT_FALSE(tree->m_grabRecent);
    EXPECT_EQ(tree->m_drawScale, 256);
    EXPECT_EQ(tree->m_mirrored, 0);
    EXPECT_EQ(tree->m_castsShadow, 1);
    EXPECT_EQ(tree->m_dropLayer, 5);
    EXPECT_TRUE(tree->GetIsToyz());
    delete tree;
}

// With several bases, a base pointer may differ from the address the allocator handed out.
// Deleting through it works only if that base's destructor is virtual, so that the whole tree is
// destroyed and the original block is given back.
TEST_F(ModuleExportsTest, TreeIsDestroyedAndGivenBackThroughAnyOfItsBases) {
    struct Row {
        const char* name;
        void (*destroy)(Sprite_Yulewood_X1*);
    } rows[] = {
        {"XDownload", [](Sprite_Yulewood_X1* t) { delete static_cast<XDownload*>(t); }},
        {"AlpoSprite", [](Sprite_Yulewood_X1* t) { delete static_cast<AlpoSprite*>(t); }},
        {"BannerAble", [](Sprite_Yulewood_X1* t) { delete static_cast<BannerAble*>(t); }},
        {"Host", [](Sprite_Yulewood_X1* t) { delete static_cast<Host*>(t); }},
        {"XSmartObject", [](Sprite_Yulewood_X1* t) { delete static_cast<XSmartObject*>(t); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t blocks = VornLiveCount();
        Sprite_Yulewood_X1* tree = MakeTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(VornLiveCount(), blocks + 1);
        row.destroy(tree);
        EXPECT_EQ(VornLiveCount(), blocks);
    }
}

TEST_F(ModuleExportsTest, ClassNameTableNamesTheTreeThenFourRecordsSharingOneString) {
    EXPECT_STREQ(g_ClassNames[0], "Sprite_Yulewood_X1");
    for (uint32_t i = 1; i < kLoadIndexCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(g_ClassNames[i], "XDownload");
        // This compares the pointers, not the text: equal strings at different addresses would
        // fail.
        EXPECT_EQ(g_ClassNames[i], g_ClassNames[1]) << "one shared string";
    }
}

TEST_F(ModuleExportsTest, GetLoadInfoDeletesTheListItIsGivenExactlyOnce) {
    int destroyed = 0;
    pfvector<LoadInfo> list;
    // The list is created with new because GetLoadInfo takes ownership. The host function is then
    // asked directly with the same arguments but no list, to give the expected answer.
    EXPECT_EQ(yulewood::GetLoadInfo(list, kLoadFromScene, "x", new CountedLibraries(destroyed)),
              XDownload::GetDefaultLoadInfoFromDLL(list, kLoadFromScene, "x", nullptr))
        << "the host's answer comes back";
    // A count of 0 would mean the list leaked, and 2 that it was deleted twice.
    EXPECT_EQ(destroyed, 1);
    yulewood::GetLoadInfo(list, kLoadFromScene, "x", nullptr); // nothing to delete
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ModuleExportsTest, GetFilmstripAsksNothingForAnUnknownLoadIndex) {
    // The known indices are 0 to 4, so 5 is the first one past the end and -1 the first one below.
    for (int32_t index : {5, -1}) {
        LoadInfo info = InfoWithIndex(index);
        EXPECT_EQ(yulewood::GetFilmstrip(info, nullptr), nullptr) << index;
    }
}

} // namespace
