// Stand-in host: one loaded toy module, its four exports, and making its objects.
//
// A ToyModule keeps the library list it hands to the module's GetFilmstrip and GetSprite
// (objects keep a pointer to it), so it must outlive every object made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "HostTypes.h"
#include "ModuleLibrary.h"
#include "ToyExports.h"

class XDownload;

class ToyModule {
public:
    // The module known by `path`, loaded from `file` (usually the same; ModuleLoader.h).
    // Null, with `error` saying why, when the module cannot be opened or lacks an export.
    static std::unique_ptr<ToyModule> Open(const std::string& path, const std::string& file, std::string& error);
    static std::unique_ptr<ToyModule> Open(const std::string& path, std::string& error) {
        return Open(path, path, error);
    }
    ~ToyModule();
    ToyModule(const ToyModule&) = delete;
    ToyModule& operator=(const ToyModule&) = delete;

    const std::string& Path() const { return m_path; }
    const std::string& File() const { return m_file; }
    // Where the module's image lies in memory (ModuleLibrary.h); empty when it is linked in.
    ModuleAddressRange AddressRange() const;
    const ToyExportTable& Exports() const { return m_exports; }
    XLibraryList* Libraries() const { return m_libraries.get(); }

    // The load-info record of object `loadIndex`: the one the module lists, or, when it
    // lists none of that index, one made from the path and the index alone.
    LoadInfo InfoFor(int32_t loadIndex, ELoadType type = kLoadFromScene);
    // Makes object `loadIndex` through GetFilmstrip and GetSprite and gives a sprite its
    // strip. Null when the module makes nothing.
    XDownload* Create(int32_t loadIndex, ELoadType type = kLoadFromScene);
    // The same with every call into the module guarded (CallGuard.h): null, with `crash`
    // saying "crashed in GetSprite (an access violation ...)", when one of them crashed.
    XDownload* CreateGuarded(int32_t loadIndex, ELoadType type, std::string& crash);

private:
    ToyModule() = default;

    std::string m_path;
    std::string m_file;
    ModuleLibrary* m_library = nullptr;
    ToyExportTable m_exports{};
    std::unique_ptr<XLibraryList> m_libraries;
};
