// The user's mouse: cursor, button, picking up, dragging and dropping (see UserInput.h).
#include "UserInput.h"

#include "AlpoSprite.h"
#include "Oberon.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "UserHand.h"

namespace scene {
namespace {

XPoint g_cursor{0, 0};
bool g_buttonDown = false;
bool g_pressPending = false; // pressed, and no click pass has seen it yet
XPoint g_pressPoint{0, 0};   // the cursor at the press
bool g_dragged = false;      // the cursor went beyond kClickSlop of it since the press
XPoint g_grabOffset{0, 0};   // cursor minus the held sprite's draw point

void PublishCursor() {
    if (g_ShlGlobals != nullptr) g_ShlGlobals->m_cursorPos = g_cursor;
}

void PublishClick(bool clicked) {
    if (g_ShlGlobals != nullptr) g_ShlGlobals->m_clickFlag = clicked ? 1 : 0;
}

bool BeyondSlop(XPoint a, XPoint b) {
    return a.x - b.x > kClickSlop || b.x - a.x > kClickSlop || a.y - b.y > kClickSlop || b.y - a.y > kClickSlop;
}

bool CanPickUp(AlpoSprite* sprite) {
    return g_pressPending && AlpoSprite::GetUserGrab() == nullptr && g_Oberon.m_curHost != nullptr &&
           sprite->m_host == g_Oberon.m_curHost && Contains(sprite) && sprite->GetGrabable() &&
           !sprite->GetShouldIBeDeleted() && sprite->GetGrabbing() == nullptr &&
           sprite->GetDrawRect().Contains(g_cursor.x, g_cursor.y);
}

} // namespace

AlpoSprite* UserHandSprite() {
    // Never destroyed, since a sprite's destructor reaches the scene, which may be gone at
    // exit; and not from the host allocator, whose live count tests compare.
    alignas(AlpoSprite) static unsigned char storage[sizeof(AlpoSprite)];
    static AlpoSprite* const hand = new (storage) AlpoSprite();
    return hand;
}

void MoveCursor(XPoint point) {
    g_cursor = point;
    PublishCursor();
    if (g_buttonDown && BeyondSlop(g_cursor, g_pressPoint)) g_dragged = true;
    AlpoSprite* held = AlpoSprite::GetUserGrab();
    if (held == nullptr) return;
    const XPoint place{point.x - g_grabOffset.x, point.y - g_grabOffset.y};
    if (place != held->GetDrawPoint()) {
        held->SetDrawPoint(place);
        held->SetMoved(true);
    }
}

XPoint CursorPosition() { return g_cursor; }

void Press() {
    PublishCursor();
    g_buttonDown = true;
    g_pressPending = true;
    g_pressPoint = g_cursor;
    g_dragged = false;
}

void Release() {
    PublishCursor();
    const bool click = g_buttonDown && !g_dragged;
    g_buttonDown = false;
    g_pressPending = false;
    AlpoSprite* held = AlpoSprite::GetUserGrab();
    if (held != nullptr) Drop(held, g_cursor);
    // Raised after the drop, so that the click pass sees the hand empty, as after a real click.
    if (click) PublishClick(true);
}

void DragTo(XPoint point, int steps) {
    if (steps < 1) steps = 1;
    const XPoint from = g_cursor;
    for (int i = 1; i <= steps; ++i) {
        MoveCursor(XPoint{from.x + (point.x - from.x) * i / steps, from.y + (point.y - from.y) * i / steps});
        StepFrame();
    }
}

void EndClickPass() {
    g_pressPending = false;
    PublishClick(false);
}

bool IsButtonDown() { return g_buttonDown; }

} // namespace scene

// The host's click handling for one sprite: a pending press over it picks it up, and the
// sprite gets the host's handling sound.
void AlpoSprite::RunClicks() {
    LogHostCall(this, "AlpoSprite::RunClicks");
    if (!scene::CanPickUp(this)) return;
    scene::g_pressPending = false;
    const XPoint point = GetDrawPoint();
    scene::g_grabOffset = XPoint{scene::g_cursor.x - point.x, scene::g_cursor.y - point.y};
    SetUserGrab(this);
    m_grabbedBy = scene::UserHandSprite();
    RunClicksGrabbed(nullptr);
    if (scene::Contains(this)) PlayFoleySound(kFoleyHandled, kFlavorPlain);
}
