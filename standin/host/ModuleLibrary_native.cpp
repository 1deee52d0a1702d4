// "Opening" toy modules natively: a table of modules linked into the program, by path.
#include "ModuleLibrary.h"

#include <cstring>
#include <map>

namespace {
// Opens modules by looking their path up in a process-wide table, so a path must be registered
// before it is opened; each open hands out its own heap object holding a copy of the table row.
struct NativeModule {
    const NativeExport* exports;
    const ModuleResources* resources;
};

// The function-local static is built on first use, so registering also works from another file's
// static initialiser.
std::map<std::string, NativeModule>& Registry() {
    static std::map<std::string, NativeModule> modules;
    return modules;
}
} // namespace

struct ModuleLibrary {
    NativeModule module;
};

void RegisterNativeModule(const std::string& path, const NativeExport* exports,
                          const ModuleResources* resources) {
    // Registering a path again replaces its row; libraries already open keep the pointers they
    // copied.
    Registry()[path] = NativeModule{exports, resources};
}

void UnregisterNativeModule(const std::string& path) { Registry().erase(path); }

ModuleLibrary* OpenModuleLibrary(const std::string& path, std::string& error) {
    const auto found = Registry().find(path);
    if (found == Registry().end()) {
        error = path + ": cannot be loaded: no module of that path is linked into this program";
        return nullptr;
    }
    return new ModuleLibrary{found->second};
}

ExportAddress FindModuleExport(ModuleLibrary* library, const char* name) {
    if (!library || !name) return nullptr;
    for (const NativeExport* row = library->module.exports; row && row->name; ++row)
        if (std::strcmp(row->name, name) == 0) return row->address;
    return nullptr;
}

const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library) {
    return library ? library->module.resources : nullptr;
}

// Frees only the copied row: the path stays registered and can be opened again.
void CloseModuleLibrary(ModuleLibrary* library) { delete library; }
