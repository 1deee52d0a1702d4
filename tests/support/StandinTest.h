// The fixture of every test that drives the stand-in host: a closed, empty scene with "Play"
// shown, default shell and screen-saver state, an empty instance-data store, empty logs with
// base-call logging on, the clock at 0, the allocator working and the module's random numbers
// at their start. On the way out the scene is closed (with the teardown flag, as the host
// closes it) and every allocator block must be back.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "AlpoSprite.h"
#include "ToySprite.h"

class Sprite_Yulewood_X1;

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A tree made as the host makes one (GetSprite, load index 0), not yet in the scene.
    static Sprite_Yulewood_X1* MakeTree(const char* modulePath = "Yulewood.toy");
    // The same, added to `area` (null: "Play") at `at` with `id` (0: the next free one).
    static Sprite_Yulewood_X1* AddTree(XPoint at = {100, 50}, int16_t id = 0, Host* area = nullptr);

private:
    std::size_t m_blocksAtStart = 0;
};

// A plain toy with a size, for scenes.
class PlainToy : public ToySprite {
public:
    explicit PlainToy(int width = 20, int height = 20) { m_rect = XRect{0, 0, width, height}; }
    ~PlainToy() override;

    void FixRects(bool force) override;
    void RunClicks() override;
    bool AcceptDroppedSprite(AlpoSprite* sprite) override;
    void RunClicksDropped(const char* script, const char* target) override;

    bool m_accepts = false;                // answer to AcceptDroppedSprite
    std::vector<AlpoSprite*> m_offered;    // what was offered, in order
    int m_dropped = 0;                     // RunClicksDropped calls
    bool* m_sawTeardown = nullptr;         // set by the destructor: the flag at that moment
    AlpoSprite* m_markOnDestroy = nullptr; // marked delete-me by the destructor
};

class TestOrnament;
struct OrnamentRecord;

// A record as hanging would leave it: bound to `ornament` (which should be in the scene),
// with its kind, variants, module path and load index, at `offset` from the tree.
OrnamentRecord& AttachRecord(Sprite_Yulewood_X1* tree, TestOrnament* ornament, XPoint offset = {10, 20},
                             const char* path = "toys/Bauble.toy");
// A record as a restore leaves it: no sprite.
OrnamentRecord& AttachUnboundRecord(Sprite_Yulewood_X1* tree, int32_t variantA, const char* path = "toys/Bauble.toy");

// Appends "<name>:<operation>" to a shared trace, so that tests can see the order of calls
// across sprites.
std::vector<std::string>& Trace();
