// The toy modules linked into the native programs, under the paths scene scripts give them.
// Each row names the module's export table and the resource script whose files the module
// carries in the cross build: they are loaded from the files the build generated, so that the
// host's readers see the bytes the DLL holds.
#include "LinkedToys.h"

#include <string>

#include "BaubleModule.h"
#include "ModuleExports.h"
#include "ModuleLibrary.h"
#include "StarModule.h"
#include "ToyResourcesNative.h"

#if !defined(YW_SOURCE_DIR) || !defined(YW_GENERATED_DIR)
#error "the build names the source and generated folders (standin/app/CMakeLists.txt)"
#endif

namespace {

struct LinkedToy {
    const char* path;
    const ToyExportTable* exports;
    const char* script; // the resource script, under the source folder
    const char* files;  // the files it names, under the generated folder
};

const LinkedToy kLinkedToys[] = {
    {"toys/Yulewood.toy", &kYulewoodExports, "module/Yulewood.rc", ""},
    {"toys/Bauble.toy", &kBaubleExports, "ornaments/bauble/Bauble.rc", "ornaments/bauble"},
    {"toys/Star.toy", &kStarExports, "ornaments/star/Star.rc", "ornaments/star"},
};

constexpr size_t kLinkedCount = sizeof kLinkedToys / sizeof kLinkedToys[0];

} // namespace

void RegisterLinkedToys()
{
    // Kept for the life of the program: every object made from a module points at them.
    static ModuleResources resources[kLinkedCount];
    for (size_t i = 0; i < kLinkedCount; ++i) {
        const LinkedToy& toy = kLinkedToys[i];
        const std::string files = std::string(YW_GENERATED_DIR) + "/" + toy.files;
        std::string error;
        // Without its resources a module still makes sprites; they have no strip.
        const bool loaded = LoadResourceScript(std::string(YW_SOURCE_DIR) + "/" + toy.script,
                                               {files}, resources[i], error);
        RegisterNativeModule(toy.path, *toy.exports, loaded ? &resources[i] : nullptr);
    }
}
