// The star module: what it offers, its strip and its sprite.
#include "StarModule.h"

#include <new>

#include "Allocator.h"
#include "StarSprite.h"
#include "ToyExports.h"

namespace star {

uint32_t GetDLLVersion()
{
    return kToyDllVersion;
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                 XLibraryList* libraries)
{
    // The host reads the module's load-info record (RCDATA 1003); the list is ours to delete.
    const bool listed = XDownload::GetDefaultLoadInfoFromDLL(list, type, text, libraries);
    delete libraries;
    return listed;
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries)
{
    if (info.m_loadIndex != 0)
        return nullptr;
    return XDownload::GetFilmstripFromDLL(kClassName, libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries)
{
    if (info.m_loadIndex != 0)
        return nullptr;
    void* storage = VornNew(sizeof(Sprite_Star_X1));
    if (storage == nullptr)
        return nullptr;
    XDownload* sprite = new (storage) Sprite_Star_X1();
    sprite->DoInitDownload(info, libraries);
    return sprite;
}

} // namespace star
