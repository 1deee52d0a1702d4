// What every toy DLL carries: its four exports by name with C linkage, and its library entry
// point (cmake/YwToy.cmake, yw_toy_dll, links it as the DLL's entry). The exports call through the toy's ToyExportTable, which yw_add_toy names with
// YW_TOY_EXPORT_TABLE; the toy's .def gives them their ordinals.
#include <windows.h>

#include "ToyExports.h"

#ifndef YW_TOY_EXPORT_TABLE
#error "yw_add_toy names the toy's export table (EXPORT_TABLE)"
#endif

extern const ToyExportTable YW_TOY_EXPORT_TABLE;

extern "C" {

uint32_t GetDLLVersion() { return YW_TOY_EXPORT_TABLE.getDLLVersion(); }

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries) {
    return YW_TOY_EXPORT_TABLE.getLoadInfo(list, type, text, libraries);
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries) {
    return YW_TOY_EXPORT_TABLE.getFilmstrip(info, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries) { return YW_TOY_EXPORT_TABLE.getSprite(info, libraries); }

// The library entry point itself (the link names it; no C runtime start-up runs before it).
// The module wants no thread notifications; the opt-out succeeds because the toy has no TLS
// directory. Called under the loader lock: it does nothing else.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
