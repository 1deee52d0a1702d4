// An ornament module's exports, by name with C linkage, and its library entry point. Each
// module's .def gives them their ordinals; its kOrnamentExports says what they call.
#include <windows.h>

#include "OrnamentExportTable.h"

extern "C" {

uint32_t GetDLLVersion()
{
    return kOrnamentExports.version();
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries)
{
    return kOrnamentExports.loadInfo(list, type, text, libraries);
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
{
    return kOrnamentExports.filmstrip(info, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
{
    return kOrnamentExports.sprite(info, libraries);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
