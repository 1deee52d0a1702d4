// Stand-in host: the check of toy modules, as "Wumple.exe --check TOY..." runs it.
//
// Loads the module the way the host does and reports, for every object its load-info record
// lists: the class and display names; the kind code and what the tree does with such a toy
// (62 and 64 hang, 63 is a tree, anything else is never hung, and why); whether it is built on
// the ornament contract (OrnamentToy) and whether its variant values come back from their
// getters; how many looks each variant value gives; its strip (size, pictures, groups, and
// which of "HungA" and "HangingA" it has); its banner text.
//
// Every problem is printed as "  problem: WHAT; WHAT TO DO". A module that cannot be loaded is
// described in words (file not found, not a 32-bit Windows DLL, truncated, missing export
// NAME, version not 0x11000000). Every call into the toy is guarded (CallGuard.h): a toy that
// crashes in a call is reported as "crashed in GetSprite (an access violation ...)", and the
// check goes on with what it can still look at. The objects it made are destroyed again, and
// the allocator must have every block back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Checks each module in turn; every report ends with a line "PATH: no problems" or
// "PATH: N problem(s)". 0 when no problem was found in any, 1 otherwise.
int RunToyCheck(const std::vector<std::string>& modulePaths, std::ostream& out);
