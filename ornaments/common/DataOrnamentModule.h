// The four functions of an ornament module made from pictures: DataOrnamentModule<design>
// offers one object, a DataOrnament of that design (or of a class of the ornament's own that
// derives from it and is made from the design), whose class is named design.className in the
// module's load-info record and resources. Each module's generated NAME_design.cpp defines its
// table: kNAMEExports = DataOrnamentModule<kDesign>::kExports.
#pragma once

#include <cstdint>
#include <new>

#include "Allocator.h"
#include "DataOrnament.h"
#include "OrnamentDesign.h"
#include "ToyExports.h"

class Filmstrip;
class XDownload;

// Lists the module's one object (load index 0) from its load-info resource, through the host's
// reader, and deletes `libraries`.
bool ListOrnamentLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries);
// The strip of `design` for load index 0, read by the host from the module's resources; null
// for any other index.
Filmstrip* ReadOrnamentFilmstrip(const OrnamentDesign& design, LoadInfo& info, XLibraryList* libraries);
// A new Sprite(design) for load index 0, storage from VornNew; null for any other index or when
// the allocator has nothing left.
template <class Sprite>
XDownload* MakeDataOrnament(const OrnamentDesign& design, LoadInfo& info, XLibraryList* libraries) {
    if (info.m_loadIndex != 0) return nullptr;
    void* storage = VornNew(sizeof(Sprite));
    if (storage == nullptr) return nullptr;
    XDownload* sprite = new (storage) Sprite(design);
    sprite->DoInitDownload(info, libraries);
    return sprite;
}

template <const OrnamentDesign& kDesign, class Sprite = DataOrnament>
struct DataOrnamentModule {
    static uint32_t GetDLLVersion() { return kToyDllVersion; }
    static bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries) {
        return ListOrnamentLoadInfo(list, type, text, libraries);
    }
    static Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries) {
        return ReadOrnamentFilmstrip(kDesign, info, libraries);
    }
    static XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries) {
        return MakeDataOrnament<Sprite>(kDesign, info, libraries);
    }
    static constexpr ToyExportTable kExports = {&GetDLLVersion, &GetLoadInfo, &GetFilmstrip, &GetSprite};
};
