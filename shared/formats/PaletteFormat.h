// A toy's palette, the resource BMP "PALETTE": a complete Windows bitmap file of one pixel whose
// 8-bit colour table is the palette of the toy's strips. 1082 bytes, all little-endian:
//   0     "BM", then the fields of kPaletteBitmapFields below (file and info header)
//   54    colour table: 256 entries of blue, green, red, 0
//   1078  the pixel row: one pixel of index 0 and three fill bytes
// The one field list serves the writer, which writes each field's value, and the checkers,
// which compare against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ByteIo.h"

constexpr size_t kPaletteColours = 256;
constexpr size_t kPaletteColourTableAt = 54;
constexpr size_t kPalettePixelRowAt = kPaletteColourTableAt + 4 * kPaletteColours; // 1078
constexpr size_t kPaletteBitmapBytes = kPalettePixelRowAt + 4;                     // 1082

// One fixed field of the two bitmap headers, in file order. A reader that finds another value
// in a field that places the colour table cannot take the table from offset 54.
struct PaletteBitmapField {
    size_t offset;
    int width; // 2 or 4 bytes
    uint32_t value;
    const char* name;
    bool placesTable;
};

constexpr PaletteBitmapField kPaletteBitmapFields[] = {
    {2, 4, kPaletteBitmapBytes, "file size", false},
    {6, 2, 0, "reserved", false},
    {8, 2, 0, "reserved", false},
    {10, 4, kPalettePixelRowAt, "pixel offset", false},
    {14, 4, 40, "info header size", true},
    {18, 4, 1, "width", false},
    {22, 4, 1, "height", false}, // positive: rows bottom-up
    {26, 2, 1, "planes", false},
    {28, 2, 8, "bits per pixel", true},
    {30, 4, 0, "compression", false}, // none
    {34, 4, 4, "image size", false},
    {38, 4, 0, "horizontal resolution", false},
    {42, 4, 0, "vertical resolution", false},
    {46, 4, 256, "colours used", false},
    {50, 4, 256, "important colours", false},
};

inline uint32_t ReadPaletteBitmapField(const uint8_t* bitmap, const PaletteBitmapField& field) {
    return field.width == 2 ? GetU16(bitmap + field.offset) : GetU32(bitmap + field.offset);
}

// The palette bitmap of `rgb`, 256 x (red, green, blue); missing colours are black.
inline Bytes EncodePaletteBitmap(const std::vector<uint8_t>& rgb) {
    Bytes out;
    out.reserve(kPaletteBitmapBytes);
    PutText(out, "BM");
    for (const PaletteBitmapField& field : kPaletteBitmapFields) {
        if (field.width == 2)
            PutU16(out, field.value);
        else
            PutU32(out, field.value);
    }
    for (size_t i = 0; i < kPaletteColours; ++i) {
        const auto channel = [&](size_t c) { return 3 * i + c < rgb.size() ? rgb[3 * i + c] : uint8_t(0); };
        PutU8(out, channel(2)); // blue
        PutU8(out, channel(1)); // green
        PutU8(out, channel(0)); // red
        PutU8(out, 0);
    }
    PutU32(out, 0); // the pixel of index 0 and its fill
    return out;
}

// The colour table at offset 54 as 256 x (red, green, blue), whatever the headers say. The
// caller has checked that the bytes reach offset 1078.
inline std::vector<uint8_t> PaletteColourTable(const Bytes& bitmap) {
    std::vector<uint8_t> rgb(3 * kPaletteColours);
    for (size_t i = 0; i < kPaletteColours; ++i) {
        const uint8_t* entry = bitmap.data() + kPaletteColourTableAt + 4 * i;
        rgb[3 * i] = entry[2];
        rgb[3 * i + 1] = entry[1];
        rgb[3 * i + 2] = entry[0];
    }
    return rgb;
}

// The colour table of a palette bitmap. False when the bytes do not start with "BM" or end
// before the table does; the other fields are the checkers' to judge.
inline bool DecodePaletteColours(const Bytes& bitmap, std::vector<uint8_t>& rgb) {
    if (bitmap.size() < kPalettePixelRowAt || bitmap[0] != 'B' || bitmap[1] != 'M') return false;
    rgb = PaletteColourTable(bitmap);
    return true;
}
