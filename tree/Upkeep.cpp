// The per-frame upkeep of the hung ornaments: re-creating the missing ones, keeping each at its
// place on the tree, releasing those pulled away, forgetting those hung on another tree, and
// starting their animations.
#include <algorithm>
#include <cstdlib>

#include "Filmstrip.h"
#include "LiveListScan.h"
#include "Oberon.h"
#include "OrnamentHandling.h"
#include "OrnamentToy.h"
#include "Sprite_Yulewood_X1.h"
#include "TreeOutline.h"

namespace {

// An ornament dragged this far (|dx| + |dy|) from its place, off the branches, falls off.
constexpr long long kReleaseDistance = 25;

// The ornament now hangs on another tree: it is z-fixed, not physical, to a live tree toy.
bool IsHungOnOtherTree(const AlpoSprite* ornament, const AlpoSprite* thisTree) {
    AlpoSprite* partner = ornament->m_zFixSprite;
    if (partner == nullptr || partner == thisTree || ornament->GetPhysical()) return false;
    if (!IsInLiveList(g_Oberon.GetFastList(), partner)) return false;
    return partner->GetIsToyz() && partner->GetAdjValue(kAdjKindCode) == kKindTree;
}

long long ManhattanDistance(const XPoint& a, const XPoint& b) {
    return std::llabs(static_cast<long long>(a.x) - b.x) + std::llabs(static_cast<long long>(a.y) - b.y);
}

// What DLLNew made is used only when it is an ornament toy; anything else goes away at once.
// The answer is the ornament, or null when the object was thrown away.
OrnamentToy* AcceptRecreatedObject(XDownload* object) {
    AlpoSprite* sprite = dynamic_cast<AlpoSprite*>(object);
    if (sprite == nullptr) {
        // Not a sprite: no scene holds it, so it is ours to delete.
        delete object;
        return nullptr;
    }
    OrnamentToy* toy = sprite->GetIsToyz() ? OrnamentToyOf(sprite) : nullptr;
    if (toy == nullptr) sprite->SetShouldIBeDeleted(true);
    return toy;
}

} // namespace

void Sprite_Yulewood_X1::FixRects(bool force) {
    AlpoSprite::FixRects(force);
    RefreshOrnamentRecords();

    if (m_onShelf || ShellTearingDown() || !IsShown()) return;

    const bool moved = GetMoved();
    if (moved) SetMoved(false);
    const XPoint treePoint = GetDrawPoint();
    const AlpoSprite* treeHolder = GetGrabbing();

    // Records can go away inside the loop: the count is read on every round, and a removed
    // record's position is examined again.
    size_t d = 0;
    while (d < m_ornaments.size()) {
        OrnamentRecord& record = m_ornaments[d];
        if (record.sprite == nullptr && !record.respawnFailed) RespawnOrnament(record);
        AlpoSprite* ornament = record.sprite;
        if (ornament == nullptr || ornament->GetGrabbing() != nullptr) {
            ++d;
            continue;
        }
        if (IsHungOnOtherTree(ornament, this)) {
            m_ornaments.erase(d);
            continue;
        }

        const XPoint place = PlaceOnTree(treePoint, record.offsetX, record.offsetY);
        const XPoint now = ornament->GetDrawPoint();
        if (now != place) {
            if (!moved && !IsPointOnTree(GetDrawRect(), now.x, now.y, kBranchMargin, kBranchRowLimit) &&
                ManhattanDistance(now, place) >= kReleaseDistance) {
                UnhangOrnament(static_cast<int>(d));
                continue;
            }
            ornament->SetDrawPoint(place);
            ornament->m_posDirty = 1;
        }

        if (moved && treeHolder == nullptr) {
            Filmstrip* strip = ornament->m_filmstrip;
            if (strip != nullptr && HasPlayedOutCurrentGroup(strip)) PushGroupByName(strip, kGroupHung);
        }
        if (ornament->GetPhysical()) ApplyHungSettings(ornament);
        OrnamentToy* toy = AsOrnament(ornament);
        if (toy->m_hangingStarted == 0) {
            toy->m_hangingStarted = 1;
            PushGroupByName(ornament->m_filmstrip, kGroupHanging);
        }
        ornament->SetZFix(this, kZFixInFront);
        ++d;
    }
}

void Sprite_Yulewood_X1::RespawnOrnament(OrnamentRecord& record) {
    Host* area = g_Oberon.m_curHost;
    XDownload* object = XDownload::DLLNew(kLoadRecreate, record.modulePath, record.loadIndex);
    if (object == nullptr) {
        record.respawnFailed = 1;
        return;
    }
    // The record stays, marked failed, and is saved as it was: a module mended later brings
    // the ornament back after the next restore.
    OrnamentToy* toy = AcceptRecreatedObject(object);
    if (toy == nullptr) {
        record.respawnFailed = 1;
        return;
    }

    toy->SetVariantA(record.variantA);
    if (record.hasVariantB) toy->SetVariantB(record.variantB);
    toy->InitToy(true, nullptr);
    if (!IsOrnamentKind(toy->GetAdjValue(kAdjKindCode))) {
        toy->SetShouldIBeDeleted(true);
        record.respawnFailed = 1;
        return;
    }

    toy->m_hangingStarted = 1;
    if (record.hasVariantB) toy->m_coinFlip = percentChance(50) ? 0 : -1;
    record.sprite = toy;
    record.instanceId = toy->m_instanceId;
    g_Oberon.MoveAlpoToHost(toy, area, -1);
    ApplyHungSettings(toy);
    toy->SetDrawPoint(PlaceOnTree(GetDrawPoint(), record.offsetX, record.offsetY));
    if (toy->m_filmstrip != nullptr) toy->m_filmstrip->Reset(true);
    PushGroupByName(toy->m_filmstrip, kGroupHanging);
    toy->SetZFix(this, kZFixInFront);
    toy->m_posDirty = 1;
}
