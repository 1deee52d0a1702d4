/*
 * Turns 8-bit pictures into bitmap files in memory and back. The encoder writes one fixed layout,
 * while the decoder also takes longer info headers, shorter colour tables and top-down rows.
 * Pictures in memory run top-down, so both directions reverse the row order of bottom-up files.
 * The decoder checks the header, the colour table and the extent of the pixel rows before it
 * touches the picture.
 */
#include "IndexedBitmap.h"

#include "FileBytes.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kColourTableBytes = 256 * 4;
// 14 + 40 + 1024 = 1078, where the first pixel row begins in the files written here.
constexpr uint32_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes;

std::string Mismatch(uint32_t offset, const std::string& field, const std::string& expected, int64_t found) {
    return "offset " + std::to_string(offset) + ": " + field + ": expected " + expected + ", found " +
           std::to_string(found);
}

} // namespace

// The picture must hold width times height pixels, since At does not check its index. A 5 by 3
// picture has a stride of 8, so 24 image bytes and a file of 1102 bytes.
Bytes EncodeIndexedBmp(const IndexedPicture& picture, const Palette& palette) {
    const uint32_t stride = PaddedRowBytes(picture.width);
    const uint32_t imageBytes = stride * picture.height;
    Bytes out;
    out.reserve(kPixelOffset + imageBytes);
    PutText(out, "BM");
    PutU32(out, kPixelOffset + imageBytes); // file size
    PutU16(out, 0);                         // reserved
    PutU16(out, 0);                         // reserved
    PutU32(out, kPixelOffset);              // offset of the pixel data
    PutU32(out, kInfoHeaderBytes);          // info header size
    PutI32(out, picture.width);
    PutI32(out, picture.height); // positive: bottom-up
    PutU16(out, 1);              // planes
    PutU16(out, 8);              // bits per pixel
    PutU32(out, 0);              // compression: none
    PutU32(out, imageBytes);     // image size
    PutI32(out, 0);              // horizontal resolution
    PutI32(out, 0);              // vertical resolution
    PutU32(out, 256);            // colours used
    PutU32(out, 256);            // important colours
    for (const Rgb& c : palette) {
        PutU8(out, c.blue);
        PutU8(out, c.green);
        PutU8(out, c.red);
        PutU8(out, 0);
    }
    // Rows go out last to first because the positive height declares them bottom-up.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) PutU8(out, picture.At(x, y));
        for (uint32_t pad = picture.width; pad < stride; ++pad) PutU8(out, 0);
    }
    return out;
}

// `picture` changes only on success, but `palette` has already been overwritten when the pixel
// rows turn out too short.
bool DecodeIndexedBmp(const Bytes& file, IndexedPicture& picture, Palette& palette, std::string& error) {
    // The fixed offsets read below end by byte 50, so this one length check covers them.
    if (file.size() < kFileHeaderBytes + kInfoHeaderBytes) {
        error = "file of " + std::to_string(file.size()) + " bytes is too short for a bitmap header (54 bytes)";
        return false;
    }
    const uint8_t* p = file.data();
    if (p[0] != 'B' || p[1] != 'M') {
        error = Mismatch(0, "file type", "\"BM\"", GetU16(p));
        return false;
    }
    const uint32_t pixelOffset = GetU32(p + 10);
    const uint32_t infoSize = GetU32(p + 14);
    const int32_t width = GetI32(p + 18);
    const int32_t rawHeight = GetI32(p + 22);
    const uint32_t bits = GetU16(p + 28);
    const uint32_t compression = GetU32(p + 30);
    uint32_t coloursUsed = GetU32(p + 46);
    if (infoSize < kInfoHeaderBytes) {
        error = Mismatch(14, "info header size", "at least 40", infoSize);
        return false;
    }
    if (bits != 8) {
        error = Mismatch(28, "bits per pixel", "8", bits);
        return false;
    }
    if (compression != 0) {
        error = Mismatch(30, "compression", "0 (uncompressed)", compression);
        return false;
    }
    if (width <= 0 || width > 65535) {
        error = Mismatch(18, "width", "1 to 65535", width);
        return false;
    }
    // A negative height marks top-down rows. The bounds also keep the negation below from
    // overflowing.
    if (rawHeight == 0 || rawHeight < -65535 || rawHeight > 65535) {
        error = Mismatch(22, "height", "a non-zero value up to 65535 either way", rawHeight);
        return false;
    }
    // Zero stands for the full 256 entries of an 8-bit bitmap.
    if (coloursUsed == 0) coloursUsed = 256;
    if (coloursUsed > 256) {
        error = Mismatch(46, "colours used", "at most 256", coloursUsed);
        return false;
    }
    // The table follows the info header whatever its length: a header of 108 bytes puts it at 122.
    // The 64-bit sum cannot wrap for a huge infoSize.
    const uint64_t tableStart = kFileHeaderBytes + uint64_t(infoSize);
    if (tableStart + coloursUsed * 4ull > file.size()) {
        error = "offset " + std::to_string(tableStart) + ": colour table of " + std::to_string(coloursUsed) +
                " entries runs past the end of the file";
        return false;
    }
    // Entries the file does not supply stay black, so a pixel may still use their index.
    palette.fill(Rgb{0, 0, 0});
    for (uint32_t i = 0; i < coloursUsed; ++i) {
        const uint8_t* e = p + tableStart + 4 * i;
        palette[i] = Rgb{e[2], e[1], e[0]};
    }
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // 64-bit, so that adding a large pixelOffset to the rows cannot wrap past the size check.
    const uint64_t stride = PaddedRowBytes(width);
    if (pixelOffset + stride * height > file.size()) {
        error = "offset " + std::to_string(pixelOffset) + ": " + std::to_string(height) + " rows of " +
                std::to_string(stride) + " bytes run past the end of the file (" + std::to_string(file.size()) +
                " bytes)";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int stored = 0; stored < height; ++stored) {
        // With height 3 and a positive rawHeight, stored row 0 becomes y = 2 and stored row 2
        // becomes y = 0.
        const int y = rawHeight > 0 ? height - 1 - stored : stored;
        const uint8_t* row = p + pixelOffset + stride * stored;
        for (int x = 0; x < width; ++x) picture.At(x, y) = row[x];
    }
    return true;
}

bool ReadIndexedBmpPixels(const std::string& path, IndexedPicture& picture, std::string& error) {
    Bytes file;
    Palette palette;
    if (!ReadFileBytes(path, file, error)) return false;
    if (!DecodeIndexedBmp(file, picture, palette, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
