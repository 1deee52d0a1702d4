// The toy modules linked into the native programs, under the paths scene scripts give them:
// the tree, and every ornament of ornaments/ (the build's table, LinkedOrnaments.h). Each row
// names the module's export table and the resource script whose files the module carries in
// the cross build: they are loaded from the files the build generated, so that the host's
// readers see the bytes the DLL holds.
#include "LinkedToys.h"

#include <string>
#include <vector>

#include "LinkedOrnaments.h"
#include "ModuleExports.h"
#include "ModuleLibrary.h"
#include "ToyResourcesNative.h"

#if !defined(YW_SOURCE_DIR) || !defined(YW_GENERATED_DIR)
#error "the build names the source and generated folders (standin/app/CMakeLists.txt)"
#endif

namespace {

// Registers one toy: its resources loaded from `script`, the files it names in `files`.
void Register(const char* path, const ToyExportTable& exports, const std::string& script, const std::string& files,
              ModuleResources& resources) {
    std::string error;
    // Without its resources a module still makes sprites; they have no strip.
    const bool loaded = LoadResourceScript(script, {files}, resources, error);
    RegisterNativeModule(path, exports, loaded ? &resources : nullptr);
}

} // namespace

void RegisterLinkedToys() {
    // Kept for the life of the program: every object made from a module points at them.
    static ModuleResources tree;
    static std::vector<ModuleResources> ornaments(kLinkedOrnamentCount);
    const std::string generated = YW_GENERATED_DIR;
    Register("toys/Yulewood.toy", kYulewoodExports, std::string(YW_SOURCE_DIR) + "/module/Yulewood.rc", generated,
             tree);
    // An ornament's resource script is made by the build, beside the files it names.
    for (size_t i = 0; i < kLinkedOrnamentCount; ++i) {
        const LinkedOrnament& ornament = kLinkedOrnaments[i];
        Register(ornament.path, *ornament.exports, generated + "/" + ornament.script, generated + "/" + ornament.files,
                 ornaments[i]);
    }
}
