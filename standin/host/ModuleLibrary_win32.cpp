// Opening toy modules on Windows: LoadLibrary by path, exports by name.
#include "ModuleLibrary.h"

#include <windows.h>

// Wraps a Windows module handle for export lookup and resource access; each successful open needs
// its own close.
struct ModuleLibrary {
    HMODULE handle;
};

ModuleLibrary* OpenModuleLibrary(const std::string& path, std::string& error) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) {
        error = path + ": cannot be loaded (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return new ModuleLibrary{handle};
}

ExportAddress FindModuleExport(ModuleLibrary* library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<ExportAddress>(GetProcAddress(library->handle, name));
}

const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library) {
    // The handle merely travels under this pointer type: cast it back to HMODULE, never
    // dereference it.
    return library ? reinterpret_cast<const ModuleResources*>(library->handle) : nullptr;
}

void CloseModuleLibrary(ModuleLibrary* library) {
    if (!library) return;
    // Windows counts loads per module, so export addresses stay valid until the last reference is
    // released.
    FreeLibrary(library->handle);
    delete library;
}
