// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320, start and final xor ~0) that the
// saved files carry, computed by zlib.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t ZipCrc32(const void* bytes, std::size_t size);
