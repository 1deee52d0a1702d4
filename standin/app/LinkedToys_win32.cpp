// On Windows a toy module is a file that LoadLibrary opens by its path (ModuleLibrary_win32):
// no toy is linked into the host.
#include "LinkedToys.h"

void RegisterLinkedToys() {}
