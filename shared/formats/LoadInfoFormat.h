// A toy's load-info record, RCDATA 1003: the objects the host lists from the module. All
// little-endian:
//   offset  width  field
//   0       u32    number of records
//   record i at 4 + 72 x i:
//   0       32     sprite class name, NUL-filled (up to 31 characters)
//   32      32     display name, NUL-filled (up to 31 characters)
//   64      u32    host value
//   68      u16    host word A
//   70      u16    host word B
// The record's index is the object's load index. Every toy here carries 10091, 3, 4, the
// host's values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ByteIo.h"
#include "FormatFault.h"

constexpr size_t kLoadInfoCountBytes = 4;
constexpr size_t kLoadInfoRecordBytes = 72;
constexpr size_t kLoadInfoNameBytes = 32;

// Offsets of a record's fields, from the start of the record.
constexpr size_t kLoadInfoClassNameAt = 0;
constexpr size_t kLoadInfoDisplayNameAt = 32;
constexpr size_t kLoadInfoHostValueAt = 64;
constexpr size_t kLoadInfoWordAAt = 68;
constexpr size_t kLoadInfoWordBAt = 70;

constexpr size_t LoadInfoRecordAt(size_t index) { return kLoadInfoCountBytes + kLoadInfoRecordBytes * index; }

struct LoadInfoRecord {
    std::string className;   // up to the first NUL of the field
    std::string displayName; // up to the first NUL of the field
    uint32_t hostValue = 0;
    uint16_t hostWordA = 0;
    uint16_t hostWordB = 0;
};

// Whether a name fits its field and leaves room for the NUL after it.
inline bool LoadInfoNameFits(const std::string& name) {
    return name.size() < kLoadInfoNameBytes && name.find('\0') == std::string::npos;
}

// False, with the reason in `error`, when a name does not fit its field.
inline bool EncodeLoadInfo(const std::vector<LoadInfoRecord>& records, Bytes& out, std::string& error) {
    Bytes bytes;
    bytes.reserve(LoadInfoRecordAt(records.size()));
    PutU32(bytes, uint32_t(records.size()));
    for (const LoadInfoRecord& record : records) {
        for (const std::string* name : {&record.className, &record.displayName}) {
            if (!LoadInfoNameFits(*name)) {
                error = "a name of at most 31 characters, found \"" + *name + "\"";
                return false;
            }
        }
        PutFixedText(bytes, record.className, kLoadInfoNameBytes);
        PutFixedText(bytes, record.displayName, kLoadInfoNameBytes);
        PutU32(bytes, record.hostValue);
        PutU16(bytes, record.hostWordA);
        PutU16(bytes, record.hostWordB);
    }
    out = std::move(bytes);
    return true;
}

// Reads every record. Fails when the count is not there or the size is not exactly what it
// needs; a count of 0 reads as no records, for the caller to judge.
inline bool DecodeLoadInfo(const Bytes& bytes, std::vector<LoadInfoRecord>& records, FormatFault& fault) {
    if (bytes.size() < kLoadInfoCountBytes) {
        fault = {FormatFault::kWhole, "at least 4 bytes (the count)", std::to_string(bytes.size()) + " bytes"};
        return false;
    }
    const uint32_t count = GetU32(bytes.data());
    const uint64_t expected = kLoadInfoCountBytes + uint64_t(count) * kLoadInfoRecordBytes;
    if (bytes.size() != expected) {
        fault = {FormatFault::kWhole, std::to_string(expected) + " bytes for " + std::to_string(count) + " records",
                 std::to_string(bytes.size()) + " bytes"};
        return false;
    }
    const auto name = [](const uint8_t* field) {
        size_t length = 0;
        while (length < kLoadInfoNameBytes && field[length] != 0) ++length;
        return std::string(reinterpret_cast<const char*>(field), length);
    };
    std::vector<LoadInfoRecord> read(count);
    for (size_t i = 0; i < read.size(); ++i) {
        const uint8_t* r = bytes.data() + LoadInfoRecordAt(i);
        read[i].className = name(r + kLoadInfoClassNameAt);
        read[i].displayName = name(r + kLoadInfoDisplayNameAt);
        read[i].hostValue = GetU32(r + kLoadInfoHostValueAt);
        read[i].hostWordA = uint16_t(GetU16(r + kLoadInfoWordAAt));
        read[i].hostWordB = uint16_t(GetU16(r + kLoadInfoWordBAt));
    }
    records = std::move(read);
    return true;
}
