// Writes a strip as the host reads it.
//
// FLH, the header (all little-endian):
//   0   u32  101
//   4   u16  number of entries
//   6   u16  picture width
//   8   u16  picture height
//   10  u16  0
//   12  the entries, 40 bytes each:
//       0  i16 x 4  rectangle left, top, right, bottom (right and bottom exclusive)
//       8  u32      0
//       12 u16 x 2  256, 256
//       16 char[16] name, NUL-filled
//       32 u32      per-entry value
//       36 u32      0
// FLM, the pixels: the picture's rows bottom row first, each padded to a multiple of 4 bytes
// with the transparent index 253. Every entry shows this one picture.
#include "Generators.h"

#include "FileBytes.h"
#include "IndexedBitmap.h"

namespace {
constexpr uint32_t kStripMagic = 101;
constexpr uint8_t kFillIndex = 253;
constexpr size_t kEntryNameBytes = 16;
} // namespace

bool WriteStrip(const std::string& picturePath, int originX, int originY, const std::vector<StripEntrySpec>& entries,
                const std::string& flhPath, const std::string& flmPath, std::string& error) {
    IndexedPicture picture;
    if (!ReadIndexedBmpPixels(picturePath, picture, error)) return false;
    if (picture.width > 32767 - originX || picture.height > 32767 - originY) {
        error = picturePath + ": a " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " picture at the given origin does not fit 16-bit rectangles";
        return false;
    }
    Bytes flh;
    PutU32(flh, kStripMagic);
    PutU16(flh, uint32_t(entries.size()));
    PutU16(flh, uint32_t(picture.width));
    PutU16(flh, uint32_t(picture.height));
    PutU16(flh, 0);
    for (const StripEntrySpec& entry : entries) {
        if (entry.name.empty() || entry.name.size() >= kEntryNameBytes) {
            error = "entry name \"" + entry.name + "\": expected 1 to 15 characters";
            return false;
        }
        PutU16(flh, uint32_t(originX));                  // left
        PutU16(flh, uint32_t(originY));                  // top
        PutU16(flh, uint32_t(originX + picture.width));  // right
        PutU16(flh, uint32_t(originY + picture.height)); // bottom
        PutU32(flh, 0);
        PutU16(flh, 256);
        PutU16(flh, 256);
        PutFixedText(flh, entry.name, kEntryNameBytes);
        PutU32(flh, entry.value);
        PutU32(flh, 0);
    }
    Bytes flm;
    const int stride = PaddedRowBytes(picture.width);
    flm.reserve(size_t(stride) * picture.height);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) flm.push_back(picture.At(x, y));
        for (int pad = picture.width; pad < stride; ++pad) flm.push_back(kFillIndex);
    }
    return WriteFileBytes(flhPath, flh, error) && WriteFileBytes(flmPath, flm, error);
}
