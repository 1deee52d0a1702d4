// Host, BannerAble and AlpoSprite: sprites of the play scene with adjectives, chances,
// shelving, foley sounds and z-fixing.
#include "AlpoSprite.h"

#include <algorithm>

#include "Filmstrip.h"
#include "Oberon.h"
#include "SceneState.h"
#include "TestHooks.h"
#include "UserHand.h"
#include "ZFixOrder.h"

Host::Host() = default;
Host::~Host() = default;

BannerAble::BannerAble() = default;
BannerAble::~BannerAble() = default;

AlpoSprite::AlpoSprite()
    : m_drawScale(256),
      m_mirrored(0),
      m_castsShadow(0),
      m_dropLayer(0),
      m_zFixSprite(nullptr),
      m_zFixMode(kZFixNone),
      m_notInPlay(0),
      m_shelved(0),
      m_adjectives{},
      m_awayFilmstrip(nullptr),
      m_randState(1) {}

// A sprite that goes away leaves no pointer to itself in the scene.
AlpoSprite::~AlpoSprite() {
    ForgetDyingSprite(this);
    LiveOrderChanged();
    ForgetSpriteInUserHand(this);
    delete m_awayFilmstrip;
}

bool AlpoSprite::GetIsToyz() const { return false; }

int32_t AlpoSprite::GetAdjValue(EAdj index) const {
    if (index < 0 || index >= kAdjCount) return 0;
    return m_adjectives[index];
}

void AlpoSprite::SetAdjValue(EAdj index, int32_t value) {
    if (index < 0 || index >= kAdjCount) return;
    m_adjectives[index] = value;
}

// The sprite's own generator, the same formula as the C library's, so runs repeat.
bool AlpoSprite::percentChance(int32_t percent) {
    m_randState = m_randState * 214013u + 2531011u;
    const int32_t roll = static_cast<int32_t>((m_randState >> 16) & 0x7FFF) % 100;
    return percentChance(percent, roll);
}

// `roll` is a value from 0 to 99 that the caller has drawn.
bool AlpoSprite::percentChance(int32_t percent, int32_t roll) { return roll < percent; }

void AlpoSprite::on_move_into_alpo_sprite(AlpoSprite*) { LogHostCall(this, "AlpoSprite::on_move_into_alpo_sprite"); }

// A plain sprite takes nothing dropped onto it.
bool AlpoSprite::AcceptDroppedSprite(AlpoSprite*) {
    LogHostCall(this, "AlpoSprite::AcceptDroppedSprite");
    return false;
}

bool AlpoSprite::GetMoreRoom(AlpoSprite*) { return false; }

// The rectangle follows the draw point; its size is the current picture's, or stays what it
// was when the sprite has no strip (tests give such sprites a size through m_rect).
void AlpoSprite::FixRects(bool) {
    LogHostCall(this, "AlpoSprite::FixRects");
    int width = m_rect.Width();
    int height = m_rect.Height();
    if (m_filmstrip) {
        if (const FilmPicture* picture = m_filmstrip->CurrentPicture()) {
            width = picture->m_width;
            height = picture->m_height;
        }
    }
    m_rect = XRect{m_drawPoint.x, m_drawPoint.y, m_drawPoint.x + width, m_drawPoint.y + height};
}

// Put away: the sprite stops. Moving it to the shelf area is the scene's part.
void AlpoSprite::PutStuffInShelf() {
    LogHostCall(this, "AlpoSprite::PutStuffInShelf");
    m_shelved = 1;
    SetVelocity(0.0, 0.0);
}

void AlpoSprite::PlayFoleySound(EFoleySound kind, EFlavor flavor) {
    LogHostCall(this, "AlpoSprite::PlayFoleySound");
    LogSound(SoundRequest{SoundRequest::kFoley, this, kind, false, 0, 0, 0, flavor});
}

void AlpoSprite::SetZFix(AlpoSprite* partner, EZFix mode) {
    if (!partner || mode == kZFixNone) {
        partner = nullptr;
        mode = kZFixNone;
    }
    const bool changed = m_zFixSprite != partner || m_zFixMode != mode;
    m_zFixSprite = partner;
    m_zFixMode = mode;
    if (partner) NoteReference(this, partner);
    KeepZFixOrder(this, changed);
}
