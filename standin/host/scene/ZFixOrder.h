// Stand-in host: drawing order of z-fixed sprites.
//
// g_Oberon's fast list runs front (index 0) to back. A sprite z-fixed to a live partner with
// mode 2 is kept just in front of it, mode 1 just behind it. Sprites fixed to the same partner
// on the same side keep their order among themselves, so that fixing them again every frame
// does not shuffle them. Other modes, partners not in the list and a sprite fixed to itself change nothing.
//
// A toy fixes its sprites again every frame, so the answer "already in place" must be cheap:
// the sprites known to be in place are remembered until the list or a fix changes, and a
// sprite among them is not looked for again. The order that results is the same as if every
// call had looked.
#pragma once

#include <cstdint>

class AlpoSprite;

// After SetZFix has set the sprite's partner and mode; `fixChanged` when they differ from
// what they were.
void KeepZFixOrder(AlpoSprite* sprite, bool fixChanged);

// Every change of the live list (a sprite added, removed or moved) and every fix cleared
// reports here, so that nothing is taken to be in place that no longer is.
void LiveOrderChanged();
// Changes with every such report: equal answers mean nothing changed in between.
uint64_t LiveOrderState();
