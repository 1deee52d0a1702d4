// The star module's four functions. The cross build exports them by name with C linkage
// (StarExports_win32.cpp, Star.def); natively the stand-in's module table calls them.
#pragma once

#include <cstdint>

#include "HostTypes.h"

class Filmstrip;
class XDownload;

namespace star {

constexpr const char* kClassName = "Sprite_Star_X1";

uint32_t GetDLLVersion();
// Lists the module's one object (load index 0) from its load-info resource, through the host's
// reader, and deletes `libraries`.
bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries);
// The star's strip for load index 0, read by the host from the module's resources; null
// for any other index. It shows the first colour and form; the sprite repaints it for its variants.
Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries);
// A new star for load index 0, storage from VornNew; null for any other index or when the
// allocator has nothing left.
XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries);

} // namespace star
