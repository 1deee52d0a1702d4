// "Opening" toy modules natively: a table of modules linked into the program, by path.
#include "ModuleLibrary.h"

#include <map>

namespace {
struct NativeModule {
    ToyExportTable exports;
    const ModuleResources* resources;
};

// Built on first use, so a registration made while other files' statics are still being
// initialised finds a ready table.
std::map<std::string, NativeModule>& Registry() {
    static std::map<std::string, NativeModule> modules;
    return modules;
}
} // namespace

// Holds its own copy of the table entry, so unregistering or replacing the path leaves an open
// module's exports as they were. The resources are still only pointed at.
struct ModuleLibrary {
    NativeModule module;
};

void RegisterNativeModule(const std::string& path, const ToyExportTable& exports, const ModuleResources* resources) {
    // A path registered before gets its entry replaced.
    Registry()[path] = NativeModule{exports, resources};
}

void UnregisterNativeModule(const std::string& path) { Registry().erase(path); }

bool CopyNativeModuleRegistration(const std::string& path, const std::string& copy) {
    const auto found = Registry().find(path);
    if (found == Registry().end()) return false;
    // The two entries are independent afterwards: unregistering one path leaves the other usable.
    const NativeModule module = found->second;
    Registry()[copy] = module;
    return true;
}

// Passes even a path nobody registered; LoadCheckedModuleLibrary reports that one.
bool CheckModuleFile(const std::string&, std::string&) { return true; }

ModuleLibrary* LoadCheckedModuleLibrary(const std::string& path, std::string& error) {
    const auto found = Registry().find(path);
    if (found == Registry().end()) {
        error = path + ": cannot be loaded: no module of that path is linked into this program";
        return nullptr;
    }
    // Each load makes a separate object, even for the same path, to be released with
    // CloseModuleLibrary.
    return new ModuleLibrary{found->second};
}

ToyExportTable ModuleLibraryExports(ModuleLibrary* library) {
    return library ? library->module.exports : ToyExportTable{};
}

const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library) {
    return library ? library->module.resources : nullptr;
}

void CloseModuleLibrary(ModuleLibrary* library) { delete library; }

// With begin and end both 0, Contains answers false for every pointer.
ModuleAddressRange ModuleLibraryAddressRange(const ModuleLibrary*) { return {}; }
