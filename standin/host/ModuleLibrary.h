// Stand-in host: opening a toy module by path and finding its exports by name.
//
// Cross build: the module is a DLL loaded with LoadLibrary; its resources are reached through
// its module handle, which is what the ModuleResources pointer holds (HMODULE).
// Native build: there is nothing to load, so a "module" is an entry that the program put in
// a table with RegisterNativeModule under a path, with its exports and resources.
#pragma once

#include <string>

struct ModuleResources;
struct ModuleLibrary; // an open module

using ExportAddress = void (*)(); // cast to the export's own type before calling

// Null, with `error` saying why, when the module cannot be opened.
ModuleLibrary* OpenModuleLibrary(const std::string& path, std::string& error);
// Null when the module has no export of that name.
ExportAddress FindModuleExport(ModuleLibrary* library, const char* name);
const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library);
void CloseModuleLibrary(ModuleLibrary* library);

// Native build only.
struct NativeExport {
    const char* name;
    ExportAddress address;
};
// `exports` ends with a {nullptr, nullptr} row and must outlive the registration.
void RegisterNativeModule(const std::string& path, const NativeExport* exports,
                          const ModuleResources* resources);
void UnregisterNativeModule(const std::string& path);
