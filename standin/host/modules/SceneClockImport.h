// Windows only: makes a loaded toy module read the scene's frame clock when it asks for
// GetTickCount (see SceneClockImport_win32.cpp). `module` is its HMODULE. False when the
// module does not import GetTickCount by name, which leaves it untouched.
#pragma once

bool GiveModuleTheSceneClock(void* module);
