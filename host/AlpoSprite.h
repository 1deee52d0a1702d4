// AlpoSprite: a sprite of the play scene. It can hold other sprites, be grabbed, dropped and
// shelved, play foley sounds and carry adjective values.
#pragma once

#include <cstdint>

#include "BannerAble.h"
#include "Host.h"
#include "XSprite.h"

class HOST_API AlpoSprite : public ScriptSprite, public Host, public BannerAble {
public:
    AlpoSprite();
    ~AlpoSprite() override;

    virtual bool GetIsToyz() const;
    virtual int32_t GetAdjValue(EAdj index) const;
    virtual void SetAdjValue(EAdj index, int32_t value);
    virtual bool percentChance(int32_t percent);
    virtual bool percentChance(int32_t percent, int32_t roll);
    // A sprite has been put into this one.
    virtual void on_move_into_alpo_sprite(AlpoSprite* sprite);
    // A sprite was dropped onto this one; true when this one took it.
    virtual bool AcceptDroppedSprite(AlpoSprite* sprite);
    virtual bool GetMoreRoom(AlpoSprite* sprite);
    // Once per frame: brings m_rect up to date with the draw point and the current picture.
    virtual void FixRects(bool force);
    // The host puts the sprite away on the shelf.
    virtual void PutStuffInShelf();
    virtual void PlayFoleySound(EFoleySound kind, EFlavor flavor);
    // The host's click handling for this sprite: starts a grab when a press lands on it.
    void RunClicks() override;

    // Draws this sprite relative to `partner` (mode 2: just in front); null and -1 release it.
    void SetZFix(AlpoSprite* partner, EZFix mode);

    static AlpoSprite* GetUserGrab(); // what the user holds now, or null
    static AlpoSprite* GetUserStop(); // the sprite that stops the user's hand, or null
    static void SetUserStop(AlpoSprite* sprite);

    // Read by the host when it draws and moves the sprite; a sprite class sets them once.
    uint16_t m_drawScale; // 256 is natural size
    uint8_t m_mirrored;
    uint8_t m_castsShadow;
    int32_t m_dropLayer;

    AlpoSprite* m_zFixSprite; // the sprite this one is z-fixed to, or null
    EZFix m_zFixMode;
    uint8_t m_notInPlay; // set by a sprite that does not take part in play now
    uint8_t m_shelved;   // the host has put the sprite away
    int32_t m_adjectives[kAdjCount];
    Filmstrip* m_awayFilmstrip; // the put-away picture, may be null
    uint32_t m_randState;       // the sprite's own chance generator
};
