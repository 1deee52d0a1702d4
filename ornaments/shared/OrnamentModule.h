// The four functions of a sample ornament module. The ornaments differ only in their sprite
// class, so one template serves them all: OrnamentModule<Sprite> offers one object, a Sprite,
// whose class is named Sprite::kClassName in the module's load-info record and resources.
// Each ornament's module table is OrnamentModule<Sprite>::kExports (e.g. BaubleModule.cpp).
#pragma once

#include <cstdint>
#include <new>

#include "Allocator.h"
#include "HostTypes.h"
#include "ToyExports.h"
#include "XDownload.h"

class Filmstrip;

// Lists the module's one object (load index 0) from its load-info resource, through the host's
// reader, and deletes `libraries`.
bool ListOrnamentLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                          XLibraryList* libraries);
// The strip of class `className` for load index 0, read by the host from the module's
// resources; null for any other index.
Filmstrip* ReadOrnamentFilmstrip(const char* className, LoadInfo& info,
                                 XLibraryList* libraries);

template <class Sprite>
struct OrnamentModule {
    static uint32_t GetDLLVersion() { return kToyDllVersion; }

    static bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                            XLibraryList* libraries)
    {
        return ListOrnamentLoadInfo(list, type, text, libraries);
    }

    // The strip as the resources hold it: the first look; the sprite repaints it for its
    // variant values.
    static Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
    {
        return ReadOrnamentFilmstrip(Sprite::kClassName, info, libraries);
    }

    // A new sprite for load index 0, storage from VornNew; null for any other index or when
    // the allocator has nothing left.
    static XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
    {
        if (info.m_loadIndex != 0)
            return nullptr;
        void* storage = VornNew(sizeof(Sprite));
        if (storage == nullptr)
            return nullptr;
        XDownload* sprite = new (storage) Sprite();
        sprite->DoInitDownload(info, libraries);
        return sprite;
    }

    static constexpr ToyExportTable kExports = {&GetDLLVersion, &GetLoadInfo, &GetFilmstrip,
                                                &GetSprite};
};
