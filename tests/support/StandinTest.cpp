/*
 * Resets the state that host tests share, makes trees, and supplies a toy and record builders that
 * let tests watch what the tree does. SetUp and TearDown bracket each test with an allocator
 * count, so whatever a test creates has to be gone once the scene is closed and the data store
 * emptied. PlainToy writes its calls to the shared trace before passing them to its base class,
 * which keeps the trace in order of entry.
 */
#include "StandinTest.h"

#include <cstring>

#include "DataFile.h"
#include "DataFileStore.h"
#include "ModuleExports.h"
#include "ModuleRandom.h"
#include "Oberon.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "Sprite_Yulewood_X1.h"
#include "TestHooks.h"
#include "TestOrnament.h"
#include "UserHand.h"

void StandinTest::SetUp() {
    // The old scene is closed before the logs and the data store are cleared, so anything its
    // sprites write while closing is wiped too.
    scene::Close();
    RestoreDefaultGlobals();
    ClearDataFile(g_DataFile);
    SoundLog().clear();
    HostCallLog().clear();
    HostCallLogging(true);
    Trace().clear();
    SetTickClock(0);
    VornFailNever();
    DataFileFailReads(false);
    SetUserGrab(nullptr);
    AlpoSprite::SetUserStop(nullptr);
    ModuleRandRestart();
    // Taken last, so blocks still alive from before the test are not charged to it.
    m_blocksAtStart = VornLiveCount();
}

void StandinTest::TearDown() {
    // Failure injection is lifted before the scene closes, so the closing itself runs with a
    // working allocator and data store.
    RestoreDefaultGlobals();
    VornFailNever();
    DataFileFailReads(false);
    scene::Close();
    HostCallLogging(false);
    HostCallLog().clear();
    ClearDataFile(g_DataFile);
    // The count must match exactly, and only after the scene and the data store have let go of
    // their blocks.
    EXPECT_EQ(VornLiveCount(), m_blocksAtStart) << "allocator blocks not given back";
}

Sprite_Yulewood_X1* StandinTest::MakeTree(const char* modulePath) {
    LoadInfo info{};
    // The LoadInfo starts zeroed and the last byte is left alone, so a path that is too long is
    // cut but still ends in a zero.
    std::strncpy(info.m_modulePath, modulePath, sizeof info.m_modulePath - 1);
    info.m_loadIndex = 0;
    return static_cast<Sprite_Yulewood_X1*>(yulewood::GetSprite(info, nullptr));
}

Sprite_Yulewood_X1* StandinTest::AddTree(XPoint at, int16_t id, Host* area) {
    Sprite_Yulewood_X1* tree = MakeTree();
    tree->m_rect = XRect{0, 0, 321, 464};
    EXPECT_TRUE(scene::Add(tree, area ? area : scene::PlayArea(), at, id));
    return tree;
}

PlainToy::~PlainToy() {
    // The pointed-to bool must outlive the toy, as it is written during destruction. Without shell
    // globals it becomes false.
    if (m_sawTeardown) *m_sawTeardown = g_ShlGlobals && g_ShlGlobals->m_tearingDown;
    if (m_markOnDestroy) m_markOnDestroy->SetShouldIBeDeleted(true);
}

void PlainToy::FixRects(bool force) {
    Trace().push_back(std::to_string(m_instanceId) + ":FixRects");
    ToySprite::FixRects(force);
}

void PlainToy::RunClicks() {
    Trace().push_back(std::to_string(m_instanceId) + ":RunClicks");
    ToySprite::RunClicks();
}

bool PlainToy::AcceptDroppedSprite(AlpoSprite* sprite) {
    Trace().push_back(std::to_string(m_instanceId) + ":AcceptDroppedSprite");
    m_offered.push_back(sprite);
    return m_accepts;
}

void PlainToy::RunClicksDropped(const char* script, const char* target) {
    Trace().push_back(std::to_string(m_instanceId) + ":RunClicksDropped");
    ++m_dropped;
    ToySprite::RunClicksDropped(script, target);
}

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

OrnamentRecord& AttachRecord(Sprite_Yulewood_X1* tree, TestOrnament* ornament, XPoint offset, const char* path) {
    OrnamentRecord record;
    std::memset(&record, 0, sizeof record);
    record.hasVariantB = ornament->GetAdjValue(kAdjKindCode) == kKindStar ? 1 : 0;
    // Reads the fields rather than GetVariantA and GetVariantB, so the ornament's read counters
    // stay as they were.
    record.variantA = ornament->m_variantA;
    record.variantB = record.hasVariantB ? ornament->m_variantB : 0;
    record.offsetX = offset.x;
    record.offsetY = offset.y;
    record.loadIndex = ornament->m_loadIndex;
    std::strncpy(record.modulePath, path, kModulePathBytes - 1);
    record.sprite = ornament;
    record.instanceId = ornament->m_instanceId;
    tree->m_ornaments.push_back(record);
    // The reference points into the tree's own list, so use it only until that list next changes.
    return tree->m_ornaments.back();
}

OrnamentRecord& AttachUnboundRecord(Sprite_Yulewood_X1* tree, int32_t variantA, const char* path) {
    OrnamentRecord record;
    // Zeroing everything leaves the sprite null and the instance id and load index 0, which is
    // what makes the record unbound.
    std::memset(&record, 0, sizeof record);
    record.variantA = variantA;
    std::strncpy(record.modulePath, path, kModulePathBytes - 1);
    tree->m_ornaments.push_back(record);
    return tree->m_ornaments.back();
}
