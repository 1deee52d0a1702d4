// The toy modules linked into the native build, under the paths DLLNew is given for them.
// Each row names the module's four functions, as its DLL would export them, and the resource
// script whose files the module carries in the cross build: they are loaded from the files
// the build generated, so that the host's readers see the bytes the DLL holds.
#include "ModuleLoader.h"

#include <string>

#include "BaubleModule.h"
#include "ModuleLibrary.h"
#include "StarModule.h"
#include "ToyResourcesNative.h"

#ifndef YW_ORNAMENTS_SOURCE_DIR
#error "the build names the ornaments' source folder (ornaments/CMakeLists.txt)"
#endif

namespace {

template <class Fn>
ExportAddress Address(Fn function)
{
    return reinterpret_cast<ExportAddress>(function);
}

// The bauble ornament, kind 62.
const NativeExport kBaubleExports[] = {
    {"GetDLLVersion", Address(&bauble::GetDLLVersion)},
    {"GetFilmstrip", Address(&bauble::GetFilmstrip)},
    {"GetLoadInfo", Address(&bauble::GetLoadInfo)},
    {"GetSprite", Address(&bauble::GetSprite)},
    {nullptr, nullptr},
};

// The star ornament, kind 64.
const NativeExport kStarExports[] = {
    {"GetDLLVersion", Address(&star::GetDLLVersion)},
    {"GetFilmstrip", Address(&star::GetFilmstrip)},
    {"GetLoadInfo", Address(&star::GetLoadInfo)},
    {"GetSprite", Address(&star::GetSprite)},
    {nullptr, nullptr},
};

struct BuiltInModule {
    const char* path;
    const NativeExport* exports;
    const char* folder; // under the ornaments' source and generated folders
    const char* script; // the resource script, in that source folder
};

const BuiltInModule kBuiltInModules[] = {
    {"Bauble.toy", kBaubleExports, "bauble", "Bauble.rc"},
    {"Star.toy", kStarExports, "star", "Star.rc"},
};

constexpr size_t kBuiltInCount = sizeof kBuiltInModules / sizeof kBuiltInModules[0];

} // namespace

void RegisterBuiltInToyModules()
{
    // Kept for the life of the program: every object made from a module points at them.
    static ModuleResources resources[kBuiltInCount];
    for (size_t i = 0; i < kBuiltInCount; ++i) {
        const BuiltInModule& module = kBuiltInModules[i];
        const std::string source = std::string(YW_ORNAMENTS_SOURCE_DIR) + "/" + module.folder;
        const std::string generated = std::string(YW_ORNAMENTS_GENERATED_DIR) + "/" + module.folder;
        std::string error;
        // Without its resources a module still makes sprites; they have no strip.
        const bool loaded = LoadResourceScript(source + "/" + module.script, {generated},
                                               resources[i], error);
        RegisterNativeModule(module.path, module.exports, loaded ? &resources[i] : nullptr);
    }
}
