// The classic IMA ADPCM block decoder (shift and add, as sox and libsndfile decode), used by
// the tests and the comparison bench to judge every encoding by the same arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ima {

// Decodes one mono block of `size` bytes (at least the 4-byte header): the header sample,
// then every code slot, so a block of B bytes gives 1 + 2 * (B - 4) samples.
// Throws std::runtime_error if the header's step index is above 88 or its pad byte is not 0.
void DecodeBlock(const uint8_t* block, size_t size, std::vector<int16_t>& out);

// Decodes a data chunk of `blockBytes`-byte blocks, the last one possibly shorter, to the end
// of the data as players do (unused code slots of the last block included).
std::vector<int16_t> DecodeBlocks(const uint8_t* data, size_t size, size_t blockBytes);

} // namespace ima
