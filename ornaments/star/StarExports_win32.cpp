// The star module's exports, by name with C linkage, and its library entry point.
#include <windows.h>

#include "StarModule.h"
#include "ToyExports.h"

extern "C" {

uint32_t GetDLLVersion()
{
    return star::GetDLLVersion();
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries)
{
    return star::GetLoadInfo(list, type, text, libraries);
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
{
    return star::GetFilmstrip(info, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
{
    return star::GetSprite(info, libraries);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
