// Stand-in host: the user's mouse, as tests and scene scripts drive it.
//
//   MoveCursor(p)   the cursor goes to p (g_ShlGlobals' m_cursorPos). A sprite the user holds
//                   follows it, keeping the offset at which it was picked up, and is marked
//                   moved (SetMoved(true)) when its place changes.
//   Press()         the button goes down: m_clickFlag becomes 1 and stays 1 until Release.
//                   The press is offered to the next click pass only: in the frame step's
//                   RunClicks stage (front to back), the first sprite of the shown area that
//                   is grabable, not deleted, not held and whose rectangle holds the cursor is
//                   picked up: it becomes the user grab (AlpoSprite::GetUserGrab), its
//                   GetGrabbing() answers UserHandSprite(), it gets RunClicksGrabbed, then
//                   PlayFoleySound(kFoleyHandled, kFlavorPlain).
//                   A press that lands on nothing picks nothing up later.
//   Release()       the button goes up: m_clickFlag becomes 0, and a held sprite is dropped at
//                   the cursor (scene::Drop: offered to the sprite under it, then its own
//                   RunClicksDropped).
//   DragTo(p, n)    MoveCursor in n even steps towards p, with one frame step after each.
//   EndClickPass()  the frame step calls it after its RunClicks stage; an unclaimed press
//                   expires there.
//
// The click flag follows the button. The host's click that picks nothing up (the flag for one
// click pass, no press) is not made here: a scene sets m_clickFlag itself for it, as the scene
// scripts' "click" command does.
//
// Not modelled: double clicks, the right button, a sprite that stops the hand (the user-stop
// sprite is only stored), throwing (a dropped sprite keeps the velocity it had: none), and
// m_notInPlay, which the stand-in never reads. Without a shell state (g_ShlGlobals null) the
// cursor and the button are still tracked here, but no toy can see them.
#pragma once

#include "HostTypes.h"

class AlpoSprite;

namespace scene {

void MoveCursor(XPoint point);
XPoint CursorPosition();
void Press();
void Release();
void DragTo(XPoint point, int steps);
void EndClickPass();

// The sprite that holds whatever the user picked up.
AlpoSprite* UserHandSprite();

} // namespace scene
