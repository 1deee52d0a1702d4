/*
 * Pairs the names of four exports with the functions linked into this program and hands that
 * null-ended table to the module library under the caller's path.
 */
#include "TreeModule.h"

#include "ModuleExports.h"
#include "ModuleLibrary.h"

namespace {
const NativeExport kTreeExports[] = {
    {"GetDLLVersion", reinterpret_cast<ExportAddress>(&GetDLLVersion)},
    {"GetFilmstrip", reinterpret_cast<ExportAddress>(&GetFilmstrip)},
    {"GetLoadInfo", reinterpret_cast<ExportAddress>(&GetLoadInfo)},
    {"GetSprite", reinterpret_cast<ExportAddress>(&GetSprite)},
    {nullptr, nullptr},
};
} // namespace

void RegisterTreeModule(const std::string& path, const ModuleResources* resources) {
    RegisterNativeModule(path, kTreeExports, resources);
}
