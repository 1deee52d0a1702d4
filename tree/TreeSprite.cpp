// The tree as a sprite: construction, setting up, the shelf, being grabbed, its jingle, and
// the destructor that saves or discards its ornaments.
#include "Sprite_Yulewood_X1.h"

#include "DataFile.h"
#include "ModuleRandom.h"
#include "Oberon.h"
#include "ShellGlobals.h"

namespace {
// Adjectives set on a fresh tree, in the order they are set. A drawing row takes a fresh
// random value r and uses r >> 2.
struct AdjectiveRule {
    enum Form { kFixed, kRange, kMask } form;
    EAdj index;
    int32_t base;    // kFixed: the value; kRange: the lowest value
    int32_t modulus; // kRange: the number of values
};

constexpr AdjectiveRule kFreshAdjectives[] = {
    {AdjectiveRule::kFixed, kAdjKindCode, 63, 0}, // the tree's toy-kind code
    {AdjectiveRule::kFixed, EAdj(6), 3, 0},       {AdjectiveRule::kFixed, EAdj(7), 12, 0},
    {AdjectiveRule::kFixed, EAdj(8), 100, 0},     {AdjectiveRule::kRange, EAdj(9), 5, 11}, // 5 to 15
    {AdjectiveRule::kRange, EAdj(10), 30, 5},                                              // 30 to 34
    {AdjectiveRule::kMask, EAdj(28), 0, 0},    // ((r >> 2) - 3) & 5: 0, 1, 4 or 5
    {AdjectiveRule::kRange, EAdj(26), 15, 11}, // 15 to 25
};

int32_t AdjectiveValue(const AdjectiveRule& rule) {
    switch (rule.form) {
    case AdjectiveRule::kFixed: return rule.base;
    case AdjectiveRule::kRange: return (ModuleRand() >> 2) % rule.modulus + rule.base;
    case AdjectiveRule::kMask: return ((ModuleRand() >> 2) - 3) & 5;
    }
    return 0;
}

// Stored data may be touched only while the shell is up and ready, no screen saver runs,
// and the tree is one whose data is stored at all.
bool MayTouchStore(const Sprite_Yulewood_X1& tree) {
    const ShlGlobals* shell = g_ShlGlobals;
    if (!shell || !shell->m_ready || shell->m_readyValue == 0) return false;
    if (g_SSvGlobals && g_SSvGlobals->m_screenSaverOn) return false;
    if (!tree.GetSaveable()) return false;
    return (tree.m_flags & kSpriteFlagNoStore) == 0;
}
} // namespace

Sprite_Yulewood_X1::Sprite_Yulewood_X1()
    : m_ornaments(),
      m_onShelf(false),
      m_anchored(false),
      m_wasClicked(false),
      m_wasGrabbed(false),
      m_restPoint{0, 0},
      m_grabTick(0),
      m_grabStartPoint{0, 0},
      m_grabRecent(false) {
    // Drawing fields of the host's sprite base: natural size, not mirrored, with a shadow,
    // drop layer 5.
    m_drawScale = 0x0100;
    m_mirrored = 0;
    m_castsShadow = 1;
    m_dropLayer = 5;
}

Sprite_Yulewood_X1::~Sprite_Yulewood_X1() {
    if (MayTouchStore(*this)) {
        if (g_ShlGlobals->m_tearingDown)
            SaveOrnamentRecords(); // the host closes and saves its scene
        else
            DiscardOrnaments(); // the tree itself goes away
    }
    m_ornaments.Free(); // then the host bases are destroyed
}

void Sprite_Yulewood_X1::InitToyExtraCode(bool fresh, Host* host) {
    ToySprite::InitToyExtraCode(fresh, host);
    if (fresh)
        for (const AdjectiveRule& rule : kFreshAdjectives) SetAdjValue(rule.index, AdjectiveValue(rule));
    TreeHeader header;
    RestoreOrnamentRecords(header);
    if (header.anchored != 0) SetAnchored(true);
}

// Handled while it carries ornaments, the tree jingles: one of the first six clips, panned
// hard left or right.
void Sprite_Yulewood_X1::PlayFoleySound(EFoleySound kind, EFlavor flavor) {
    if (kind == kFoleyHandled && !m_ornaments.empty()) {
        const int side = ModuleRand();
        const int clip = ModuleRand();
        PlaySoundIndex((clip >> 2) % 6, false, 100, (side & 4) ? 90 : -90, 0);
    }
    ToySprite::PlayFoleySound(kind, flavor);
}

// Put away: the ornament sprites go, their records stay so that they come back with the tree.
void Sprite_Yulewood_X1::PutStuffInShelf() {
    ToySprite::PutStuffInShelf();
    RefreshOrnamentRecords();
    for (OrnamentRecord& record : m_ornaments) {
        if (record.sprite) record.sprite->SetShouldIBeDeleted(true);
        record.sprite = nullptr;
    }
    m_onShelf = true;
    if (m_anchored) SetAnchored(false);
    SetGrabable(true); // a shelved tree can always be picked up
}

void Sprite_Yulewood_X1::RunClicksGrabbed(const char* script) {
    m_onShelf = false;
    if (m_anchored) SetAnchored(false);
    ToySprite::RunClicksGrabbed(script);
}

bool Sprite_Yulewood_X1::IsShown() const { return g_Oberon.m_curHost != nullptr && g_Oberon.m_curHost == m_host; }
