// XDownload: the root of every object a module can hand to the host, and the host's module
// loader statics. Its table holds exactly the destructor, then DoInitDownload.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Allocator.h"
#include "HostTypes.h"

class Filmstrip;

class HOST_API XDownload {
public:
    XDownload();
    virtual ~XDownload();
    // Binds the object to the module and object it was made from.
    virtual void DoInitDownload(LoadInfo& info, XLibraryList* libraries);

    // Storage of every downloaded object comes from the host allocator.
    static void* operator new(std::size_t size) { return VornNew(size); }
    static void* operator new(std::size_t, void* storage) { return storage; }
    static void operator delete(void* storage) { VornDelete(storage); }
    static void operator delete(void*, void*) {}

    // Fills `list` from the module's load-info resource; false when there is none.
    static bool GetDefaultLoadInfoFromDLL(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                                          XLibraryList* libraries);
    // Builds the filmstrip named after `className`; null when the module has no such strip.
    static Filmstrip* GetFilmstripFromDLL(const char* className, XLibraryList* libraries);
    // Makes object `loadIndex` of the module at `modulePath`; null when it cannot.
    static XDownload* DLLNew(ELoadType type, const char* modulePath, int32_t loadIndex);

    char m_modulePath[512]; // the module this object was made from
    int32_t m_loadIndex;    // which object of that module
    XLibraryList* m_libraries;
};

class HOST_API XSound : public XDownload {
public:
    XSound();
    ~XSound() override;
    // Asks the host to play clip `index` of the object's sounds list.
    virtual DxSHandle PlaySoundIndex(int32_t index, bool loop, int32_t volume, int32_t pan, int32_t delay);
};
