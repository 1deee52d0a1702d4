// Hanging and releasing ornaments: which dropped toys the tree takes, where they hang, and
// how an ornament stops being one.
#include <cstring>

#include "Oberon.h"
#include "OrnamentHandling.h"
#include "OrnamentToy.h"
#include "Sprite_Yulewood_X1.h"
#include "TreeOutline.h"

namespace {

// The cursor may release an ornament this far outside the ornament's own rectangle.
constexpr int kCursorSlack = 8;

// A bounced ornament leaves faster from the upper half of the tree.
constexpr double kBounceSpeedUpper = 50.0;
constexpr double kBounceSpeedLower = 30.0;
constexpr double kBounceAngle = 1.5707963267948966; // the double nearest pi / 2

bool CursorNearRect(const XPoint& cursor, const XRect& r) {
    return r.left - kCursorSlack <= cursor.x && cursor.x < r.right + kCursorSlack && r.top - kCursorSlack <= cursor.y &&
           cursor.y < r.bottom + kCursorSlack;
}

// Touching edges do not count: right and bottom are exclusive.
bool RectsOverlap(const XRect& a, const XRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The stored path is cut to 263 characters; the record was zeroed, so a NUL follows.
void CopyModulePath(char (&stored)[kModulePathBytes], const char* path) {
    size_t length = 0;
    while (length < kModulePathBytes - 1 && path[length] != '\0') ++length;
    std::memcpy(stored, path, length);
    stored[length] = '\0';
}

} // namespace

bool Sprite_Yulewood_X1::AcceptDroppedSprite(AlpoSprite* sprite) {
    if (m_onShelf) return false;
    if (!IsShown()) return false;
    if (!sprite->GetIsToyz()) return false;
    if (!IsOrnamentKind(sprite->GetAdjValue(kAdjKindCode))) return false;
    // The kind code alone is a claim: the variant operations the tree calls must be there.
    if (OrnamentToyOf(sprite) == nullptr) return false;
    return HangOrnament(sprite);
}

bool Sprite_Yulewood_X1::HangOrnament(AlpoSprite* ornament) {
    RefreshOrnamentRecords();

    const size_t count = m_ornaments.size();
    size_t index = 0;
    while (index < count && m_ornaments[index].sprite != ornament) ++index;
    const bool hadRecord = index < count;

    const XPoint drop = ornament->GetDrawPoint();
    const XRect treeRect = GetDrawRect();
    bool onTree = IsPointOnTree(treeRect, drop.x, drop.y, kBranchMargin, kBranchRowLimit);
    XPoint cursor{0, 0};
    if (!onTree && ShellCursor(cursor) && CursorNearRect(cursor, ornament->m_rect))
        onTree = IsPointOnTree(treeRect, cursor.x, cursor.y, kBranchMargin, kBranchRowLimit);

    if (!onTree) {
        if (hadRecord) UnhangOrnament(static_cast<int>(index));
        return false;
    }

    bool bounce = false;
    for (size_t j = 0; j < count && !bounce; ++j) {
        const AlpoSprite* other = m_ornaments[j].sprite;
        if (j == index || other == nullptr) continue;
        bounce = RectsOverlap(ornament->m_rect, other->m_rect);
    }
    // A full tree refuses a newcomer the same way: a store holding more records than a
    // restore accepts would lose every ornament of the tree at the next load.
    if (!hadRecord && count >= static_cast<size_t>(kMaxSavedOrnaments)) bounce = true;

    if (bounce) {
        if (hadRecord) UnhangOrnament(static_cast<int>(index));
        const int middle = (m_rect.top + m_rect.bottom) / 2;
        ornament->SetSpeed(drop.y < middle ? kBounceSpeedUpper : kBounceSpeedLower);
        ornament->SetAngle(kBounceAngle);
        ornament->SetMoved(true);
        return false;
    }

    // Room for the newcomer's record before anything of it changes: a tree that cannot grow
    // its array refuses the ornament and keeps what it holds.
    if (!hadRecord && !m_ornaments.MakeRoomForOne()) return false;

    if (!hadRecord) {
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        record.instanceId = ornament->m_instanceId;
        record.sprite = ornament;
        record.hasVariantB = ornament->GetAdjValue(kAdjKindCode) == kKindStar ? 1 : 0;
        record.loadIndex = ornament->m_loadIndex;
        CopyModulePath(record.modulePath, ornament->m_modulePath);
        OrnamentToy* toy = AsOrnament(ornament);
        record.variantA = toy->GetVariantA();
        if (record.hasVariantB) record.variantB = toy->GetVariantB();
        m_ornaments.push_back(record); // cannot fail: the room is reserved
    }

    const XPoint treePoint = GetDrawPoint();
    OrnamentRecord& record = m_ornaments[index];
    record.offsetX = treePoint.x - drop.x;
    record.offsetY = treePoint.y - drop.y;

    ApplyHungSettings(ornament);
    // Carried here from another tree, it is still fixed to that one; fixed to this tree now,
    // the other tree forgets it in its next upkeep, whichever tree's upkeep runs first.
    // Otherwise the other tree, finding it far off its branches, would release it.
    if (ornament->m_zFixSprite != nullptr && ornament->m_zFixSprite != this) ornament->SetZFix(this, kZFixInFront);
    return true;
}

void Sprite_Yulewood_X1::UnhangOrnament(int index) {
    AlpoSprite* ornament = m_ornaments[static_cast<size_t>(index)].sprite;
    m_ornaments.erase(static_cast<size_t>(index));
    if (ornament == nullptr) return;
    ApplyReleasedSettings(ornament);
}
