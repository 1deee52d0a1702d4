// Helpers for tests of the tree's stored state: writing and reading its entries in
// g_DataFile byte for byte, as another build of the toy would have left them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrnamentRecord.h"

std::string TreeHeaderKey(int id);
std::string TreeRecordKey(int id, int position);

// Writes a 12-byte header entry, little-endian, field by field.
void PutTreeHeader(int id, int32_t version, int32_t count, int32_t anchored);
// Writes a 288-byte record entry whose path is `path` (cut to fit, zero-filled after).
void PutTreeRecord(int id, int position, int32_t hasVariantB, int32_t variantA, int32_t variantB, int32_t offsetX,
                   int32_t offsetY, int32_t loadIndex, const std::string& path);
// The entry's bytes, or empty when there is none.
std::vector<uint8_t> StoredBytes(const std::string& key);
bool IsStored(const std::string& key);
// The 32-bit little-endian value at `offset` of `bytes`.
int32_t LittleEndian32(const std::vector<uint8_t>& bytes, std::size_t offset);
// Keys of the store, in order.
std::vector<std::string> StoredKeys();
