// A 32-bit Windows DLL (PE32) as the stand-in host's module check and toyinspect read it. Both
// read it here, so that a damaged file gets the same words from either.
//
// All numbers little-endian; "rva" is an address relative to the image's base once mapped.
//   offset           width  field
//   0                2      "MZ"
//   60               u32    e_lfanew: the file offset of the PE signature
//   sig              4      "PE\0\0"
//   sig+4            COFF file header, 20 bytes:
//     +0             u16    machine (0x14C i386)
//     +2             u16    number of sections
//     +16            u16    size of the optional header
//     +18            u16    characteristics (0x2000 DLL)
//   sig+24           PE32 optional header:
//     +0             u16    magic (0x10B PE32; 0x20B PE32+, 64-bit)
//     +16            u32    entry point rva
//     +28            u32    image base
//     +32            u32    section alignment (in memory)
//     +36            u32    file alignment (in the file)
//     +56            u32    size of the image in memory
//     +60            u32    size of the headers in the file
//     +92            u32    number of data directories (the loader reads up to 16 of them,
//                           wherever the optional header ends)
//     +96            8 each data directories: u32 rva, u32 size; 0 exports, 1 imports,
//                           2 resources, 5 base relocations, 9 thread-local storage
//   after it         the section table, 40 bytes a section:
//     +0             8      name, NUL-padded
//     +8             u32    virtual size
//     +12            u32    rva
//     +16            u32    size of the stored data
//     +20            u32    file offset of the stored data
// Export directory (40 bytes): u32 name rva at 12, u32 ordinal base at 16, u32 function count
// at 20, u32 name count at 24, u32 rva of the function table at 28, of the name table at 32,
// of the name ordinals (u16 each) at 36.
// Import descriptor (20 bytes, a list ended by one whose name or first thunk is 0): u32 rva of
// the name thunks at 0, u32 name rva at 12, u32 rva of the address thunks at 16; a thunk is a
// u32, 0 at the end, with the high bit an ordinal, else the rva of a u16 hint and a name.
// Base relocation block: u32 page rva, u32 block size (8 + 2 an entry), then u16 entries:
// type in the high 4 bits (0 padding, 3 a 32-bit address), offset into the page below.
// TLS directory (24 bytes): addresses (image base included) of the template's start and end,
// the index and the callback list (ended by 0).
//
// Windows refuses, or a loader trips over, any file that breaks one of these rules; Faults()
// checks them all before anything is handed to a loader:
//   at most 96 sections; file alignment a power of two from 512 to 65536, section alignment a power of two no
//   smaller (below 4096 the two are equal); the headers' size within the file and covering
//   the section table; each section's stored data within the file; sections in rva order,
//   each at a multiple of the section alignment, after the headers and the section before;
//   the image size covering every section and under 2 GiB; the directories read within the
//   sections' stored data, and what they point at too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pe {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kFlagDll = 0x2000;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;

enum DirectoryIndex : uint32_t { kExports = 0, kImports = 1, kResources = 2, kRelocations = 5, kTls = 9 };
constexpr uint32_t kDirectorySlots = 16;

struct Section {
    std::string name;
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
};

struct Directory {
    uint32_t rva = 0;
    uint32_t size = 0;
    bool Present() const { return rva != 0 || size != 0; }
};

// A reason in words why the file cannot be loaded, and where it lies in the file (a byte
// offset, or kWhole for the file as a whole). The words are the same from every tool.
struct Fault {
    static constexpr int64_t kWhole = -1;
    int64_t offset = kWhole;
    std::string text; // "truncated: the file ends inside its section table"
};

struct Export {
    std::string name;
    uint32_t ordinal = 0;
};

// Reads a file already in memory; never reads outside it. The bytes must outlive the image.
class Image {
public:
    Image(const uint8_t* file, size_t size) : m_file(file), m_size(size) {}

    // Reads the headers and the section table; false with `fault` set when the file is no PE32
    // file at all, or ends before its section table does.
    bool ReadHeaders(Fault& fault);
    // Every fault of a file whose headers were read that a loader would meet, in its order.
    // The export tables, which a loader does not read, are read by Exports().
    std::vector<Fault> Faults() const;

    // The file bytes at `rva`, `size` of them, all within one section's stored data; null
    // when they are not.
    const uint8_t* At(uint32_t rva, uint32_t size) const;
    // A NUL-terminated string at `rva` of at most `maxLength` characters; false when it runs
    // out of its section or is longer.
    bool StringAt(uint32_t rva, size_t maxLength, std::string& out) const;
    // The file offset of `rva`, or -1.
    int64_t FileOffset(uint32_t rva) const;

    // The DLLs the import table names, in its order (of a file with no faults).
    std::vector<std::string> ImportNames() const;
    // The exports by name and the module's name, as GetProcAddress finds them; false with
    // `fault` set when the export tables are not where they are said to be.
    bool Exports(std::vector<Export>& exports, std::string& moduleName, Fault& fault) const;

    bool IsDll() const { return (characteristics & kFlagDll) != 0; }
    const uint8_t* File() const { return m_file; }
    size_t FileSize() const { return m_size; }

    uint16_t machine = 0;
    uint16_t characteristics = 0;
    uint16_t magic = 0;
    uint32_t imageBase = 0;
    uint32_t sectionAlignment = 0;
    uint32_t fileAlignment = 0;
    uint32_t imageSize = 0;
    uint32_t headersSize = 0;
    uint32_t directoryCount = 0; // as the header counts them
    Directory directories[kDirectorySlots];
    std::vector<Section> sections;

private:
    void CheckLayout(std::vector<Fault>& faults) const;
    void CheckDirectories(std::vector<Fault>& faults) const;
    void CheckImports(std::vector<Fault>& faults) const;
    void CheckRelocations(std::vector<Fault>& faults) const;
    void CheckTls(std::vector<Fault>& faults) const;

    const uint8_t* m_file;
    size_t m_size;
    size_t m_optionalAt = 0;
    size_t m_sectionTableAt = 0;
};

} // namespace pe
