// PE layout read here (all little-endian):
//   0      "MZ" ... u32 at 60: offset of the PE signature
//   sig    "PE\0\0"
//   sig+4  COFF header, 20 bytes: u16 machine (0x14C i386), u16 section count, ..., u16 size of
//          the optional header (at 16), u16 characteristics (at 18; 0x2000 = DLL)
//   sig+24 optional header: u16 magic (0x10B = PE32); in PE32 the data directories start at
//          96 and the count of them is at 92; 0 = exports, 2 = resources (rva, size each)
//   then   the section table, 40 bytes a section: name[8], virtual size, virtual address,
//          raw size, raw offset, ...
#include "PeImage.h"

#include <cstring>

#include "formats/ByteIo.h"

namespace toyinspect {

namespace {

constexpr uint32_t kCoffHeaderBytes = 20;
constexpr uint32_t kSectionBytes = 40;
constexpr uint16_t kPe32Magic = 0x10B;

} // namespace

// Fields are filled in file order and sizes are checked before the reads that depend on them, so a
// false return leaves whatever was read so far in place. True does not mean free of problems: a
// section that runs past the end is reported, cut short and kept. Sections are appended without
// clearing the list, so call this once per image.
bool PeImage::Parse(Report& report) {
    const uint64_t size = m_file.size();
    const uint8_t* p = m_file.data();
    // The u32 at 60 ends at byte 64, so this one test covers the reads of "MZ" and of the
    // signature offset.
    if (size < 64) {
        report.Problem("file", kNoOffset, "a PE file of at least 64 bytes", std::to_string(size) + " bytes");
        return false;
    }
    if (p[0] != 'M' || p[1] != 'Z') {
        report.Problem("file", 0, "\"MZ\"", Hex(GetU16(p)));
        return false;
    }
    const uint32_t sig = GetU32(p + 60);
    // The sum is 64-bit because the offset can be any u32 and would wrap in 32 bits. The last 2
    // bytes are the optional header's magic: in a file of 100 bytes the largest accepted offset is
    // 74 (74 + 4 + 20 + 2 = 100).
    if (uint64_t(sig) + 4 + kCoffHeaderBytes + 2 > size) {
        report.Problem("file", 60, "the PE signature's offset within the file (" + std::to_string(size) + " bytes)",
                       std::to_string(sig));
        return false;
    }
    if (std::memcmp(p + sig, "PE\0\0", 4) != 0) {
        report.Problem("file", sig, "the signature \"PE\\0\\0\"", Hex(GetU32(p + sig)));
        return false;
    }
    const uint8_t* coff = p + sig + 4;
    machine = static_cast<uint16_t>(GetU16(coff));
    const uint32_t sectionCount = GetU16(coff + 2);
    const uint32_t optionalSize = GetU16(coff + 16);
    characteristics = static_cast<uint16_t>(GetU16(coff + 18));
    const uint64_t optional = uint64_t(sig) + 4 + kCoffHeaderBytes;
    if (optional + optionalSize > size || optionalSize < 2) {
        report.Problem("file", sig + 20, "an optional header within the file", std::to_string(optionalSize) + " bytes");
        return false;
    }
    optionalMagic = static_cast<uint16_t>(GetU16(p + optional));
    // With another magic, or a header too short to hold the count at 92, both directories keep rva
    // 0 and size 0, and parsing still goes on to the sections.
    if (optionalMagic == kPe32Magic && optionalSize >= 96) {
        const uint32_t directoryCount = GetU32(p + optional + 92);
        auto directory = [&](uint32_t index, DataDirectory& out) {
            const uint64_t at = optional + 96 + 8ull * index;
            // An entry must be both counted and inside the declared header. Resources, index 2,
            // take bytes 112 to 119, so they need a count of at least 3 and a header of at least
            // 120 bytes.
            if (index < directoryCount && at + 8 <= optional + optionalSize) out = {GetU32(p + at), GetU32(p + at + 4)};
        };
        directory(0, exports);
        directory(2, resources);
    }
    const uint64_t table = optional + optionalSize;
    if (table + uint64_t(sectionCount) * kSectionBytes > size) {
        report.Problem("file", int64_t(table), "a section table of " + std::to_string(sectionCount) + " sections",
                       "the file ends after " + std::to_string(size) + " bytes");
        return false;
    }
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint8_t* s = p + table + kSectionBytes * i;
        Section section;
        // A name may fill all 8 bytes with no NUL, so the length is capped at 8.
        section.name.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
        section.virtualSize = GetU32(s + 8);
        section.virtualAddress = GetU32(s + 12);
        section.rawSize = GetU32(s + 16);
        section.rawOffset = GetU32(s + 20);
        if (uint64_t(section.rawOffset) + section.rawSize > size) {
            report.Problem("section " + section.name, int64_t(table + kSectionBytes * i + 16),
                           "its data within the file (" + std::to_string(size) + " bytes)",
                           std::to_string(section.rawSize) + " bytes at " + std::to_string(section.rawOffset));
            // At and FileOffset compare with rawSize alone, so it must not reach past the file. In
            // a file of 1000 bytes, 200 bytes at 900 become 100, and a section starting at 1200
            // gets 0.
            section.rawSize = section.rawOffset > size ? 0 : uint32_t(size - section.rawOffset);
        }
        sections.push_back(section);
    }
    return true;
}

// The first section in table order that stores the whole range wins. A range that crosses into the
// next section gives null, and so does one in the part of a section that has no stored bytes. The
// pointer leads into the file's own buffer and lasts only as long as that does.
const uint8_t* PeImage::At(uint32_t rva, uint32_t size) const {
    for (const Section& s : sections) {
        if (rva < s.virtualAddress) continue;
        const uint64_t into = uint64_t(rva) - s.virtualAddress;
        if (into + size <= s.rawSize) return m_file.data() + s.rawOffset + into;
    }
    return nullptr;
}

int64_t PeImage::FileOffset(uint32_t rva) const {
    for (const Section& s : sections) {
        if (rva >= s.virtualAddress && uint64_t(rva) - s.virtualAddress < s.rawSize)
            return int64_t(s.rawOffset) + (rva - s.virtualAddress);
    }
    return -1;
}

bool PeImage::StringAt(uint32_t rva, size_t maxLength, std::string& out) const {
    out.clear();
    // One turn more than maxLength leaves room for the NUL: with a limit of 3, "abc" is accepted
    // after reading 4 bytes. On failure `out` keeps the characters read up to then.
    for (size_t i = 0; i <= maxLength; ++i) {
        const uint8_t* c = At(rva + uint32_t(i), 1);
        if (!c) return false;
        if (*c == 0) return true;
        out += static_cast<char>(*c);
    }
    return false;
}

} // namespace toyinspect
