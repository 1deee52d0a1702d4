// What the tree does to an ornament sprite in more than one place: the hung and released
// settings, pushing a filmstrip group by name, and reading the shell state, which the host
// may not have (g_ShlGlobals null).
#pragma once

#include "AlpoSprite.h"
#include "HostTypes.h"

class Filmstrip;
class OrnamentToy;

// The host adjectives the tree sets on an ornament; their meaning is the host's.
constexpr EAdj kAdjHangIndex4 = static_cast<EAdj>(4);
constexpr EAdj kAdjHangIndex8 = static_cast<EAdj>(8);
constexpr EAdj kAdjHangIndex28 = static_cast<EAdj>(28);

// An ornament's place is kept this far from the origin at most: far outside any scene, and
// leaving the host room to add a sprite's size to it.
constexpr int32_t kFarthestPlace = 1 << 30;

// The tree's draw point minus a record's offsets. The offsets may come from the store and lie
// anywhere in their range: the difference is taken in 64 bits and kept within kFarthestPlace.
XPoint PlaceOnTree(const XPoint& treePoint, int32_t offsetX, int32_t offsetY);

// Names of the ornament groups the tree starts.
constexpr const char* kGroupHanging = "HangingA";
constexpr const char* kGroupHung = "HungA";

// An ornament is a toy of kind 62 or 64 built on OrnamentToy, whose table continues with the
// variant operations. A toy may report an ornament kind without being one: OrnamentToyOf
// answers null for it. AsOrnament is for sprites already checked that way (every sprite a
// record holds was hung or re-created only after the check).
OrnamentToy* OrnamentToyOf(AlpoSprite* sprite);
OrnamentToy* AsOrnament(AlpoSprite* sprite);
bool IsOrnamentKind(int32_t kind);

// Hung: not saveable, not physical, adjectives 8 = 100, 4 = 100, 28 = 0, in this order.
void ApplyHungSettings(AlpoSprite* ornament);
// Released: physical again, still not saveable, adjectives 8 = 15, 4 = -1, 28 = 100, no z-fix,
// and the swing may start again at the next hanging.
void ApplyReleasedSettings(AlpoSprite* ornament);

// Queues group `name` when the strip exists and has it; does nothing otherwise.
void PushGroupByName(Filmstrip* strip, const char* name);
// True when the strip plays something and that group has reached its last frame.
bool HasPlayedOutCurrentGroup(const Filmstrip* strip);

// The shell state as the tree reads it; without a shell there is no cursor, no click and no
// teardown.
bool ShellTearingDown();
bool ShellCursor(XPoint& cursor);
bool ShellClickFlag();
