// Placeholders for the tree's hanging, per-frame upkeep and reactions to the user, so that
// the toy links and behaves as a plain toy until those are written: each override only calls
// its base, and the tree hangs, keeps and re-creates no ornament.
#include "Sprite_Yulewood_X1.h"

bool Sprite_Yulewood_X1::AcceptDroppedSprite(AlpoSprite* sprite) {
    return ToySprite::AcceptDroppedSprite(sprite);
}

bool Sprite_Yulewood_X1::HangOrnament(AlpoSprite*) { return false; }
void Sprite_Yulewood_X1::UnhangOrnament(int) {}
void Sprite_Yulewood_X1::FixRects(bool force) { ToySprite::FixRects(force); }
void Sprite_Yulewood_X1::RespawnOrnament(OrnamentRecord&) {}
void Sprite_Yulewood_X1::RunClicks() { ToySprite::RunClicks(); }

void Sprite_Yulewood_X1::RunClicksDropped(const char* script, const char* target) {
    ToySprite::RunClicksDropped(script, target);
}

void Sprite_Yulewood_X1::SetAnchored(bool anchored) { m_anchored = anchored; }
