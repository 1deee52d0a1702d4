// The bauble module: what it offers, its strip and its sprite.
#include "BaubleModule.h"

#include <new>

#include "Allocator.h"
#include "BaubleSprite.h"
#include "ToyExports.h"

namespace bauble {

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
    void* storage = VornNew(sizeof(Sprite_Bauble_X1));
    if (storage == nullptr)
        return nullptr;
    XDownload* sprite = new (storage) Sprite_Bauble_X1();
    sprite->DoInitDownload(info, libraries);
    return sprite;
}

} // namespace bauble
