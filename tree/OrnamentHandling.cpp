// Settings and animation helpers shared by hanging, upkeep and the reactions to the user.
#include "OrnamentHandling.h"

#include <algorithm>

#include "Filmstrip.h"
#include "OrnamentToy.h"
#include "ShellGlobals.h"

// Helpers that check, place and configure ornament sprites, start their animation groups and read
// the shell's globals, keeping no state of their own. The checked cast comes first for a sprite of
// unknown make; the unchecked one relies on that answer. The hung and released settings write the
// same three adjectives, so a change to one set usually concerns the other.
OrnamentToy* OrnamentToyOf(AlpoSprite* sprite) { return dynamic_cast<OrnamentToy*>(sprite); }

OrnamentToy* AsOrnament(AlpoSprite* sprite) { return static_cast<OrnamentToy*>(static_cast<ToySprite*>(sprite)); }

bool IsOrnamentKind(int32_t kind) { return kind == kKindBauble || kind == kKindStar; }

namespace {
int32_t ClampedDifference(int32_t a, int32_t b) {
    // Widening `a` first makes the whole subtraction 64-bit: 2000000000 minus -2000000000 gives
    // 4000000000, which is then clamped to 1073741824 instead of overflowing.
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(std::clamp<int64_t>(difference, -kFarthestPlace, kFarthestPlace));
}
} // namespace

XPoint PlaceOnTree(const XPoint& treePoint, int32_t offsetX, int32_t offsetY) {
    return XPoint{ClampedDifference(treePoint.x, offsetX), ClampedDifference(treePoint.y, offsetY)};
}

void ApplyHungSettings(AlpoSprite* ornament) {
    ornament->SetSaveable(false);
    ornament->SetPhysical(false);
    ornament->SetAdjValue(kAdjHangIndex8, 100);
    ornament->SetAdjValue(kAdjHangIndex4, 100);
    ornament->SetAdjValue(kAdjHangIndex28, 0);
}

void ApplyReleasedSettings(AlpoSprite* ornament) {
    ornament->SetPhysical(true);
    // The tree's record was the ornament's saved form; a released ornament stays unsaved.
    ornament->SetSaveable(false);
    ornament->SetAdjValue(kAdjHangIndex8, 15);
    ornament->SetAdjValue(kAdjHangIndex4, -1);
    ornament->SetAdjValue(kAdjHangIndex28, 100);
    ornament->SetZFix(nullptr, kZFixNone);
    // The unchecked cast makes a real OrnamentToy a precondition of this call.
    AsOrnament(ornament)->m_hangingStarted = 0;
}

void PushGroupByName(Filmstrip* strip, const char* name) {
    if (strip == nullptr) return;
    const int16_t index = strip->GetCommentIndex(name);
    if (index >= 0) strip->PushGroup(index, false);
}

bool HasPlayedOutCurrentGroup(const Filmstrip* strip) {
    const FilmPlayState* play = strip->m_curPlay;
    // A frame beyond the last also counts as played out; `strip` itself must not be null.
    return play != nullptr && play->m_lastFrame <= play->m_frame;
}

bool ShellTearingDown() { return g_ShlGlobals != nullptr && g_ShlGlobals->m_tearingDown != 0; }

bool ShellCursor(XPoint& cursor) {
    // `cursor` is left untouched here, so callers must test the result before using it.
    if (g_ShlGlobals == nullptr) return false;
    cursor = g_ShlGlobals->m_cursorPos;
    return true;
}

bool ShellClickFlag() { return g_ShlGlobals != nullptr && g_ShlGlobals->m_clickFlag != 0; }
