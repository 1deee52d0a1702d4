// Why a file cannot be a toy module (see ModuleFileProbe.h).
#include "ModuleFileProbe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formats/ByteIo.h"

namespace {

constexpr unsigned long long kMaxRead = 64ull << 20;
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kFlagDll = 0x2000;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;

bool Has(const Bytes& b, size_t at, size_t n)
{
    return at <= b.size() && n <= b.size() - at;
}

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// The file offset of relative virtual address `rva`, or 0 when no section holds it.
size_t OffsetOf(const std::vector<Section>& sections, uint32_t rva)
{
    for (const Section& s : sections) {
        const uint32_t size = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < size && rva - s.virtualAddress < s.rawSize)
            return s.rawOffset + (rva - s.virtualAddress);
    }
    return 0;
}

std::vector<std::string> ImportNames(const Bytes& b, const std::vector<Section>& sections, uint32_t importRva)
{
    std::vector<std::string> names;
    size_t at = OffsetOf(sections, importRva);
    for (int guard = 0; at != 0 && Has(b, at, 20) && guard < 256; ++guard, at += 20) {
        const uint32_t nameRva = GetU32(&b[at + 12]);
        if (nameRva == 0)
            break;
        const size_t name = OffsetOf(sections, nameRva);
        std::string text;
        for (size_t i = name; name != 0 && i < b.size() && b[i] != 0 && text.size() < 260; ++i)
            text += static_cast<char>(b[i]);
        if (!text.empty())
            names.push_back(text);
    }
    return names;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

} // namespace

ModuleFileFacts ProbeModuleBytes(const Bytes& b, unsigned long long fileSize)
{
    ModuleFileFacts facts;
    const std::string notDll = "not a 32-bit Windows DLL: ";
    if (!Has(b, 0, 2) || b[0] != 'M' || b[1] != 'Z') {
        facts.problem = notDll + "it does not begin with the \"MZ\" of a Windows program";
        return facts;
    }
    if (!Has(b, 0, 64)) {
        facts.problem = "truncated: the file is " + std::to_string(fileSize) +
                        " bytes and ends inside the 64-byte header of a Windows program";
        return facts;
    }
    const size_t pe = GetU32(&b[60]);
    if (!Has(b, pe, 24) || std::memcmp(&b[pe], "PE\0\0", 4) != 0) {
        facts.problem = fileSize <= pe ? "truncated: the file is " + std::to_string(fileSize) +
                                             " bytes and ends before its PE header"
                                       : notDll + "it has no PE header (an old DOS program?)";
        return facts;
    }
    const uint32_t machine = GetU16(&b[pe + 4]);
    const uint32_t sectionCount = GetU16(&b[pe + 6]);
    const uint32_t optionalSize = GetU16(&b[pe + 20]);
    const uint32_t flags = GetU16(&b[pe + 22]);
    if (machine != kMachineI386) {
        facts.problem = notDll + "it is built for machine " + Hex(machine) +
                        (machine == kMachineAmd64 ? " (64-bit x86-64)" : "") +
                        ", not i386; build it with i686-w64-mingw32";
        return facts;
    }
    if ((flags & kFlagDll) == 0) {
        facts.problem = notDll + "it is a program, not a DLL";
        return facts;
    }
    const size_t optional = pe + 24;
    if (!Has(b, optional, optionalSize) || optionalSize < 96 + 8 * 2) {
        facts.problem = "truncated: the file ends inside its PE optional header";
        return facts;
    }
    const uint32_t magic = GetU16(&b[optional]);
    if (magic != kMagicPe32) {
        facts.problem = notDll + (magic == kMagicPe32Plus ? std::string("it is a 64-bit PE32+ image")
                                                          : "its optional header magic is " + Hex(magic));
        return facts;
    }
    const size_t table = optional + optionalSize;
    if (!Has(b, table, 40 * static_cast<size_t>(sectionCount))) {
        facts.problem = "truncated: the file ends inside its section table";
        return facts;
    }
    std::vector<Section> sections;
    unsigned long long needed = 0;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const size_t s = table + 40 * i;
        const Section section{GetU32(&b[s + 12]), GetU32(&b[s + 8]), GetU32(&b[s + 20]), GetU32(&b[s + 16])};
        sections.push_back(section);
        const unsigned long long end = static_cast<unsigned long long>(section.rawOffset) + section.rawSize;
        if (section.rawSize != 0 && end > needed)
            needed = end;
    }
    if (needed > fileSize) {
        facts.problem = "truncated: the file is " + std::to_string(fileSize) + " bytes, its sections need " +
                        std::to_string(needed);
        return facts;
    }
    const uint32_t importRva = GetU32(&b[optional + 96 + 8]);
    if (importRva != 0)
        facts.imports = ImportNames(b, sections, importRva);
    return facts;
}

namespace {

// How many bytes the headers take, as far as the bytes read so far tell: the DOS header, then
// the PE headers and the section table wherever e_lfanew puts them. No more than `b` holds
// once they are all in it (or once it is clear that the file is no PE image).
unsigned long long HeaderLength(const Bytes& b)
{
    if (!Has(b, 0, 64))
        return 64;
    if (b[0] != 'M' || b[1] != 'Z')
        return b.size();
    const unsigned long long pe = GetU32(&b[60]);
    if (!Has(b, pe, 24))
        return pe + 24;
    return pe + 24 + GetU16(&b[pe + 20]) + 40ull * GetU16(&b[pe + 6]);
}

// Appends bytes from `file` until `bytes` holds `length` of them or the file ends.
void ReadUpTo(std::FILE* file, unsigned long long length, Bytes& bytes)
{
    unsigned char chunk[65536];
    while (bytes.size() < length) {
        const size_t want = static_cast<size_t>(std::min<unsigned long long>(sizeof chunk, length - bytes.size()));
        const size_t n = std::fread(chunk, 1, want, file);
        if (n == 0)
            return;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

// The file's first bytes, as many as `enough` asks for after each look at those read so far
// (at most 64 MiB), and the file's size; false with `problem` set when it cannot be read.
template <class Enough>
bool ReadFileStart(const std::string& path, Enough enough, Bytes& bytes, unsigned long long& size,
                   std::string& problem)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        problem = errno == ENOENT ? "file not found" : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        std::fclose(file);
        return false;
    }
    size = static_cast<unsigned long long>(end);
    for (unsigned long long want = enough(bytes); want > bytes.size() && bytes.size() < size;
         want = enough(bytes)) {
        const size_t before = bytes.size();
        ReadUpTo(file, std::min(want, kMaxRead), bytes);
        if (bytes.size() == before || bytes.size() >= kMaxRead)
            break;
    }
    std::fclose(file);
    return true;
}

} // namespace

ModuleFileFacts ProbeModuleFile(const std::string& path)
{
    ModuleFileFacts facts;
    Bytes bytes;
    unsigned long long size = 0;
    // A first read of a few KiB holds the headers of every ordinary DLL; the rest of the file,
    // hundreds of KiB of code and resources, is the loader's to read.
    auto headers = [](const Bytes& b) { return b.empty() ? 4096ull : HeaderLength(b); };
    if (!ReadFileStart(path, headers, bytes, size, facts.problem))
        return facts;
    facts = ProbeModuleBytes(bytes, size);
    facts.imports.clear(); // the import table is further on, unread
    return facts;
}

std::vector<std::string> ModuleFileImports(const std::string& path)
{
    Bytes bytes;
    unsigned long long size = 0;
    std::string problem;
    if (!ReadFileStart(path, [](const Bytes&) { return kMaxRead; }, bytes, size, problem))
        return {};
    return ProbeModuleBytes(bytes, size).imports;
}
