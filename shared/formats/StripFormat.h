// A toy's strips: the FLH header and the FLM pixels of one name, as the host reads them. Every
// program that writes or reads a strip does it here: the resource generators, the stand-in
// host, toyinspect and the tests' fixtures.
//
// FLH, all little-endian: a 12-byte header, then as many 40-byte entries as it counts; the
// resource is exactly 12 + 40 x count bytes.
//   offset  width  field
//   0       u32    magic, 101
//   4       u16    number of entries
//   6       u16    picture width
//   8       u16    picture height
//   10      u16    0
//   entry i at 12 + 40 x i:
//   0       i16    rectangle left
//   2       i16    rectangle top
//   4       i16    rectangle right (exclusive); right - left is the picture width
//   6       i16    rectangle bottom (exclusive); bottom - top is the picture height
//   8       u32    first picture the entry shows
//   12      u16    256
//   14      u16    256
//   16      16     name, single-byte characters, NUL-filled (1 to 15 characters)
//   32      u32    per-entry value
//   36      u32    number of pictures the entry shows (0 counts as one)
// The tree's strips show one picture in every entry and store 0 at offsets 8 and 36; the
// ornaments' entries play runs of pictures.
//
// FLM: one or more pictures of the header's size, one after another, nothing else. Each is
// stored bottom row first, every row padded with the fill index 253 to a multiple of 4 bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteIo.h"
#include "FormatFault.h"

constexpr uint32_t kStripMagic = 101;
constexpr uint16_t kStripEntryWord = 256; // the entry's two words at offsets 12 and 14
constexpr uint8_t kStripFillIndex = 253;  // the transparent index
constexpr size_t kStripHeaderBytes = 12;
constexpr size_t kStripEntryBytes = 40;
constexpr size_t kStripNameBytes = 16;

// Offsets of the header's fields.
constexpr size_t kStripMagicAt = 0;
constexpr size_t kStripCountAt = 4;
constexpr size_t kStripWidthAt = 6;
constexpr size_t kStripHeightAt = 8;
constexpr size_t kStripReservedAt = 10;
// Offsets of an entry's fields, from the start of the entry.
constexpr size_t kEntryRectAt = 0;
constexpr size_t kEntryFirstPictureAt = 8;
constexpr size_t kEntryWordAAt = 12;
constexpr size_t kEntryWordBAt = 14;
constexpr size_t kEntryNameAt = 16;
constexpr size_t kEntryValueAt = 32;
constexpr size_t kEntryPictureCountAt = 36;

// Where entry `index` starts in the header.
constexpr size_t StripEntryAt(size_t index) { return kStripHeaderBytes + kStripEntryBytes * index; }

// The fixed 12 bytes as they were read.
struct StripHeader {
    uint32_t magic = kStripMagic;
    uint16_t entryCount = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t reserved = 0;
};

struct StripEntry {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    uint32_t firstPicture = 0;
    uint16_t wordA = kStripEntryWord;
    uint16_t wordB = kStripEntryWord;
    std::string name; // up to the first NUL of the field
    uint32_t value = 0;
    uint32_t pictureCount = 0;

    uint32_t ShownPictures() const { return pictureCount == 0 ? 1 : pictureCount; }
    // Whether the pictures the entry shows are among the `pictures` an FLM holds.
    bool FitsPictures(size_t pictures) const { return uint64_t(firstPicture) + ShownPictures() <= pictures; }
};

// An entry that shows `width` x `height` pictures with its rectangle's top-left at (left, top).
inline StripEntry StripEntryAtOrigin(const std::string& name, uint32_t value, int left, int top, int width,
                                     int height) {
    StripEntry entry;
    entry.left = int16_t(left);
    entry.top = int16_t(top);
    entry.right = int16_t(left + width);
    entry.bottom = int16_t(top + height);
    entry.name = name;
    entry.value = value;
    return entry;
}

// The FLH of a strip of `width` x `height` pictures. False, with the reason in `error`, when an
// entry's name is empty or does not leave room for its NUL.
inline bool EncodeStripHeader(int width, int height, const std::vector<StripEntry>& entries, Bytes& out,
                              std::string& error) {
    if (width < 1 || width > 0xFFFF || height < 1 || height > 0xFFFF || entries.size() > 0xFFFF) {
        error = "a strip of 1 to 65535 entries of pictures 1 to 65535 pixels each way, found " +
                std::to_string(entries.size()) + " entries of " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    Bytes flh;
    flh.reserve(StripEntryAt(entries.size()));
    PutU32(flh, kStripMagic);
    PutU16(flh, uint32_t(entries.size()));
    PutU16(flh, uint32_t(width));
    PutU16(flh, uint32_t(height));
    PutU16(flh, 0);
    for (const StripEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() >= kStripNameBytes || entry.name.find('\0') != std::string::npos) {
            error = "entry name \"" + entry.name + "\": expected 1 to 15 characters";
            return false;
        }
        PutU16(flh, uint16_t(entry.left));
        PutU16(flh, uint16_t(entry.top));
        PutU16(flh, uint16_t(entry.right));
        PutU16(flh, uint16_t(entry.bottom));
        PutU32(flh, entry.firstPicture);
        PutU16(flh, entry.wordA);
        PutU16(flh, entry.wordB);
        PutFixedText(flh, entry.name, kStripNameBytes);
        PutU32(flh, entry.value);
        PutU32(flh, entry.pictureCount);
    }
    out = std::move(flh);
    return true;
}

// Reads the fixed 12 bytes. Fails only when they are not all there; their values are the
// caller's to judge.
inline bool DecodeStripHeader(const Bytes& flh, StripHeader& header, FormatFault& fault) {
    if (flh.size() < kStripHeaderBytes) {
        fault = {FormatFault::kWhole, "a 12-byte header at least", std::to_string(flh.size()) + " bytes"};
        return false;
    }
    const uint8_t* p = flh.data();
    header.magic = GetU32(p + kStripMagicAt);
    header.entryCount = uint16_t(GetU16(p + kStripCountAt));
    header.width = uint16_t(GetU16(p + kStripWidthAt));
    header.height = uint16_t(GetU16(p + kStripHeightAt));
    header.reserved = uint16_t(GetU16(p + kStripReservedAt));
    return true;
}

// Reads the entries `header` counts. Fails when the FLH is not exactly as long as they need.
inline bool DecodeStripEntries(const Bytes& flh, const StripHeader& header, std::vector<StripEntry>& entries,
                               FormatFault& fault) {
    const size_t expected = StripEntryAt(header.entryCount);
    if (flh.size() != expected) {
        fault = {FormatFault::kWhole,
                 std::to_string(expected) + " bytes for " + std::to_string(header.entryCount) +
                     " entries (12 + 40 each)",
                 std::to_string(flh.size()) + " bytes"};
        return false;
    }
    std::vector<StripEntry> read(header.entryCount);
    for (size_t i = 0; i < read.size(); ++i) {
        const uint8_t* e = flh.data() + StripEntryAt(i);
        StripEntry& entry = read[i];
        entry.left = GetI16(e + kEntryRectAt);
        entry.top = GetI16(e + kEntryRectAt + 2);
        entry.right = GetI16(e + kEntryRectAt + 4);
        entry.bottom = GetI16(e + kEntryRectAt + 6);
        entry.firstPicture = GetU32(e + kEntryFirstPictureAt);
        entry.wordA = uint16_t(GetU16(e + kEntryWordAAt));
        entry.wordB = uint16_t(GetU16(e + kEntryWordBAt));
        size_t length = 0;
        while (length < kStripNameBytes && e[kEntryNameAt + length] != 0) ++length;
        entry.name.assign(reinterpret_cast<const char*>(e + kEntryNameAt), length);
        entry.value = GetU32(e + kEntryValueAt);
        entry.pictureCount = GetU32(e + kEntryPictureCountAt);
    }
    entries = std::move(read);
    return true;
}

// Bytes of one stored row of a picture `width` pixels wide, and of one stored picture.
constexpr size_t StripRowBytes(size_t width) { return (width + 3) & ~size_t(3); }
constexpr size_t StripPictureBytes(size_t width, size_t height) { return StripRowBytes(width) * height; }

// Appends one picture (`width` x `height` palette indices, rows top-down, no padding) to an FLM.
inline void AppendStripPicture(Bytes& flm, const uint8_t* topDown, size_t width, size_t height) {
    const size_t stride = StripRowBytes(width);
    flm.reserve(flm.size() + stride * height);
    for (size_t y = height; y-- > 0;) {
        const uint8_t* row = topDown + y * width;
        flm.insert(flm.end(), row, row + width);
        flm.insert(flm.end(), stride - width, kStripFillIndex);
    }
}

// How many whole pictures an FLM holds, or 0 when it is empty or not a whole number of them.
constexpr size_t StripPictureCount(size_t flmBytes, size_t width, size_t height) {
    return StripPictureBytes(width, height) == 0 || flmBytes % StripPictureBytes(width, height) != 0
               ? 0
               : flmBytes / StripPictureBytes(width, height);
}

// Copies picture `index` of an FLM that holds it into `topDown` (width x height bytes).
inline void ReadStripPicture(const Bytes& flm, size_t index, size_t width, size_t height, uint8_t* topDown) {
    const size_t stride = StripRowBytes(width);
    const uint8_t* stored = flm.data() + StripPictureBytes(width, height) * index;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = stored + stride * (height - 1 - y);
        std::copy(row, row + width, topDown + y * width);
    }
}
