// The module's boundary toward the host: its version, its object list, the strip of an
// object and the making of an object. Nothing is kept between calls.
#include "ModuleExports.h"

#include <new>

#include "ClassNames.h"
#include "Sprite_Yulewood_X1.h"
#include "XDownload_Record.h"

namespace {
// Storage from the host allocator, the object built in it; null when there is no storage.
template <class Object>
XDownload* MakeInHostStorage() {
    void* storage = VornNew(sizeof(Object));
    if (!storage) return nullptr;
    return new (storage) Object;
}
} // namespace

namespace yulewood {

uint32_t GetDLLVersion() { return kToyDllVersion; }

// The host reads the list from the module's load-info resource; the module owns `libraries`
// from here on, whatever the host answered.
bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries) {
    const bool filled = XDownload::GetDefaultLoadInfoFromDLL(list, type, text, libraries);
    delete libraries;
    return filled;
}

// An index the class-name table does not know gets no strip, as GetSprite makes no object.
Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries) {
    const uint32_t index = static_cast<uint32_t>(info.m_loadIndex);
    if (index >= kLoadIndexCount) return nullptr;
    return XDownload::GetFilmstripFromDLL(g_ClassNames[index], libraries);
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries) {
    const uint32_t index = static_cast<uint32_t>(info.m_loadIndex);
    if (index >= kLoadIndexCount) return nullptr;
    XDownload* object = index == 0 ? MakeInHostStorage<Sprite_Yulewood_X1>() : MakeInHostStorage<XDownload_Record>();
    if (!object) return nullptr;
    object->DoInitDownload(info, libraries);
    return object;
}

} // namespace yulewood

const ToyExportTable kYulewoodExports = {&yulewood::GetDLLVersion, &yulewood::GetLoadInfo, &yulewood::GetFilmstrip,
                                         &yulewood::GetSprite};
