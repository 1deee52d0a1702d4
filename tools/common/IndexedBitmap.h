// 8-bit indexed pictures and the Windows bitmap files that hold them.
//
// The file layout written here (all little-endian):
//   0   "BM", file size, two reserved 0 words, offset of the pixels
//   14  info header: size 40, width, height (positive: rows stored bottom-up), planes 1,
//       8 bits per pixel, compression 0, image size, resolutions 0, colours used 256,
//       important colours 256
//   54  colour table: 256 entries of blue, green, red, 0
//   1078 pixel rows, bottom row first, each padded with 0 bytes to a multiple of 4
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ByteIo.h"

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

using Palette = std::array<Rgb, 256>;

// Palette indices, rows top-down, width bytes per row.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Bytes of one stored row of `width` one-byte pixels: the next multiple of 4.
inline int PaddedRowBytes(int width) { return (width + 3) & ~3; }

Bytes EncodeIndexedBmp(const IndexedPicture& picture, const Palette& palette);
// Reads an uncompressed 8-bit bitmap (bottom-up or top-down). On failure `error` says at which
// byte offset what was expected and what was found.
bool DecodeIndexedBmp(const Bytes& file, IndexedPicture& picture, Palette& palette, std::string& error);
// Reads the bitmap file at `path` and decodes its pixels, for the generators that need only
// those. On failure `error` names the file and says what was wrong.
bool ReadIndexedBmpPixels(const std::string& path, IndexedPicture& picture, std::string& error);
