// Windows: gives a loaded toy the scene's frame clock in place of the system's tick count.
//
// A toy module reads the time through its import of KERNEL32.dll's GetTickCount. Right after
// loading a module, the stand-in rewrites that one slot of the module's import address table
// to point at SceneGetTickCount, so the toy runs on the scene's clock (Scene.h), exactly as the
// native build does, and a replayed script does not depend on the wall clock. Imports by
// ordinal and modules that do not import GetTickCount are left as they are.
#include <windows.h>

#include <cstring>

#include "Scene.h"
#include "SceneClockImport.h"

namespace {

DWORD WINAPI SceneGetTickCount() { return scene::SceneMilliseconds(); }

template <class T>
T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

// The import descriptor of `dll` (compared without case), or null.
IMAGE_IMPORT_DESCRIPTOR* ImportsFrom(HMODULE module, const char* dll) {
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(module);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto* nt = At<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); d->Name != 0; ++d)
        if (lstrcmpiA(At<const char>(module, d->Name), dll) == 0) return d;
    return nullptr;
}

// Points the import slot of `function` from `dll` at `replacement`; false when there is none.
bool RedirectImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    IMAGE_IMPORT_DESCRIPTOR* d = ImportsFrom(module, dll);
    if (!d || d->FirstThunk == 0) return false;
    // The names are in the original thunks; without them (a bound image) the slots are
    // addresses only and cannot be told apart.
    const DWORD namesRva = d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk;
    auto* names = At<IMAGE_THUNK_DATA>(module, namesRva);
    auto* slots = At<IMAGE_THUNK_DATA>(module, d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
        DWORD was = 0;
        if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was)) return false;
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
        return true;
    }
    return false;
}

} // namespace

bool GiveModuleTheSceneClock(void* module) {
    return module && RedirectImport(static_cast<HMODULE>(module), "KERNEL32.dll", "GetTickCount",
                                    reinterpret_cast<void*>(&SceneGetTickCount));
}
