// The structure of a PNG file, read and checked before any of it is decoded, so that a picture
// that is too large, cut short or not a PNG at all is named as such, and nothing is reserved
// for what a damaged or crafted file merely claims.
//
//   offset 0   8 bytes   the signature 89 50 4E 47 0D 0A 1A 0A
//   then chunks, one after another, each:
//     +0       4         N, the length of its data, big-endian, at most 2^31 - 1
//     +4       4         its type, four ASCII letters; a capital first letter marks a chunk
//                        every reader must understand (critical)
//     +8       N         its data
//     +8+N     4         the CRC of type and data
//   the first chunk is the header IHDR, 13 bytes:
//     +0  4  width    +4  4  height    +8  1  bit depth    +9  1  colour type
//     +10 1  compression method (0)    +11 1  filter method (0)    +12 1  interlace (0; 1 Adam7)
//   PLTE, the palette, before the first IDAT (palette pictures need one); the IDAT chunks,
//   whose data joined is one zlib stream of the filtered rows; IEND last (what follows it is
//   ignored).
//
// The header is read first (ReadPngHeader), so that a caller can refuse a picture by its size
// before the rest of the file is looked at; then the chunks (ReadPngChunks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/ByteIo.h"

struct PngLayout {
    // From IHDR.
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
    // From the chunks.
    size_t compressedSize = 0;  // all IDAT data
    size_t emptyIdatChunks = 0; // IDAT chunks of no data: valid, but dropped before decoding
    size_t end = 0;             // the byte after IEND

    // The number of bytes the zlib stream unpacks to: per row, one filter byte and the
    // packed samples, for every row of every interlace pass.
    size_t FilteredSize() const;
};

// The signature and IHDR. "" when they hold; else what the file is instead, in words and
// without its path ("an empty file", "a JPEG picture, not a PNG", "truncated PNG: ...").
std::string ReadPngHeader(const Bytes& file, PngLayout& layout);
// Every chunk after IHDR, to IEND: each claimed length against the file, the order of PLTE and
// IDAT, no critical chunk that is not a PNG's own. "" when they hold; else what is wrong.
std::string ReadPngChunks(const Bytes& file, PngLayout& layout);

// The data of every IDAT chunk, joined: the zlib stream. For a file whose chunks were read.
Bytes PngCompressedData(const Bytes& file, const PngLayout& layout);
// The file up to IEND without its IDAT chunks of no data: the decoder copies a chunk's data
// into its buffer before it has made one, when the first IDAT is empty.
Bytes PngWithoutEmptyIdat(const Bytes& file, const PngLayout& layout);
