// XDownload::DLLNew and the stand-in's cache of open toy modules (see ModuleLoader.h).
#include "ModuleLoader.h"

#include <map>
#include <memory>

#include "AlpoSprite.h"
#include "Scene.h"
#include "ToyModule.h"
#include "XDownload.h"

namespace {

// Allocated once and never freed, so modules still open at program exit are not closed during
// static destruction, when objects made from them may still exist.
std::map<std::string, std::unique_ptr<ToyModule>>& OpenModules() {
    static auto* modules = new std::map<std::string, std::unique_ptr<ToyModule>>();
    return *modules;
}

std::map<std::string, std::string>& ModuleFiles() {
    static auto* files = new std::map<std::string, std::string>();
    return *files;
}

std::string& LastError() {
    static std::string error;
    return error;
}

} // namespace

// On success `error` is not written, so a caller that reads it afterwards must clear it first. The
// cache is searched by path alone: a file newly named with SetModuleFile has no effect while the
// path is open.
ToyModule* LoadedToyModule(const std::string& path, std::string& error) {
    auto& modules = OpenModules();
    const auto found = modules.find(path);
    if (found != modules.end()) return found->second.get();
    std::unique_ptr<ToyModule> module = ToyModule::Open(path, ModuleFile(path), error);
    if (!module) return nullptr;
    // Taken before the move, which leaves `module` null.
    ToyModule* opened = module.get();
    modules.emplace(path, std::move(module));
    return opened;
}

void SetModuleFile(const std::string& path, const std::string& file) {
    if (file.empty() || file == path)
        ModuleFiles().erase(path);
    else
        ModuleFiles()[path] = file;
}

// The result refers either to the stored file name or to the caller's own `path`, so it must not
// outlive that argument or a later SetModuleFile for the path.
const std::string& ModuleFile(const std::string& path) {
    const auto found = ModuleFiles().find(path);
    return found == ModuleFiles().end() ? path : found->second;
}

// Erasing the entry destroys the ToyModule, which frees its library list before it closes the
// library.
void CloseToyModule(const std::string& path) { OpenModules().erase(path); }

ToyModule* OpenToyModule(const std::string& path) {
    const auto found = OpenModules().find(path);
    return found == OpenModules().end() ? nullptr : found->second.get();
}

const std::string& LastModuleLoadError() { return LastError(); }

XDownload* XDownload::DLLNew(ELoadType type, const char* modulePath, int32_t loadIndex) {
    // A reference to the shared text: what LoadedToyModule writes into it is what
    // LastModuleLoadError returns.
    std::string& error = LastError();
    error.clear();
    if (modulePath == nullptr || *modulePath == '\0') {
        error = "no module path given";
        return nullptr;
    }
    ToyModule* module = LoadedToyModule(modulePath, error);
    if (module == nullptr) return nullptr;
    XDownload* object = module->Create(loadIndex, type);
    if (object == nullptr) {
        error = std::string(modulePath) + ": made no object of load index " + std::to_string(loadIndex);
        return nullptr;
    }
    // Only sprites enter the scene; an object of another kind is returned as made.
    if (AlpoSprite* sprite = dynamic_cast<AlpoSprite*>(object)) {
        if (!scene::Add(sprite, nullptr, sprite->GetDrawPoint())) {
            error = std::string(modulePath) + ": the scene has no room for another sprite";
            // The caller never sees this object, so it is deleted here; its module stays open in
            // the cache.
            delete object;
            return nullptr;
        }
    }
    return object;
}
