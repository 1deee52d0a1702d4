// Windows: the loader's own checks of toy files (LoaderCheck.h), with LoadLibrary, FreeLibrary
// and the resource functions as a host calls them.
#include "LoaderCheck.h"

// psapi.dll's names, which Windows has had since NT 4 (kernel32's K32 ones came with 7).
#define PSAPI_VERSION 1
#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Runs four checks on each toy file and prints a line for each, returning nonzero when one failed.
// RunLoaderCheck hands the path to the functions in kChecks in order, and each returns a Finding
// whose failure text decides between "ok" and "FAILED". The checks share no state of their own,
// but they run in one process and look at what it has loaded, so each frees the modules it loaded
// before it returns. The resource check first lists a module's resources through nested Windows
// callbacks, then reads each one's bytes through both kinds of load.
const char* const kExportNames[] = {"GetDLLVersion", "GetFilmstrip", "GetLoadInfo", "GetSprite"};

// What a check found: "" when it held, else what was expected and what was found.
struct Finding {
    // An empty failure is the only sign of success, so Fail must be given a text that is not
    // empty.
    std::string failure;
    std::string detail; // said after "ok" when it held
};

Finding Fail(const std::string& why) { return Finding{why, ""}; }
Finding Held(const std::string& detail) { return Finding{"", detail}; }

// Pads to eight hex digits, so a handle of 0x54 reads 0x00000054. The cast is there because %lX
// takes an unsigned long.
std::string Hex(uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

std::string WindowsError() { return "Windows error " + std::to_string(GetLastError()); }

// What the process has loaded, and the marks a DLL's load could leave behind.
struct ProcessMarks {
    // Stays 0 when the module list can't be read.
    DWORD modules = 0;
    DWORD tlsIndex = 0;   // the lowest free TLS slot
    uintptr_t handle = 0; // the number a new handle gets
    // Compares all three marks: a load that gave back its module but kept a TLS slot or a handle
    // still counts as a difference.
    bool operator==(const ProcessMarks& o) const {
        return modules == o.modules && tlsIndex == o.tlsIndex && handle == o.handle;
    }
};

// Takes a TLS slot and an event handle just to see which numbers come out, and gives both back at
// once, so that one call doesn't shift the marks of the next. Anything still held from a load in
// between would push those numbers on.
ProcessMarks Marks() {
    ProcessMarks marks;
    HMODULE modules[1024];
    DWORD bytes = 0;
    // Windows sets bytes to the size the whole list needs, not to what fitted, so the count is
    // right even past 1024 modules.
    if (EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        marks.modules = bytes / sizeof(HMODULE);
    marks.tlsIndex = TlsAlloc();
    TlsFree(marks.tlsIndex);
    if (HANDLE fresh = CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        marks.handle = reinterpret_cast<uintptr_t>(fresh);
        CloseHandle(fresh);
    }
    return marks;
}

std::string Describe(const ProcessMarks& m) {
    return std::to_string(m.modules) + " modules, TLS index " + std::to_string(m.tlsIndex) + " free, next handle " +
           Hex(m.handle);
}

// The error mode belongs to the whole process. It is changed only around the load, so that a file
// that can't be loaded gives a null handle instead of a message box that would stop the run, and
// then it is put back.
HMODULE Load(const std::string& path) {
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path.c_str());
    SetErrorMode(oldMode);
    return module;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // On success n is the length without the closing null. When the buffer is too small it is the
    // size needed, which is not below sizeof full, so the path is then returned as it came.
    return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

// The offsets of the four exports from the module's base; empty when one is missing.
std::vector<uintptr_t> ExportOffsets(HMODULE module) {
    std::vector<uintptr_t> offsets;
    for (const char* name : kExportNames) {
        const FARPROC at = GetProcAddress(module, name);
        if (!at) return {};
        // Offsets, not addresses, because a second load may land at another base: an export at
        // 0x10001230 in a module at 0x10000000 gives 0x1230 wherever the module goes.
        offsets.push_back(reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(module));
    }
    return offsets;
}

// Compares two loads of one file, with a look at the process between them. The marks are taken
// before the first load and again after its free. The second load must come after that, or it
// would show up in the marks itself.
Finding LoadFreeLoadAgain(const std::string& path) {
    const ProcessMarks before = Marks();
    HMODULE first = Load(path);
    if (!first) return Fail("expected it to load, found " + WindowsError());
    const std::vector<uintptr_t> offsets = ExportOffsets(first);
    // Freed before the offsets are looked at, so that the early return for a missing export leaves
    // nothing loaded.
    FreeLibrary(first);
    if (offsets.empty()) return Fail("expected the four exports by name, found one missing");
    // Given a full path, GetModuleHandleA looks for that very file. It adds no reference, so
    // asking doesn't keep the module loaded.
    if (GetModuleHandleA(FullPath(path).c_str()))
        return Fail("expected the module gone after FreeLibrary, found it still loaded");
    const ProcessMarks after = Marks();
    if (!(after == before))
        return Fail("expected the process as before the load once it was freed (" + Describe(before) + "), found " +
                    Describe(after));
    HMODULE second = Load(path);
    if (!second) return Fail("expected it to load again, found " + WindowsError());
    const std::vector<uintptr_t> again = ExportOffsets(second);
    FreeLibrary(second);
    if (again != offsets)
        return Fail("expected the exports at the same offsets from the base the second time, found others");
    return Held("4 exports at the same offsets both times; nothing left behind (" + Describe(after) + ")");
}

// A copy of the toy in a folder whose name is too long for 8.3, so that its short path differs
// from its long one (a toy's own name often fits 8.3 already).
std::string LongNamedCopy(const std::string& path) {
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) return "";
    const std::string folder = std::string(temp, n) + "toy loader check, a folder with a long name";
    // The result is not looked at: a folder left from an earlier run will do, and if there is no
    // folder the copy below fails and gives "".
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::size_t slash = path.find_last_of("/\\");
    // GetTempPathA's text ends in a backslash, so the folder name was joined directly, but the
    // file name needs one. Both kinds of slash end the folder part: "toys/a.dll" becomes the
    // folder, a backslash and "a.dll".
    const std::string copy = folder + "\\" + (slash == std::string::npos ? path : path.substr(slash + 1));
    return CopyFileA(path.c_str(), copy.c_str(), FALSE) ? copy : "";
}

// The file goes first, since RemoveDirectoryA takes only an empty folder. The module must be freed
// by then, because Windows won't delete a file that is mapped as a running image.
void RemoveLongNamedCopy(const std::string& copy) {
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(copy.substr(0, copy.find_last_of('\\')).c_str());
}

// Loads one copy under three spellings of its path and expects the same handle each time. Each
// successful load adds a reference, so it takes as many frees before the module can be gone.
Finding ShortAndLongPath(const std::string& path) {
    const std::string full = LongNamedCopy(path);
    if (full.empty()) return Fail("expected a copy of it in the temporary folder, found " + WindowsError());
    char shortName[MAX_PATH];
    const DWORD n = GetShortPathNameA(full.c_str(), shortName, sizeof shortName);
    // When no short path can be had, brief falls back to the full one. The line below turns that
    // into a failure, since two equal paths would prove nothing.
    const std::string brief = n > 0 && n < sizeof shortName ? std::string(shortName, n) : full;
    // The long path, its 8.3 form, and the long path in the form without the MAX_PATH limit.
    const std::string paths[] = {full, brief, "\\\\?\\" + full};
    HMODULE loaded[3] = {};
    std::string failure = brief == full ? "expected a short (8.3) path, found none for " + full : "";
    // Stops at the first failure, also one set before the loop. The slots not reached stay null
    // and are skipped when freeing.
    for (int i = 0; i < 3 && failure.empty(); ++i) {
        loaded[i] = Load(paths[i]);
        if (!loaded[i])
            failure = "expected " + paths[i] + " to load, found " + WindowsError();
        else if (loaded[i] != loaded[0])
            failure = "expected one module, found " + paths[i] + " loaded at " +
                      Hex(reinterpret_cast<uintptr_t>(loaded[i])) + " beside " +
                      Hex(reinterpret_cast<uintptr_t>(loaded[0]));
    }
    for (HMODULE module : loaded)
        if (module) FreeLibrary(module);
    // Asked before the copy is deleted, while the path still names a file.
    const bool gone = !GetModuleHandleA(full.c_str());
    RemoveLongNamedCopy(full);
    if (!failure.empty()) return Fail(failure);
    if (!gone) return Fail("expected the module gone after one free per load, found it still loaded");
    return Held("one module by " + full + ", " + brief + " and " + paths[2]);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first byte at which `mapped` differs from `file`, skipping the 4 bytes at `skip` (a
// relocated image's ImageBase); -1 when none does.
long FirstDifference(const uint8_t* mapped, const uint8_t* file, std::size_t size, std::size_t skip) {
    for (std::size_t i = 0; i < size; ++i)
        if (mapped[i] != file[i] && !(i >= skip && i < skip + 4)) return static_cast<long>(i);
    return -1;
}

// Loads the toy and compares its memory with the bytes on disk. An HMODULE is the address the
// image is mapped at, so the headers start there and each section lies at its VirtualAddress from
// it.
Finding MappedHeaders(const std::string& path) {
    const std::vector<uint8_t> file = FileBytes(path);
    // The DOS header takes 64 bytes, and e_lfanew, which says where the NT headers start, is its
    // last field.
    if (file.size() < 0x40) return Fail("expected a PE file, found " + std::to_string(file.size()) + " bytes");
    HMODULE module = Load(path);
    if (!module) return Fail("expected it to load, found " + WindowsError());
    const auto* image = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(file.data() + dos->e_lfanew);
    const std::size_t headers = nt->OptionalHeader.SizeOfHeaders;
    const bool relocated = reinterpret_cast<uintptr_t>(module) != nt->OptionalHeader.ImageBase;
    // Where ImageBase lies in the file: e_lfanew, plus 24 to the optional header, plus 28 within
    // it. With e_lfanew 128 that is byte 180, so bytes 180 to 183 are left out of the comparison.
    const std::size_t baseField = static_cast<std::size_t>(dos->e_lfanew) +
                                  offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                  offsetof(IMAGE_OPTIONAL_HEADER32, ImageBase);
    std::string failure;
    // For a module at its own base, headers is passed as the place to skip. That is one past the
    // last byte compared, so nothing is skipped.
    if (headers > file.size())
        failure = "expected the headers inside the file, found SizeOfHeaders " + std::to_string(headers);
    else if (long at = FirstDifference(image, file.data(), headers, relocated ? baseField : headers); at >= 0)
        failure = "expected the mapped headers as in the file, found byte " + std::to_string(at) + " different";
    // The resource section holds nothing the loader changes: it must be the file's too.
    std::size_t resourceBytes = 0;
    const DWORD resources = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const uint8_t*>(&nt->OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader);
    for (int i = 0; failure.empty() && i < nt->FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& s = sections[i];
        // Picks the section whose address range holds the resource directory. A file without one
        // has address 0, which lies in no section, so resourceBytes stays 0 and the check can
        // still hold.
        if (resources < s.VirtualAddress || resources >= s.VirtualAddress + s.Misc.VirtualSize) continue;
        // The smaller size, because the file pads a section and memory may extend it with zeros.
        // With 0x600 bytes in the file and 0x5A4 in memory, 0x5A4 are compared.
        resourceBytes = std::min<std::size_t>(s.SizeOfRawData, s.Misc.VirtualSize);
        if (s.PointerToRawData + resourceBytes > file.size())
            failure = "expected the resource section inside the file, found it cut short";
        else if (long at = FirstDifference(image + s.VirtualAddress, file.data() + s.PointerToRawData, resourceBytes,
                                           resourceBytes);
                 at >= 0)
            failure =
                "expected the mapped resource section as in the file, found byte " + std::to_string(at) + " different";
    }
    FreeLibrary(module);
    if (!failure.empty()) return Fail(failure);
    return Held(std::to_string(headers) + " bytes of headers and " + std::to_string(resourceBytes) +
                " bytes of resources as in the file" +
                (relocated ? ", but for the base it was relocated to" : ", at its own base"));
}

// A resource's type or name as Windows hands it to the enumeration: a number or a text.
std::string NameOf(LPCSTR name) {
    // The text is copied, so the result outlives the callback that was given the pointer. The
    // number 3 becomes "#3", which AsName turns back into 3.
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name);
}
// For a text name the result points into the string passed in, which must live as long as the
// result is used.
LPCSTR AsName(const std::string& name) {
    return name[0] == '#' ? MAKEINTRESOURCEA(std::atoi(name.c_str() + 1)) : name.c_str();
}

struct Resource {
    std::string type, name;
    WORD language;
    bool operator==(const Resource& o) const { return type == o.type && name == o.name && language == o.language; }
};

// The walk through a module's resources: type, then name, then language.
struct ResourceWalk {
    std::vector<Resource> found;
    std::string type, name;
};

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR context) {
    auto& walk = *reinterpret_cast<ResourceWalk*>(context);
    walk.found.push_back(Resource{walk.type, walk.name, language});
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR context) {
    reinterpret_cast<ResourceWalk*>(context)->name = NameOf(name);
    // Runs all its callbacks before it returns, so the name just stored still holds for each of
    // them. Returning TRUE afterwards goes on to the next name.
    EnumResourceLanguagesA(module, type, name, &OnLanguage, context);
    return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR context) {
    reinterpret_cast<ResourceWalk*>(context)->type = NameOf(type);
    EnumResourceNamesA(module, type, &OnName, context);
    return TRUE;
}

std::vector<Resource> ListResources(HMODULE module) {
    ResourceWalk walk;
    EnumResourceTypesA(module, &OnType, reinterpret_cast<LONG_PTR>(&walk));
    return walk.found;
}

bool ResourceBytes(HMODULE module, const Resource& r, std::vector<uint8_t>& out) {
    HRSRC info = FindResourceExA(module, AsName(r.type), AsName(r.name), r.language);
    if (!info) return false;
    HGLOBAL loaded = LoadResource(module, info);
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = SizeofResource(module, info);
    // A null pointer is a failure only when the resource has a size; an empty resource gives an
    // empty out.
    if (!data && size) return false;
    out.assign(data, data + size);
    return true;
}

// Keeps both loads open at once, one mapped as plain data and one as a running module, and uses
// the data-file list as the measure for both.
Finding Resources(const std::string& path) {
    HMODULE data = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!data) return Fail("expected a data-file load, found " + WindowsError());
    HMODULE normal = Load(path);
    if (!normal) {
        FreeLibrary(data);
        return Fail("expected it to load, found " + WindowsError());
    }
    const std::vector<Resource> listed = ListResources(data);
    const std::vector<Resource> listedNormally = ListResources(normal);
    std::string failure;
    if (listed.empty())
        failure = "expected resources, found none through the data-file load";
    else if (!(listed == listedNormally))
        failure = "expected the same resources both ways, found " + std::to_string(listed.size()) +
                  " through the data-file load and " + std::to_string(listedNormally.size()) +
                  " through the normal one";
    for (const Resource& r : listed) {
        if (!failure.empty()) break;
        std::vector<uint8_t> asData, asModule;
        const std::string which = r.type + " " + r.name + " (language " + std::to_string(r.language) + ")";
        if (!ResourceBytes(data, r, asData))
            failure = "expected " + which + " through the data-file load, found it missing";
        else if (!ResourceBytes(normal, r, asModule))
            failure = "expected " + which + " through the normal load, found it missing";
        else if (asData != asModule)
            failure = "expected the same bytes of " + which + " both ways, found others";
    }
    FreeLibrary(normal);
    FreeLibrary(data);
    if (!failure.empty()) return Fail(failure);
    return Held(std::to_string(listed.size()) + " resources found both ways, with the same bytes");
}

// The checks in the order they run and print. The summary line in RunLoaderCheck writes their
// number out as 4.
const struct {
    const char* name;
    Finding (*check)(const std::string& path);
} kChecks[] = {
    {"load, free, load again", &LoadFreeLoadAgain},
    {"short and long path", &ShortAndLongPath},
    {"mapped headers", &MappedHeaders},
    {"resources", &Resources},
};

} // namespace

// A failed check stops neither the later checks nor the later toys. With no paths nothing is
// printed and the result is 0.
int RunLoaderCheck(const std::vector<std::string>& toyPaths, std::ostream& out) {
    int failed = 0;
    for (const std::string& path : toyPaths) {
        int failedHere = 0;
        out << path << "\n";
        for (const auto& check : kChecks) {
            const Finding finding = check.check(path);
            out << "  " << check.name << ": "
                << (finding.failure.empty() ? "ok (" + finding.detail + ")" : "FAILED: " + finding.failure) << "\n";
            failedHere += finding.failure.empty() ? 0 : 1;
        }
        out << path << ": "
            << (failedHere ? std::to_string(failedHere) + " of 4 checks failed" : std::string("every check held"))
            << "\n";
        failed += failedHere;
    }
    return failed ? 1 : 0;
}
