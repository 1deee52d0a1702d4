// Reading a PNG file's structure (layout in PngLayout.h).
#include "PngLayout.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Added to a data length, it gives a chunk's whole size: IHDR takes 12 + 13 = 25 bytes, so the
// chunk after it starts at 8 + 25 = 33.
constexpr size_t kChunkOverhead = 12; // length, type, CRC
constexpr size_t kHeaderLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

// Other picture files a paint program may have written under a .png name, by their first bytes.
// clang-format off
const struct {
    const char* magic;
    // Given, not measured: the TIFF and JPEG 2000 magics hold zero bytes, at which strlen would
    // stop.
    size_t length;
    size_t at; // where the magic bytes stand
    const char* what;
} kOtherFormats[] = {
    {"\xFF\xD8\xFF", 3, 0, "a JPEG picture, not a PNG"},
    {"GIF87a", 6, 0, "a GIF picture, not a PNG"},
    {"GIF89a", 6, 0, "a GIF picture, not a PNG"},
    {"BM", 2, 0, "a BMP picture, not a PNG"},
    {"WEBP", 4, 8, "a WebP picture, not a PNG"},
    {"II*\0", 4, 0, "a TIFF picture, not a PNG"},
    {"MM\0*", 4, 0, "a TIFF picture, not a PNG"},
    {"8BPS", 4, 0, "a Photoshop document, not a PNG"},
    {"\0\0\0\x0CjP  ", 8, 0, "a JPEG 2000 picture, not a PNG"},
};
// clang-format on

// The colour types of PNG: the samples a pixel has and the bit depths each allows (a bit set
// for each: bit n for a depth of n bits).
struct ColourType {
    uint8_t type;
    const char* name;
    uint32_t samples;
    uint32_t depths;
};
constexpr ColourType kColourTypes[] = {
    {0, "grey", 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8 | 1u << 16},
    {2, "RGB", 3, 1u << 8 | 1u << 16},
    {3, "palette", 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8},
    {4, "grey and alpha", 2, 1u << 8 | 1u << 16},
    {6, "RGBA", 4, 1u << 8 | 1u << 16},
};

const ColourType* FindColourType(uint8_t type) {
    for (const ColourType& colour : kColourTypes)
        if (colour.type == type) return &colour;
    return nullptr;
}

// The Adam7 passes: where each starts and how far apart its pixels are.
const struct {
    uint32_t x0, y0, dx, dy;
} kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The first byte is widened to unsigned before its shift: 0x89 << 24 would not fit a signed int.
uint32_t GetU32Be(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

uint32_t ChunkType(const char* name) { return GetU32Be(reinterpret_cast<const uint8_t*>(name)); }

std::string TypeText(uint32_t type) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(type >> shift);
    return text;
}

bool IsTypeLetters(uint32_t type) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(type >> shift);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

std::string HexBytes(const Bytes& file, size_t count) {
    std::string text;
    char byte[4];
    for (size_t i = 0; i < count && i < file.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", file[i]);
        text += byte;
    }
    return text;
}

std::string NotAPng(const Bytes& file) {
    if (file.empty()) return "expected a PNG picture, found an empty file";
    // A file of the four bytes 89 50 4E 47 matches as far as it goes and counts as cut short, not
    // as foreign.
    if (file.size() < sizeof kSignature && std::memcmp(file.data(), kSignature, file.size()) == 0)
        return "truncated PNG: the file ends at byte " + std::to_string(file.size()) + ", inside the PNG signature";
    for (const auto& other : kOtherFormats)
        if (file.size() >= other.at + other.length && std::memcmp(&file[other.at], other.magic, other.length) == 0)
            return std::string("expected a PNG picture, found ") + other.what + ": save it as PNG in the paint program";
    return "expected a PNG picture, found a file that does not begin as one (its first bytes are " + HexBytes(file, 8) +
           ", a PNG's are 89 50 4E 47 0D 0A 1A 0A)";
}

// One chunk of the file, its claimed length checked against the file's end.
struct Chunk {
    size_t at = 0; // of its length field
    uint32_t length = 0;
    uint32_t type = 0;
    // Points into the file's bytes, so it holds only while that buffer is neither changed nor
    // freed.
    const uint8_t* data = nullptr;
};

// Fills `chunk` from the bytes at `at`, which must not lie past the file's end, or the subtraction
// below would wrap. Returns "" on success; on failure `chunk` may be partly filled and its `data`
// is left as it was.
std::string ReadChunk(const Bytes& file, size_t at, Chunk& chunk) {
    const std::string where = " at byte " + std::to_string(at);
    if (file.size() - at < 8)
        return "truncated PNG: the file ends at byte " + std::to_string(file.size()) +
               ", inside the head of the chunk" + where + ": the file was cut short; export it again";
    chunk.at = at;
    chunk.length = GetU32Be(&file[at]);
    chunk.type = GetU32Be(&file[at + 4]);
    // Checked before the length, since the later messages quote the type as text.
    if (!IsTypeLetters(chunk.type))
        return "damaged PNG: the chunk" + where + " has no chunk type (its type bytes are " +
               HexBytes(Bytes(file.begin() + at + 4, file.begin() + at + 8), 4) + ")";
    // This limit also keeps the + 4 below from wrapping where size_t has 32 bits.
    if (chunk.length > kMaxChunkLength)
        return "damaged PNG: its " + TypeText(chunk.type) + " chunk" + where + " claims " +
               std::to_string(chunk.length) + " bytes, more than a PNG chunk may hold";
    // The 4 is the CRC. For a chunk at byte 33 of a 50-byte file, 50 - 33 - 8 = 9 bytes remain:
    // data of 5 bytes fits, 6 does not. Subtracting from the size avoids a sum of `at` and a
    // claimed length that could overflow.
    if (file.size() - at - 8 < static_cast<size_t>(chunk.length) + 4)
        return "truncated PNG: its " + TypeText(chunk.type) + " chunk" + where + " claims " +
               std::to_string(chunk.length) + " bytes, but the file ends at byte " + std::to_string(file.size()) +
               ": the file was cut short; export it again";
    chunk.data = &file[at + 8];
    return "";
}

// Calls `visit` for every chunk after IHDR up to and including IEND, of a file whose chunks
// were read.
template <class Visit>
void EachChunk(const Bytes& file, const PngLayout& layout, Visit visit) {
    Chunk chunk;
    for (size_t at = sizeof kSignature + kChunkOverhead + kHeaderLength; at < layout.end;
         at += kChunkOverhead + chunk.length) {
        // The result is dropped because ReadPngChunks has already accepted these same bytes;
        // `file` and `layout` must still belong together.
        ReadChunk(file, at, chunk);
        visit(chunk);
    }
}

} // namespace

// Every pass is counted as a small picture of its own, with rows padded to whole bytes. An unknown
// colour type gives 0 samples, which cannot happen after ReadPngHeader has succeeded.
size_t PngLayout::FilteredSize() const {
    const ColourType* colour = FindColourType(colourType);
    const uint32_t samples = colour ? colour->samples : 0;
    const auto passBytes = [&](uint64_t w, uint64_t h) -> uint64_t {
        // Ten 1-bit grey pixels take (10 + 7) / 8 = 2 bytes, 3 with the filter byte. A pass
        // without pixels has no rows, so no filter bytes either.
        return w == 0 || h == 0 ? 0 : h * (1 + (w * samples * bitDepth + 7) / 8);
    };
    if (interlace == 0) return static_cast<size_t>(passBytes(width, height));
    uint64_t total = 0;
    for (const auto& pass : kAdam7) {
        // Rounds up: a width of 10 gives pass {4, 0, 8, 8} (10 - 4 + 7) / 8 = 1 column. The
        // comparison keeps a width of 3 from wrapping below zero.
        const uint64_t w = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const uint64_t h = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += passBytes(w, h);
    }
    return static_cast<size_t>(total);
}

std::string ReadPngHeader(const Bytes& file, PngLayout& layout) {
    if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
        return NotAPng(file);
    Chunk header;
    const std::string problem = ReadChunk(file, sizeof kSignature, header);
    if (!problem.empty()) return problem;
    if (header.type != ChunkType("IHDR"))
        return "damaged PNG: its first chunk is " + TypeText(header.type) + ", not the header IHDR";
    if (header.length != kHeaderLength)
        return "damaged PNG: its header IHDR holds " + std::to_string(header.length) + " bytes, not 13";
    const uint8_t* d = header.data;
    PngLayout read;
    read.width = GetU32Be(d);
    read.height = GetU32Be(d + 4);
    read.bitDepth = d[8];
    read.colourType = d[9];
    read.interlace = d[12];
    if (read.width == 0 || read.height == 0)
        return "damaged PNG: its header says " + std::to_string(read.width) + " x " + std::to_string(read.height) +
               " pixels, a picture of nothing";
    const ColourType* colour = FindColourType(read.colourType);
    if (colour == nullptr)
        return "damaged PNG: its header gives colour type " + std::to_string(read.colourType) +
               ", which PNG does not have (0, 2, 3, 4 or 6)";
    // The limit of 16 comes first because shifting a 32-bit value by 32 or more is undefined. RGB
    // at depth 4 fails the second test: only bits 8 and 16 are set.
    if (read.bitDepth > 16 || (colour->depths & (1u << read.bitDepth)) == 0)
        return "damaged PNG: its header gives " + std::to_string(read.bitDepth) + " bits a sample for a " +
               colour->name + " picture, which PNG does not allow";
    if (d[10] != 0 || d[11] != 0)
        return "damaged PNG: its header gives compression method " + std::to_string(d[10]) + " and filter method " +
               std::to_string(d[11]) + ", where PNG has only 0 and 0";
    if (read.interlace > 1)
        return "damaged PNG: its header gives interlace method " + std::to_string(read.interlace) +
               ", where PNG has only 0 (none) and 1 (Adam7)";
    // Copied only now, so a refused header leaves the caller's layout unchanged.
    layout = read;
    return "";
}

// Needs the colour type that ReadPngHeader set. Walks the chunks once, gathering sizes for the
// functions that later walk them again through EachChunk; `end` is set only when IEND is reached.
std::string ReadPngChunks(const Bytes& file, PngLayout& layout) {
    const uint32_t kPalette = ChunkType("PLTE"), kData = ChunkType("IDAT"), kEnd = ChunkType("IEND");
    const bool palettePicture = layout.colourType == 3;
    bool palette = false;
    size_t dataChunks = 0;
    layout.compressedSize = 0;
    layout.emptyIdatChunks = 0;
    Chunk chunk;
    // ReadChunk has checked that the whole chunk lies in the file, so a step can land on the
    // file's end but not beyond it, and `==` below is enough. Even an empty chunk moves on by 12
    // bytes, so the loop ends.
    for (size_t at = sizeof kSignature + kChunkOverhead + kHeaderLength;; at += kChunkOverhead + chunk.length) {
        if (at == file.size())
            return "truncated PNG: the file ends at byte " + std::to_string(at) +
                   " without the end chunk IEND: the file was cut short; export it again";
        const std::string problem = ReadChunk(file, at, chunk);
        if (!problem.empty()) return problem;
        const std::string where = " at byte " + std::to_string(at);
        if (chunk.type == kEnd) {
            layout.end = at + kChunkOverhead + chunk.length;
            break;
        }
        if (chunk.type == ChunkType("IHDR")) return "damaged PNG: a second header IHDR" + where;
        if (chunk.type == kPalette) {
            if (chunk.length == 0 || chunk.length > 256 * 3 || chunk.length % 3 != 0)
                return "damaged PNG: its palette PLTE" + where + " holds " + std::to_string(chunk.length) +
                       " bytes, where a palette holds 1 to 256 colours of 3 bytes";
            if (dataChunks > 0)
                return "damaged PNG: its palette PLTE" + where + " comes after picture data, not before it";
            palette = true;
        } else if (chunk.type == kData) {
            if (palettePicture && !palette)
                return "damaged PNG: a palette picture whose palette (PLTE) does not come before its picture data";
            ++dataChunks;
            layout.compressedSize += chunk.length;
            if (chunk.length == 0) ++layout.emptyIdatChunks;
        } else if ((chunk.type & 0x20000000u) == 0) {
            // Bit 0x20 of the first letter is what makes it lower case in ASCII. tEXt starts with
            // 0x74, has the bit and is passed over; a capital such as 0x50 lacks it and ends up
            // here.
            return "expected a plain PNG picture, found one with a " + TypeText(chunk.type) + " chunk" + where +
                   ", which a reader must understand and this one does not: export it again as a plain PNG";
        }
    }
    // Empty IDAT chunks add nothing to the sum, so the size, not the count, is tested; the count
    // only chooses the words.
    if (layout.compressedSize == 0)
        return std::string("damaged PNG: it holds no picture data (") +
               (dataChunks == 0 ? "no IDAT chunk" : "its IDAT chunks are empty") + ")";
    return "";
}

Bytes PngCompressedData(const Bytes& file, const PngLayout& layout) {
    Bytes data;
    data.reserve(layout.compressedSize);
    EachChunk(file, layout, [&](const Chunk& chunk) {
        if (chunk.type == ChunkType("IDAT")) data.insert(data.end(), chunk.data, chunk.data + chunk.length);
    });
    return data;
}

Bytes PngWithoutEmptyIdat(const Bytes& file, const PngLayout& layout) {
    // EachChunk starts after IHDR, so the signature and header are copied here, 33 bytes.
    const size_t headerEnd = sizeof kSignature + kChunkOverhead + kHeaderLength;
    Bytes kept(file.begin(), file.begin() + headerEnd);
    kept.reserve(layout.end);
    EachChunk(file, layout, [&](const Chunk& chunk) {
        // Kept chunks are copied whole, with length, type and CRC, so these stay as they were.
        // `layout` describes the old bytes, not the result.
        if (chunk.type != ChunkType("IDAT") || chunk.length > 0)
            kept.insert(kept.end(), file.begin() + chunk.at, file.begin() + chunk.at + kChunkOverhead + chunk.length);
    });
    return kept;
}
