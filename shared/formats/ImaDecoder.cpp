// The classic IMA ADPCM block decoder.
#include "ImaDecoder.h"

#include <stdexcept>
#include <string>

#include "ImaBlockLayout.h"
#include "ImaCodec.h"

namespace ima {

// Turns IMA ADPCM blocks into 16-bit samples, appended to one vector. DecodeBlocks cuts the data
// into blocks and passes each to DecodeBlock, which sets the decoder state afresh from the block's
// own header, so nothing carries over from one block to the next.
void DecodeBlock(const uint8_t* block, size_t size, std::vector<int16_t>& out) {
    if (size < kBlockHeaderBytes)
        throw std::runtime_error("block of " + std::to_string(size) + " bytes: expected at least the 4-byte header");
    // Header: first sample (signed 16-bit little-endian), step index, a 0 byte.
    State s;
    s.predictor = static_cast<int16_t>(block[0] | (block[1] << 8));
    if (block[2] > kMaxStepIndex)
        throw std::runtime_error("block header: expected a step index 0..88, found " + std::to_string(block[2]));
    if (block[3] != 0)
        throw std::runtime_error("block header: expected a 0 byte after the step index, found " +
                                 std::to_string(block[3]));
    s.stepIndex = block[2];
    out.push_back(static_cast<int16_t>(s.predictor));
    for (size_t i = kBlockHeaderBytes; i < size; ++i) {
        // Each code changes the predictor and step index that the next one starts from, so the low
        // nibble must go first.
        out.push_back(static_cast<int16_t>(DecodeCode(s, block[i] & 15u)));
        out.push_back(static_cast<int16_t>(DecodeCode(s, block[i] >> 4)));
    }
}

std::vector<int16_t> DecodeBlocks(const uint8_t* data, size_t size, size_t blockBytes) {
    if (blockBytes <= kBlockHeaderBytes)
        throw std::runtime_error("block size " + std::to_string(blockBytes) + ": expected more than the 4-byte header");
    std::vector<int16_t> out;
    // Enough for a short last block: 1000 bytes in blocks of 512 reserve 2 * 1017 = 2034 samples
    // and fill 1986.
    out.reserve((size / blockBytes + 1) * (1 + 2 * (blockBytes - kBlockHeaderBytes)));
    for (size_t at = 0; at < size; at += blockBytes) {
        // A tail of 1 to 3 bytes is passed on too, and DecodeBlock throws for it.
        const size_t n = size - at < blockBytes ? size - at : blockBytes;
        try {
            DecodeBlock(data + at, n, out);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("data offset " + std::to_string(at) + ": " + e.what());
        }
    }
    return out;
}

} // namespace ima
