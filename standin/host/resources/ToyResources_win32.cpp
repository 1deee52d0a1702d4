// Stand-in host, Windows: a toy's resources through its module handle, which the library list
// carries. A list with no handle but a path opens the module as data for the one look-up.
#include <windows.h>

#include "ToyResources.h"

bool FindToyResource(const XLibraryList* libraries, const char* type, const char* name, std::vector<uint8_t>& out) {
    if (!libraries || !type || !name) return false;
    HMODULE module = reinterpret_cast<HMODULE>(const_cast<ModuleResources*>(libraries->m_module));
    HMODULE opened = nullptr;
    if (!module && libraries->m_modulePath[0] != '\0') {
        opened = LoadLibraryExA(libraries->m_modulePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        module = opened;
    }
    if (!module) return false;
    bool found = false;
    if (HRSRC info = FindResourceA(module, name, type)) {
        const DWORD size = SizeofResource(module, info);
        HGLOBAL loaded = LoadResource(module, info);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (data || size == 0) {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            out.assign(bytes, bytes + size);
            found = true;
        }
    }
    if (opened) FreeLibrary(opened);
    return found;
}
