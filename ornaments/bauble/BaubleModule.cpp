// The bauble module: what it offers, its strip and its sprite.
#include "BaubleModule.h"

#include <cstring>
#include <new>

#include "Allocator.h"
#include "BaubleSprite.h"
#include "Filmstrip.h"
#include "ToyExports.h"

namespace bauble {

uint32_t GetDLLVersion()
{
    return kToyDllVersion;
}

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType, const char*, XLibraryList* libraries)
{
    LoadInfo info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.m_className, kClassName, sizeof info.m_className - 1);
    std::strncpy(info.m_displayName, "Bauble", sizeof info.m_displayName - 1);
    info.m_loadIndex = 0;
    if (libraries != nullptr)
        std::memcpy(info.m_modulePath, libraries->m_modulePath, sizeof info.m_modulePath);
    info.m_modulePath[sizeof info.m_modulePath - 1] = '\0';
    list.push_back(info);
    delete libraries;
    return true;
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList*)
{
    if (info.m_loadIndex != 0)
        return nullptr;
    const BaubleLook look{0};
    return BuildOrnamentStrip(kBaubleShape, &look);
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
