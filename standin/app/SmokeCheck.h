// Stand-in host: the load check of a toy module, as "Wumple.exe --smoke MODULE" runs it.
//
// Opens the module by path, finds its four exports by name, checks the version, makes the
// objects of load indices 0 to 5 (0 a sprite, 1 to 4 plain download objects, 5 none),
// makes nothing when the allocator fails, destroys what was made and checks that the
// allocator has every block back. Prints one line per check.
#pragma once

#include <ostream>
#include <string>

// 0 when every check passed, 1 otherwise.
int RunSmokeCheck(const std::string& modulePath, std::ostream& out);
