// zlib's crc32 over any length: crc32_z takes a size_t, so nothing is cut at 4 GiB.
#include "ZipCrc32.h"

#include <zlib.h>

uint32_t ZipCrc32(const void* bytes, std::size_t size) {
    const auto* data = static_cast<const Bytef*>(bytes);
    return static_cast<uint32_t>(crc32_z(crc32_z(0L, Z_NULL, 0), data, size));
}
