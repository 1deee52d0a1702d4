// Stand-in host: the user's hand, i.e. what the user holds now and what stops the hand.
//
// Only the state is kept here; pressing, dragging and releasing (and the grab a press starts
// in AlpoSprite::RunClicks) live in UserInput.h.
#pragma once

class AlpoSprite;

// Sets what AlpoSprite::GetUserGrab() answers; null when the hand is empty.
void SetUserGrab(AlpoSprite* sprite);
// Forgets `sprite` wherever the hand refers to it; called when a sprite is destroyed.
void ForgetSpriteInUserHand(const AlpoSprite* sprite);
