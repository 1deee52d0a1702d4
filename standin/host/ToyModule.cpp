// One loaded toy module: its exports, and making its objects the way the host does.
#include "ToyModule.h"

#include <cstring>

#include "AlpoSprite.h"
#include "CallGuard.h"
#include "Filmstrip.h"
#include "ModuleLibrary.h"

namespace {
template <class Fn>
bool Resolve(ModuleLibrary* library, const char* name, Fn& out, const std::string& path,
             std::string& error) {
    out = reinterpret_cast<Fn>(FindModuleExport(library, name));
    if (!out)
        error = path + ": missing export " + name +
                " (a toy exports GetDLLVersion, GetFilmstrip, GetLoadInfo and GetSprite by name)";
    return out != nullptr;
}

// A sprite that has no strip of its own gets the one GetFilmstrip made; the sprite owns it
// from then on. A strip nobody took is deleted.
XDownload* GiveStrip(XDownload* object, Filmstrip* strip) {
    auto* sprite = dynamic_cast<AlpoSprite*>(object);
    if (sprite && !sprite->m_filmstrip) {
        sprite->m_filmstrip = strip;
        strip = nullptr;
    }
    delete strip;
    return object;
}

void CopyText(char* to, std::size_t size, const char* from) {
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}
} // namespace

std::unique_ptr<ToyModule> ToyModule::Open(const std::string& path, std::string& error) {
    ModuleLibrary* library = OpenModuleLibrary(path, error);
    if (!library) return nullptr;
    std::unique_ptr<ToyModule> module(new ToyModule);
    module->m_path = path;
    module->m_library = library;
    ToyModuleExports& e = module->m_exports;
    if (!Resolve(library, "GetDLLVersion", e.getDLLVersion, path, error) ||
        !Resolve(library, "GetLoadInfo", e.getLoadInfo, path, error) ||
        !Resolve(library, "GetFilmstrip", e.getFilmstrip, path, error) ||
        !Resolve(library, "GetSprite", e.getSprite, path, error))
        return nullptr;
    module->m_libraries =
        std::make_unique<XLibraryList>(ModuleLibraryResources(library), path.c_str());
    return module;
}

ToyModule::~ToyModule() {
    m_libraries.reset();
    CloseModuleLibrary(m_library);
}

LoadInfo ToyModule::InfoFor(int32_t loadIndex, ELoadType type) {
    pfvector<LoadInfo> listed;
    // GetLoadInfo deletes the list it is given, so it gets one of its own.
    auto* forListing = new XLibraryList(ModuleLibraryResources(m_library), m_path.c_str());
    m_exports.getLoadInfo(listed, type, m_path.c_str(), forListing);
    for (LoadInfo info : listed) {
        if (info.m_loadIndex != loadIndex) continue;
        if (!info.m_modulePath[0]) CopyText(info.m_modulePath, sizeof info.m_modulePath, m_path.c_str());
        return info;
    }
    LoadInfo made{};
    made.m_loadIndex = loadIndex;
    CopyText(made.m_modulePath, sizeof made.m_modulePath, m_path.c_str());
    return made;
}

XDownload* ToyModule::Create(int32_t loadIndex, ELoadType type) {
    LoadInfo info = InfoFor(loadIndex, type);
    Filmstrip* strip = m_exports.getFilmstrip(info, m_libraries.get());
    XDownload* object = m_exports.getSprite(info, m_libraries.get());
    return GiveStrip(object, strip);
}

XDownload* ToyModule::CreateGuarded(int32_t loadIndex, ELoadType type, std::string& crash) {
    const char* operation = "GetLoadInfo";
    std::string fault;
    LoadInfo info{};
    Filmstrip* strip = nullptr;
    XDownload* object = nullptr;
    const bool ran = CallGuarded(
        [&] {
            info = InfoFor(loadIndex, type);
            operation = "GetFilmstrip";
            strip = m_exports.getFilmstrip(info, m_libraries.get());
            operation = "GetSprite";
            object = m_exports.getSprite(info, m_libraries.get());
        },
        fault);
    if (!ran) {
        crash = std::string("crashed in ") + operation + " (" + fault + ")";
        return nullptr; // what the toy half made is left alone: it may be broken
    }
    return GiveStrip(object, strip);
}
