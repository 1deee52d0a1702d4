// Stand-in host: the user's mouse, as tests and scene scripts drive it.
//
//   MoveCursor(p)   the cursor goes to p (g_ShlGlobals' m_cursorPos). A sprite the user holds
//                   follows it, keeping the offset at which it was picked up, and is marked
//                   moved (SetMoved(true)) when its place changes.
//   Press()         the button goes down. The press is offered to the next click pass only:
//                   in the frame step's RunClicks stage (front to back), the first sprite of
//                   the shown area that is grabable, not deleted, not held and whose rectangle
//                   holds the cursor is picked up: it becomes the user grab
//                   (AlpoSprite::GetUserGrab), its GetGrabbing() answers UserHandSprite(), it
//                   gets RunClicksGrabbed, then PlayFoleySound(kFoleyHandled, kFlavorPlain).
//                   A press that lands on nothing picks nothing up later. A press does not
//                   touch the click flag.
//   Release()       the button goes up; a held sprite is dropped at the cursor (scene::Drop:
//                   offered to the sprites under it, front to back, until one takes it, then
//                   its own RunClicksDropped). When the cursor never went more than
//                   kClickSlop pixels (either way) from where the press was, the press and
//                   release are a click: m_clickFlag becomes 1 for the next click pass.
//   DragTo(p, n)    MoveCursor in n even steps towards p, with one frame step after each.
//   EndClickPass()  the frame step calls it after its RunClicks stage: an unclaimed press
//                   expires there, and a click's flag goes down again.
//
// So the host's click flag rises once per click, after the press (which may have picked a
// sprite up, and the release dropped it again where it was) and never while the button is
// held: a toy that reacts to the flag's rise sees one click, with nothing held.
//
// Not modelled: double clicks, the right button, a sprite that stops the hand (the user-stop
// sprite is only stored), throwing (a dropped sprite keeps the velocity it had: none), and
// m_notInPlay, which the stand-in never reads. Without a shell state (g_ShlGlobals null) the
// cursor and the button are still tracked here, but no toy can see them.
#pragma once

#include "HostTypes.h"

class AlpoSprite;

namespace scene {

// How far the cursor may wander, in pixels either way, between a press and its release for
// the two to be a click.
constexpr int kClickSlop = 3;

void MoveCursor(XPoint point);
XPoint CursorPosition();
void Press();
void Release();
void DragTo(XPoint point, int steps);
void EndClickPass();
bool IsButtonDown();

// The sprite that holds whatever the user picked up.
AlpoSprite* UserHandSprite();

} // namespace scene
