// One loaded toy module: its exports, and making its objects the way the host does.
#include "ToyModule.h"

#include <cstring>

#include "AlpoSprite.h"
#include "CallGuard.h"
#include "Filmstrip.h"
#include "ModuleLibrary.h"

namespace {
// The name of the first export `exports` lacks, in the order the host asks for them; null
// when it has all four.
const char* FirstMissingExport(const ToyExportTable& exports) {
    if (!exports.getDLLVersion) return "GetDLLVersion";
    if (!exports.getLoadInfo) return "GetLoadInfo";
    if (!exports.getFilmstrip) return "GetFilmstrip";
    if (!exports.getSprite) return "GetSprite";
    return nullptr;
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

std::unique_ptr<ToyModule> ToyModule::Open(const std::string& path, const std::string& file, std::string& error) {
    ModuleLibrary* library = OpenModuleLibrary(file, error);
    if (!library) return nullptr;
    std::unique_ptr<ToyModule> module(new ToyModule);
    module->m_path = path;
    module->m_file = file;
    module->m_library = library;
    module->m_exports = ModuleLibraryExports(library);
    if (const char* missing = FirstMissingExport(module->m_exports)) {
        error = path + ": missing export " + missing +
                " (a toy exports GetDLLVersion, GetFilmstrip, GetLoadInfo and GetSprite by name)";
        return nullptr;
    }
    module->m_libraries = std::make_unique<XLibraryList>(ModuleLibraryResources(library), path.c_str());
    return module;
}

ToyModule::~ToyModule() {
    m_libraries.reset();
    CloseModuleLibrary(m_library);
}

ModuleAddressRange ToyModule::AddressRange() const { return ModuleLibraryAddressRange(m_library); }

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
        // What the toy half made is left alone: it may be broken. The strip GetFilmstrip
        // returned before a crash in GetSprite is whole, and the host's.
        if (strip && std::strcmp(operation, "GetSprite") == 0) delete strip;
        return nullptr;
    }
    return GiveStrip(object, strip);
}
