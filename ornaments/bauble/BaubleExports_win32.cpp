// The bauble module's exports, by name with C linkage, and its library entry point.
#include <windows.h>

#include "BaubleModule.h"
#include "ToyExports.h"

extern "C" {

uint32_t GetDLLVersion()
{
    return bauble::GetDLLVersion();
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries)
{
    return bauble::GetLoadInfo(list, type, text, libraries);
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
{
    return bauble::GetFilmstrip(info, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
{
    return bauble::GetSprite(info, libraries);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
