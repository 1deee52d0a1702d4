// Sizes of mono IMA ADPCM blocks as these clips lay them out.
//
// A block is a 4-byte header (first sample, signed 16-bit little-endian; step index 0..88;
// a 0 byte) followed by 4-bit codes packed two to a byte, low nibble first, so a block of
// B bytes holds 1 + 2 * (B - 4) samples: 512 bytes hold 1017.
// The last block of a clip is shorter: n samples need 4 + 4 * ceil((n - 1) / 8) bytes,
// whole 32-bit words of codes, so up to 7 code slots after the clip's end are unused.
#pragma once

#include <cstddef>

namespace ima {

constexpr size_t kBlockHeaderBytes = 4;
constexpr size_t kBlockBytes = 512;
constexpr size_t kSamplesPerBlock = 1 + 2 * (kBlockBytes - kBlockHeaderBytes); // 1017
constexpr size_t kCodesPerWord = 8;

// Bytes of the block that holds `samples` (1..1017) samples.
constexpr size_t BlockBytesFor(size_t samples) {
    return kBlockHeaderBytes + 4 * ((samples - 1 + kCodesPerWord - 1) / kCodesPerWord);
}

// Code slots of such a block (its header sample not counted).
constexpr size_t CodeSlotsFor(size_t samples) { return 2 * (BlockBytesFor(samples) - kBlockHeaderBytes); }

// Bytes of the whole data chunk for a clip of `samples` samples.
constexpr size_t DataBytesFor(size_t samples) {
    const size_t full = samples / kSamplesPerBlock;
    const size_t rest = samples % kSamplesPerBlock;
    return full * kBlockBytes + (rest ? BlockBytesFor(rest) : 0);
}

static_assert(kSamplesPerBlock == 1017, "512-byte mono blocks hold 1017 samples");

} // namespace ima
