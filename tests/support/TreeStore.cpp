/*
 * Writes and reads single entries of the shared g_DataFile. The two key functions give the text
 * under which an entry is stored, so a test reads back with the same key the Put functions wrote
 * to.
 */
#include "TreeStore.h"

#include <cstdio>

#include "DataFile.h"
#include "DataFileStore.h"

namespace {
void Put32(std::vector<uint8_t>& out, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // The shifts work on unsigned bits, so negative values keep their pattern: 258 becomes 02 01
    // 00 00, -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}
} // namespace

std::string TreeHeaderKey(int id) { return "Yulewood " + std::to_string(id); }

std::string TreeRecordKey(int id, int position) {
    return "Yulewood " + std::to_string(id) + " Ornament " + std::to_string(position);
}

void PutTreeHeader(int id, int32_t version, int32_t count, int32_t anchored) {
    std::vector<uint8_t> bytes(12, 0);
    Put32(bytes, 0, version);
    Put32(bytes, 4, count);
    Put32(bytes, 8, anchored);
    g_DataFile.SetInstData(TreeHeaderKey(id).c_str(), bytes.data(), 12, 3);
}

void PutTreeRecord(int id, int position, int32_t hasVariantB, int32_t variantA, int32_t variantB, int32_t offsetX,
                   int32_t offsetY, int32_t loadIndex, const std::string& path) {
    std::vector<uint8_t> bytes(288, 0);
    Put32(bytes, 0, hasVariantB);
    Put32(bytes, 4, variantA);
    Put32(bytes, 8, variantB);
    Put32(bytes, 12, offsetX);
    Put32(bytes, 16, offsetY);
    Put32(bytes, 20, loadIndex);
    // The path owns bytes 24 to 287; one of 264 or more characters fills them with no zero after
    // it.
    for (std::size_t i = 0; i < path.size() && i < 264; ++i) bytes[24 + i] = static_cast<uint8_t>(path[i]);
    g_DataFile.SetInstData(TreeRecordKey(id, position).c_str(), bytes.data(), 288, 3);
}

std::vector<uint8_t> StoredBytes(const std::string& key) {
    std::vector<uint8_t> data;
    ReadDataFileEntry(g_DataFile, key, data);
    return data;
}

bool IsStored(const std::string& key) {
    std::vector<uint8_t> data;
    return ReadDataFileEntry(g_DataFile, key, data);
}

int32_t LittleEndian32(const std::vector<uint8_t>& bytes, std::size_t offset) {
    // A vector that is too short, such as the empty one for an absent entry, gives INT32_MIN,
    // which a stored field could also hold.
    if (bytes.size() < offset + 4) return INT32_MIN;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    return static_cast<int32_t>(value);
}

std::vector<std::string> StoredKeys() { return DataFileKeys(g_DataFile); }
