// A PE file as toyinspect reads it: headers, sections, and reads by relative virtual address
// that never leave the file. Nothing here trusts a size or offset it has not checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Report.h"

namespace toyinspect {

using Bytes = std::vector<uint8_t>;

struct Section {
    std::string name;
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawOffset;
    uint32_t rawSize;
};

struct DataDirectory {
    uint32_t rva = 0;
    uint32_t size = 0;
};

class PeImage {
public:
    explicit PeImage(const Bytes& file) : m_file(file) {}

    // Reads the headers; false (with the reason in `report`) when the file is no PE file.
    bool Parse(Report& report);

    // The file bytes at `rva`, `size` of them, all within one section's stored data; null
    // when they are not.
    const uint8_t* At(uint32_t rva, uint32_t size) const;
    // A NUL-terminated string at `rva` of at most `maxLength` characters; false when it runs
    // out of the section or is longer.
    bool StringAt(uint32_t rva, size_t maxLength, std::string& out) const;
    // File offset of `rva`, or -1.
    int64_t FileOffset(uint32_t rva) const;

    uint16_t machine = 0;
    uint16_t characteristics = 0;
    uint16_t optionalMagic = 0;
    DataDirectory exports;
    DataDirectory resources;
    std::vector<Section> sections;

    bool IsDll() const { return (characteristics & 0x2000) != 0; }
    const Bytes& File() const { return m_file; }

private:
    const Bytes& m_file;
};

} // namespace toyinspect
