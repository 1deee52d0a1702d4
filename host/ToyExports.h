// The four functions every toy module exports by name, with C linkage (cdecl), as the host
// calls them. A toy defines them; the host finds them in the loaded module by name.
#pragma once

#include <cstdint>

#include "HostTypes.h"

class Filmstrip;
class XDownload;

extern "C" {
// The module's version; 0x11000000 for the toys of this host.
typedef uint32_t (*GetDLLVersionFn)();
// Fills `list` with the objects the module offers; deletes `libraries` (may be null).
typedef bool (*GetLoadInfoFn)(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries);
// The picture strip of one listed object; null when there is none.
typedef Filmstrip* (*GetFilmstripFn)(LoadInfo& info, XLibraryList* libraries);
// Makes one listed object; null when it cannot.
typedef XDownload* (*GetSpriteFn)(LoadInfo& info, XLibraryList* libraries);
}

constexpr uint32_t kToyDllVersion = 0x11000000;

// A toy's four functions, typed. Each toy defines one table; its DLL exports them by name
// through it (the same entry file for every toy), and the native build registers it under the
// toy's path. A null entry is an export the module lacks.
struct ToyExportTable {
    GetDLLVersionFn getDLLVersion;
    GetLoadInfoFn getLoadInfo;
    GetFilmstripFn getFilmstrip;
    GetSpriteFn getSprite;
};
