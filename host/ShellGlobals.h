// The host shell's state and the screen saver's state. Either may be absent (null).
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct ShlGlobals {
    uint8_t m_ready;       // the shell has finished starting
    int32_t m_readyValue;  // non-zero once the scene may be stored
    uint8_t m_tearingDown; // set while the host closes and saves its scene
    uint8_t m_clickFlag;   // non-zero for as long as a click of the user lasts
    XPoint m_cursorPos;    // the mouse cursor, in scene pixels
};

struct SSvGlobals {
    uint8_t m_screenSaverOn; // the host runs as a screen saver: nothing may be stored
};

extern HOST_API ShlGlobals* g_ShlGlobals;
extern HOST_API SSvGlobals* g_SSvGlobals;
