// Stand-in host: the loader's own checks of toy files, as "Wumple.exe --loader-check TOY..."
// runs them: what Windows' loader does with the file when a host loads, unloads and reloads it,
// as the play window's reload does over and over.
//
// Per toy, one line per check, "ok" or "FAILED: what was expected, what was found":
//   load, free, load again   the four exports are found at the same offsets from the module's
//                            base both times; after the free the module is gone (no handle by
//                            its path, the process's module list and lowest free TLS index as
//                            before the load)
//   short and long path      the file loaded by its full path and by its short (8.3) path is one
//                            module; freed once for each load, it is gone
//   mapped headers           the headers in memory are the file's, byte for byte, and so is the
//                            resource section
//   resources                every resource (type, name, language) listed through a data-file
//                            load is listed through a normal load too, with the same bytes
// Cross build only (LoaderCheck_win32.cpp); the native build has no loader and says so.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// 0 when every check of every toy held, 1 otherwise.
int RunLoaderCheck(const std::vector<std::string>& toyPaths, std::ostream& out);
