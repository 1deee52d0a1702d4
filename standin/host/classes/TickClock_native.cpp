// The native build's millisecond clock, as the tree reads it: the scene's frame clock
// (SceneClock.cpp). On Windows the tree calls GetTickCount, which the module loader points
// at the same clock.
#include "TickClock.h"

#include "Scene.h"

uint32_t ReadTickCount() { return scene::SceneMilliseconds(); }
