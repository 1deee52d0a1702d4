// The toy modules linked into the native build, under the paths DLLNew is given for them.
// Each row names the module's four functions, as its DLL would export them.
#include "ModuleLoader.h"

#include "BaubleModule.h"
#include "ModuleLibrary.h"
#include "StarModule.h"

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
};

const BuiltInModule kBuiltInModules[] = {
    {"Bauble.toy", kBaubleExports},
    {"Star.toy", kStarExports},
};

} // namespace

void RegisterBuiltInToyModules()
{
    for (const BuiltInModule& module : kBuiltInModules)
        RegisterNativeModule(module.path, module.exports, nullptr);
}
