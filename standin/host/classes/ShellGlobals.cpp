// The shell and screen-saver state. By default the shell is ready, nothing is being torn
// down and no screen saver runs, so a sprite's data may be stored.
#include "ShellGlobals.h"

#include "TestHooks.h"

namespace {
ShlGlobals MakeDefaultShell() {
    ShlGlobals shell{};
    shell.m_ready = 1;
    shell.m_readyValue = 1;
    return shell;
}
} // namespace

ShlGlobals& DefaultShellGlobals() {
    static ShlGlobals shell = MakeDefaultShell();
    return shell;
}

SSvGlobals& DefaultScreenSaverGlobals() {
    static SSvGlobals saver{};
    return saver;
}

ShlGlobals* g_ShlGlobals = &DefaultShellGlobals();
SSvGlobals* g_SSvGlobals = &DefaultScreenSaverGlobals();

void RestoreDefaultGlobals() {
    DefaultShellGlobals() = MakeDefaultShell();
    DefaultScreenSaverGlobals() = SSvGlobals{};
    g_ShlGlobals = &DefaultShellGlobals();
    g_SSvGlobals = &DefaultScreenSaverGlobals();
}
