// The scene's own millisecond clock: the one every toy reads as its tick count. It moves only
// when the scene steps a frame, by 1000 / kFramesPerSecond milliseconds on average (whole
// milliseconds, the remainder carried), so a script replayed in a fresh process sees exactly
// the times its first run saw, however fast or slow the machine is. Tests set it directly.
#include "Scene.h"
#include "TestHooks.h"

namespace {
// A program starts its scene a minute in, as a host that has been up a while: a tree never yet
// grabbed holds 0 as the time of its last grab, and a click within 1500 ms of that would put it
// back to where that grab began, its draw point of 0, 0.
uint32_t g_base = 60000; // the clock when it was last set, plus what was added since
uint64_t g_frames = 0;   // frames stepped since then
} // namespace

namespace scene {

uint32_t SceneMilliseconds() {
    return g_base + static_cast<uint32_t>(g_frames * 1000 / kFramesPerSecond); // wraps like the real one
}

void AdvanceSceneClockOneFrame() { ++g_frames; }

} // namespace scene

void SetTickClock(uint32_t milliseconds) {
    g_base = milliseconds;
    g_frames = 0;
}

void AdvanceTickClock(uint32_t milliseconds) { g_base += milliseconds; }
