// Stand-in host: the scene a test or a scene script drives, over g_Oberon.
//
// What it models:
//   - areas: hosts with a name; "Play" (shown at start), "Shelf" and "Limbo" always exist and
//     more can be added; the shown one is g_Oberon.m_curHost;
//   - the live sprites, g_Oberon's fast list, front (index 0) to back; the scene owns them and
//     destroys them through their virtual destructors;
//   - instance ids: every sprite gets one when it is added, the one asked for (a scene being
//     re-created keeps its sprites' ids) or else the next free one (1, 2, ...);
//   - the frame step, in this order: FixRects(false) on every sprite, RunClicks() on every
//     sprite, the end of the click pass (a press that picked nothing up is over, UserInput.h),
//     simple motion, one Step of every filmstrip, the removal of sprites whose delete-me
//     flag is set, and one frame's time on the scene's clock;
//   - time: the scene's own millisecond clock (SceneClock.cpp), which toys read as their tick
//     count and which moves only with the frame step, kFramesPerSecond frames a second;
//   - drops: a dropped sprite is offered (AcceptDroppedSprite) to the other sprites of the
//     shown area whose rectangles hold the drop point, front to back, until one takes it; then
//     it gets RunClicksDropped;
//   - the shelf (PutStuffInShelf, then the move to "Shelf") and taking out (RunClicksGrabbed,
//     the move to the shown area, the new place);
//   - closing: every sprite is destroyed while the shell's teardown flag is set.
// Motion, honestly: a physical sprite in the shown area that nobody holds has its velocity
// added to its draw point each frame (rounded to whole pixels), gains kSceneGravity of
// downward speed per frame, and stops dead when its rectangle's bottom reaches kSceneFloorY.
// No collisions, no friction, no bounce; sprites in other areas do not move.
#pragma once

#include <cstdint>
#include <string>

#include "HostTypes.h"

class AlpoSprite;
class Host;

namespace scene {

constexpr int kSceneWidth = 800;
constexpr int kSceneHeight = 600;
constexpr int kSceneFloorY = 580;
constexpr double kSceneGravity = 1.0;
constexpr int kFramesPerSecond = 30;

// Areas.
Host* Area(const char* name); // null when there is none
Host* PlayArea();
Host* ShelfArea();
Host* LimboArea();
Host* AddArea(const char* name);        // the existing area when the name is taken
std::string AreaName(const Host* area); // "" for null or a host that is no area
void ShowArea(Host* area);              // null shows nothing

// Sprites. Add takes ownership; it refuses (false, the caller keeps the sprite) a sprite
// already in the scene, and an instance id that a live sprite already has. Id 0 asks for
// the next free one.
bool Add(AlpoSprite* sprite, Host* area, XPoint at, int16_t instanceId = 0);
bool Contains(const AlpoSprite* sprite);
AlpoSprite* FindById(int16_t instanceId);
int SpriteCount();
// Frontmost sprite of `area` other than `except` whose rectangle holds `point`.
AlpoSprite* SpriteAt(Host* area, XPoint point, const AlpoSprite* except = nullptr);

// Time.
void StepFrame();
void StepFrames(int count);
void RemoveDeleted(); // the frame step's removal stage on its own
// After a frame that was abandoned midway (a crash caught in a toy's code, CallGuard.h): forgets
// what the frame step keeps between its stages, so that the next frame starts clean.
void AbandonFrame();
uint32_t SceneMilliseconds();     // the clock toys read (TestHooks.h sets it)
void AdvanceSceneClockOneFrame(); // the frame step's last stage

// User-level actions.
bool Drop(AlpoSprite* dropped, XPoint at); // true when the sprite under it took it
void Shelve(AlpoSprite* sprite);
void TakeOut(AlpoSprite* sprite, XPoint at);
void Delete(AlpoSprite* sprite); // destroys it now (teardown flag untouched)

// Closes the scene: every sprite is destroyed, front to back, with the shell's teardown flag
// set (when there is a shell), and the flag is put back as it was. The areas stay, "Play" is
// shown again, and ids start over from 1.
void Close();

} // namespace scene
