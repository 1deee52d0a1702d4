// The four functions the module exports, by name with C linkage (their types: ToyExports.h).
// Exported through Yulewood.def, never by attribute.
#pragma once

#include <cstdint>

#include "HostTypes.h"

class Filmstrip;
class XDownload;

extern "C" {
uint32_t GetDLLVersion();
bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries);
Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries);
XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries);
}
