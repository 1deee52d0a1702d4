// Opening toy modules on Windows: LoadLibrary by path, exports by name. Why a module cannot
// be loaded is said in words: the whole file is checked first (ModuleFileProbe.h), so that no
// malformed file reaches the loader, and the few errors LoadLibrary gives for a sound file
// are translated. Every module opened reads
// the scene's frame clock as its tick count (SceneClockImport.h).
#include "ModuleLibrary.h"

#include <windows.h>

#include "ModuleFileProbe.h"
#include "SceneClockImport.h"

namespace {

// The first DLL the module imports that cannot be found, or empty.
std::string MissingImport(const std::vector<std::string>& imports) {
    for (const std::string& name : imports) {
        if (GetModuleHandleA(name.c_str()) != nullptr) continue;
        HMODULE found = LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (found == nullptr) return name;
        FreeLibrary(found);
    }
    return {};
}

std::string WindowsText(DWORD code) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                   sizeof text, nullptr);
    std::string words(text, n);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words.empty() ? "Windows refused to load it" : words;
}

// Wine answers "Not enough memory" for some files it cannot map: said so only when the
// address space the image asks for cannot be had.
std::string MemoryRefusal(const std::string& path) {
    const uint32_t size = ProbeModuleFile(path).imageSize;
    void* reserved = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (reserved == nullptr)
        return "not enough memory: its image needs " + std::to_string(size) +
               " bytes of address space (SizeOfImage), more than is free";
    VirtualFree(reserved, 0, MEM_RELEASE);
    return "Windows refused it, answering \"Not enough memory\" though its " + std::to_string(size) +
           "-byte image fits: the file is damaged in a way this check does not know";
}

std::string WhyNotLoaded(DWORD code, const std::string& path) {
    switch (code) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return MemoryRefusal(path);
    case ERROR_MOD_NOT_FOUND: {
        const std::string missing = MissingImport(ProbeModuleFile(path).imports);
        return missing.empty() ? "a DLL it imports cannot be found"
                               : "it imports " + missing + ", which cannot be found";
    }
    case ERROR_PROC_NOT_FOUND:
        return "it imports a function that the host or a DLL does not export (built against "
               "another host?)";
    case ERROR_BAD_EXE_FORMAT: return "not a 32-bit Windows DLL";
    case ERROR_DLL_INIT_FAILED: return "its DllMain refused to load (returned FALSE)";
    case ERROR_NOACCESS: return "it crashed while loading (in DllMain or a constructor)";
    default: return WindowsText(code);
    }
}

} // namespace

struct ModuleLibrary {
    HMODULE handle;
};

bool CheckModuleFile(const std::string& path, std::string& error) {
    const ModuleFileFacts facts = ProbeModuleFile(path);
    if (facts.problem.empty()) return true;
    error = path + ": cannot be loaded: " + facts.problem;
    return false;
}

ModuleLibrary* LoadCheckedModuleLibrary(const std::string& path, std::string& error) {
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = LoadLibraryA(path.c_str());
    const DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!handle) {
        error = path + ": cannot be loaded: " + WhyNotLoaded(code, path);
        return nullptr;
    }
    GiveModuleTheSceneClock(handle);
    return new ModuleLibrary{handle};
}

namespace {
// The export `name` as a function of type Fn; null when the module has none of that name.
template <class Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
} // namespace

ToyExportTable ModuleLibraryExports(ModuleLibrary* library) {
    if (!library) return {};
    return ToyExportTable{
        Export<GetDLLVersionFn>(library->handle, "GetDLLVersion"),
        Export<GetLoadInfoFn>(library->handle, "GetLoadInfo"),
        Export<GetFilmstripFn>(library->handle, "GetFilmstrip"),
        Export<GetSpriteFn>(library->handle, "GetSprite"),
    };
}

const ModuleResources* ModuleLibraryResources(const ModuleLibrary* library) {
    return library ? reinterpret_cast<const ModuleResources*>(library->handle) : nullptr;
}

void CloseModuleLibrary(ModuleLibrary* library) {
    if (!library) return;
    FreeLibrary(library->handle);
    delete library;
}

ModuleAddressRange ModuleLibraryAddressRange(const ModuleLibrary* library) {
    if (!library) return {};
    // The mapped image begins with its headers, as the loader checked them: the DOS header
    // leads to the PE header, whose SizeOfImage is how much the image spans from its base.
    const auto* image = reinterpret_cast<const uint8_t*>(library->handle);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image + dos->e_lfanew);
    const auto begin = reinterpret_cast<uintptr_t>(image);
    return ModuleAddressRange{begin, begin + nt->OptionalHeader.SizeOfImage};
}
