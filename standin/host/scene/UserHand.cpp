// The user's hand: what it holds and what stops it. See UserHand.h for what is not modelled.
#include "UserHand.h"

#include "AlpoSprite.h"
#include "TestHooks.h"

namespace {
AlpoSprite* g_userGrab = nullptr;
AlpoSprite* g_userStop = nullptr;
} // namespace

AlpoSprite* AlpoSprite::GetUserGrab() { return g_userGrab; }
AlpoSprite* AlpoSprite::GetUserStop() { return g_userStop; }
void AlpoSprite::SetUserStop(AlpoSprite* sprite) { g_userStop = sprite; }

void SetUserGrab(AlpoSprite* sprite) { g_userGrab = sprite; }

void ForgetSpriteInUserHand(const AlpoSprite* sprite) {
    if (g_userGrab == sprite) g_userGrab = nullptr;
    if (g_userStop == sprite) g_userStop = nullptr;
}
