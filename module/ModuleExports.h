// The module's four functions (their types: ToyExports.h) and its table of them, through
// which the cross build exports them by name (toydll/, Yulewood.def) and the native build
// registers the module.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ToyExports.h"

class Filmstrip;
class XDownload;

namespace yulewood {
uint32_t GetDLLVersion();
bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries);
Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries);
XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries);
} // namespace yulewood

extern const ToyExportTable kYulewoodExports;
