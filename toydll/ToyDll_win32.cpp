// What every toy DLL carries: its four exports by name with C linkage, and its library entry
// point. The exports call through the toy's ToyExportTable, which yw_add_toy names with
// YW_TOY_EXPORT_TABLE; the toy's .def gives them their ordinals.
#include <windows.h>

#include "ToyExports.h"

#ifndef YW_TOY_EXPORT_TABLE
#error "yw_add_toy names the toy's export table (EXPORT_TABLE)"
#endif

extern const ToyExportTable YW_TOY_EXPORT_TABLE;

extern "C" {

uint32_t GetDLLVersion()
{
    return YW_TOY_EXPORT_TABLE.getDLLVersion();
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries)
{
    return YW_TOY_EXPORT_TABLE.getLoadInfo(list, type, text, libraries);
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
{
    return YW_TOY_EXPORT_TABLE.getFilmstrip(info, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
{
    return YW_TOY_EXPORT_TABLE.getSprite(info, libraries);
}

// The module wants no thread notifications. With this toolchain every DLL has a TLS
// directory, so the opt-out itself fails; the load goes on regardless.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
