// The tree's reactions to the user: grabbable only by its drawn outline, anchored and freed by
// a click, ornaments following it between areas, and a shake of the ornaments when dropped.
#include "Filmstrip.h"
#include "Oberon.h"
#include "OrnamentHandling.h"
#include "Sprite_Yulewood_X1.h"
#include "TickClock.h"
#include "TreeOutline.h"

namespace {

// A click this soon after a grab began anchors the tree where the grab found it.
constexpr uint32_t kGrabUndoMs = 1500;

// The area where a tree's ornaments wait while the tree is not shown.
constexpr const char* kParkingArea = "Limbo";

// Each chance adds one more swing to a dropped tree's ornaments.
constexpr int32_t kShakeChances[] = {75, 60, 50};

} // namespace

void Sprite_Yulewood_X1::SetAnchored(bool anchored) {
    m_anchored = anchored;
    SetPhysical(!anchored);
    SetGrabable(!anchored);
    if (anchored) SetVelocity(0.0, 0.0);
}

void Sprite_Yulewood_X1::RunClicks() {
    // Before the host's handling: grabbable only over the drawn outline.
    bool shown = IsShown();
    const AlpoSprite* holder = GetGrabbing();
    bool onTree = false;
    XPoint cursor{0, 0};
    if (shown && ShellCursor(cursor))
        onTree = IsPointOnTree(GetDrawRect(), cursor.x, cursor.y, kCursorMargin, kCursorRowLimit);
    if (holder == nullptr) {
        m_restPoint = GetDrawPoint();
        m_notInPlay = (!shown || m_onShelf) ? 1 : 0;
        SetGrabable(!shown || (onTree && !m_anchored));
    } else {
        SetGrabable(true);
    }

    AlpoSprite::RunClicks();

    // After it: the area and the grab may have changed; onTree is the cursor seen before.
    shown = IsShown();
    const AlpoSprite* holderAfter = GetGrabbing();
    SetGrabable(!(shown && m_anchored));
    if (holderAfter != nullptr && !m_wasGrabbed) {
        m_grabTick = ReadTickCount();
        m_grabStartPoint = m_restPoint;
        m_grabRecent = true;
    }
    m_wasGrabbed = holderAfter != nullptr;
    // Once the window has passed, the grab is old news for good: the counter wraps every
    // 49.7 days, and a grab that old would otherwise look recent again. Unsigned difference:
    // right across the wrap of the millisecond counter.
    if (m_grabRecent && ReadTickCount() - m_grabTick >= kGrabUndoMs) m_grabRecent = false;

    AlpoSprite* stop = AlpoSprite::GetUserStop();
    const bool click = ShellClickFlag();
    if (click && !m_wasClicked && shown && onTree && holderAfter == nullptr && AlpoSprite::GetUserGrab() == nullptr &&
        (stop == nullptr || stop == this)) {
        // Only a grab actually seen, within the window checked just above, is undone (a tree
        // never grabbed has no start point).
        if (!m_anchored && m_grabRecent) SetDrawPoint(m_grabStartPoint);
        SetAnchored(!m_anchored);
    }
    m_wasClicked = click;

    if (shown && m_anchored && onTree && stop == nullptr) AlpoSprite::SetUserStop(this);

    if (m_onShelf) return;

    Host* target = IsShown() ? g_Oberon.m_curHost : g_Oberon.GetArea(kParkingArea);
    if (target == nullptr) return;
    for (const OrnamentRecord& record : m_ornaments) {
        if (!IsOrnamentAlive(record)) continue;
        AlpoSprite* ornament = record.sprite;
        if (ornament->GetGrabbing() == nullptr && ornament->m_host != target)
            g_Oberon.MoveAlpoToHost(ornament, target, -1);
    }
}

void Sprite_Yulewood_X1::RunClicksDropped(const char* script, const char* target) {
    for (const OrnamentRecord& record : m_ornaments) {
        if (!IsOrnamentAlive(record) || record.sprite->GetGrabbing() != nullptr) continue;
        AlpoSprite* ornament = record.sprite;
        if (ornament->m_filmstrip != nullptr) ornament->m_filmstrip->Reset(true);
        // Drawn on the tree for every ornament, also one without a filmstrip; the strip is
        // read again before each push.
        for (int32_t chance : kShakeChances) {
            if (percentChance(chance)) PushGroupByName(ornament->m_filmstrip, kGroupHanging);
        }
        PushGroupByName(ornament->m_filmstrip, kGroupHung);
        PushGroupByName(ornament->m_filmstrip, kGroupHanging);
    }
    ToySprite::RunClicksDropped(script, target);
}
