// On Windows a toy module is a file that LoadLibrary opens by its path (ModuleLibrary_win32):
// no module is built into the host.
#include "ModuleLoader.h"

void RegisterBuiltInToyModules() {}
