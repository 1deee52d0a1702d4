// A small ornament toy with one fault, for the table of broken toys that "Wumple.exe --check"
// must name (test_check_broken.py). The build makes one module per fault from this file,
// choosing it with one definition:
//   BROKEN_NONE          nothing wrong: the control row
//   BROKEN_KIND_65       a toy of kind 65, which the tree never hangs
//   BROKEN_NO_CONTRACT   kind 62, but a plain ToySprite without the variant operations
//   BROKEN_NO_STRIP      its resource script leaves the strip out (BrokenToy.rc)
//   BROKEN_NO_HANGING    its strip loses the "HangingA" group
//   BROKEN_CRASH         GetSprite writes through a wild pointer
// A module without GetSprite is made from BROKEN_NONE with BrokenToyNoSprite.def.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Allocator.h"
#include "Filmstrip.h"
#include "OrnamentToy.h"
#include "ToyExports.h"
#include "XDownload.h"

namespace {

constexpr const char* kClassName = "Sprite_Broken_X1";

#if defined(BROKEN_KIND_65)
constexpr int32_t kKind = 65;
#else
constexpr int32_t kKind = kKindBauble;
#endif

#if defined(BROKEN_NO_CONTRACT)
class Sprite_Broken_X1 : public ToySprite {
public:
    Sprite_Broken_X1() { SetAdjValue(kAdjKindCode, kKind); }
};
#else
class Sprite_Broken_X1 : public OrnamentToy {
public:
    Sprite_Broken_X1() { SetAdjValue(kAdjKindCode, kKind); }
    void SetVariantA(int32_t value) override { m_variantA = value; }
    int32_t GetVariantA() const override { return m_variantA; }
    void SetVariantB(int32_t value) override { m_variantB = value; }
    int32_t GetVariantB() const override { return m_variantB; }

private:
    int32_t m_variantA = 0;
    int32_t m_variantB = 0;
};
#endif

} // namespace

extern "C" {

uint32_t GetDLLVersion() { return kToyDllVersion; }

bool GetLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries) {
    const bool listed = XDownload::GetDefaultLoadInfoFromDLL(list, type, text, libraries);
    delete libraries;
    return listed;
}

Filmstrip* GetFilmstrip(LoadInfo& info, XLibraryList* libraries) {
    if (info.m_loadIndex != 0) return nullptr;
    Filmstrip* strip = XDownload::GetFilmstripFromDLL(kClassName, libraries);
#if defined(BROKEN_NO_HANGING)
    if (strip != nullptr) {
        auto& entries = strip->m_entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const FilmstripEntry& e) { return std::strcmp(e.m_name, "HangingA") == 0; }),
                      entries.end());
    }
#endif
    return strip;
}

XDownload* GetSprite(LoadInfo& info, XLibraryList* libraries) {
#if defined(BROKEN_CRASH)
    static volatile uintptr_t wild = 16; // read at run time, so the compiler cannot see it
    *reinterpret_cast<volatile int*>(wild) = 1;
#endif
    if (info.m_loadIndex != 0) return nullptr;
    void* storage = VornNew(sizeof(Sprite_Broken_X1));
    if (storage == nullptr) return nullptr;
    XDownload* sprite = new (storage) Sprite_Broken_X1();
    sprite->DoInitDownload(info, libraries);
    return sprite;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}

} // extern "C"
