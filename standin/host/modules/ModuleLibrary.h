// Stand-in host: opening a toy module by path and finding its exports by name.
//
// Cross build: the module is a DLL loaded with LoadLibrary; its resources are reached through
// its module handle, which is what the ModuleResources pointer holds (HMODULE).
// Native build: there is nothing to load, so a "module" is an entry that the program put in
// a table with RegisterNativeModule under a path, with its exports and resources.
#pragma once

#include <cstdint>
#include <string>

#include "ToyExports.h"

struct ModuleResources;
struct ModuleLibrary; // an open module

// OpenModuleLibrary's two steps, apart so that LoadTime.h can time each: the look at the file
// before it is loaded (cross build: its structure, ModuleFileProbe.h; native: nothing to look
// at), false with `error` set when it cannot be a toy module; then the load of a file that
// passed it.
bool CheckModuleFile(const std::string& path, std::string& error);
ModuleLibrary* LoadCheckedModuleLibrary(const std::string& path, std::string& error);
// Null, with `error` saying why, when the module cannot be opened.
inline ModuleLibrary* OpenModuleLibrary(const std::string& path, std::string& error) {
    return CheckModuleFile(path, error) ? LoadCheckedModuleLibrary(path, error) : nullptr;
}
// The module's four exports, found by name; an entry is null when the module lacks it.
ToyExportTable ModuleLibraryExports(ModuleLibrary* library);
const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library);
void CloseModuleLibrary(ModuleLibrary* library);

// The bytes of memory a module's image occupies, [begin, end): what a pointer into its code or
// data lies within. Cross build: from the loaded image's own headers. Native build: empty, as the
// module is part of the program.
struct ModuleAddressRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool Contains(const void* p) const {
        const auto at = reinterpret_cast<uintptr_t>(p);
        return at >= begin && at < end;
    }
};
ModuleAddressRange ModuleLibraryAddressRange(const ModuleLibrary* library);

// Native build only. `exports` is copied; `resources` must outlive the registration.
void RegisterNativeModule(const std::string& path, const ToyExportTable& exports, const ModuleResources* resources);
void UnregisterNativeModule(const std::string& path);
// Registers the module registered under `path` again under `copy`; false when there is none.
bool CopyNativeModuleRegistration(const std::string& path, const std::string& copy);
