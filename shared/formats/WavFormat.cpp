// Reading a RIFF WAVE file and naming its faults (layout in WavFormat.h).
#include "WavFormat.h"

#include <cstring>
#include <string>

#include "ByteIo.h"

namespace wav {

namespace {

std::string Id(const uint8_t* p) {
    std::string id = "\"";
    for (int i = 0; i < 4; ++i) id += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return id + "\"";
}

FormatFault At(int64_t offset, std::string expected, std::string found) {
    return FormatFault{offset, std::move(expected), std::move(found)};
}

} // namespace

bool ReadWave(const uint8_t* file, size_t size, Wave& wave, FormatFault& fault) {
    // Clears what an earlier read left behind; the first-chunk-wins test below relies on every
    // present flag starting false.
    wave = Wave{};
    const std::string header = "a RIFF WAVE header (\"RIFF\", size, \"WAVE\")";
    if (size < kRiffHeaderBytes) {
        fault = At(FormatFault::kWhole, header, std::to_string(size) + " bytes");
        return false;
    }
    if (std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) {
        fault = At(0, header, Id(file) + " ... " + Id(file + 8));
        return false;
    }
    wave.riffSize = GetU32(file + 4);
    for (size_t at = kRiffHeaderBytes; at < size;) {
        // Also keeps size - at - 8 below from wrapping round, and the length field inside the
        // file.
        if (size - at < 8) {
            fault = At(int64_t(at), "a chunk header of 8 bytes", std::to_string(size - at) + " bytes left");
            return false;
        }
        const size_t length = GetU32(file + at + 4);
        // Compares by subtraction, since at + 8 + length could overflow where size_t has 32 bits.
        if (length > size - at - 8) {
            fault = At(int64_t(at + 4),
                       "chunk " + Id(file + at) + " within the file (" + std::to_string(size - at - 8) + " bytes left)",
                       std::to_string(length) + " bytes");
            return false;
        }
        Chunk* known = std::memcmp(file + at, "fmt ", 4) == 0   ? &wave.fmt
                       : std::memcmp(file + at, "fact", 4) == 0 ? &wave.fact
                       : std::memcmp(file + at, "data", 4) == 0 ? &wave.data
                                                                : nullptr;
        // Tested before the data chunk is recorded below, so that chunk does not count as
        // following itself; any later chunk does, even a second "data".
        if (wave.data.present) wave.chunksAfterData = true;
        if (known && !known->present) *known = Chunk{at + 8, length, true};
        // A 5-byte chunk at 36 puts the next at 36 + 8 + 5 + 1 = 50. When the file ends without
        // the last pad byte, at passes size by one and the loop ends without a fault.
        at += 8 + length + (length & 1);
    }
    if (!wave.fmt.present || wave.fmt.size < kPcmFormatBytes) {
        fault = At(FormatFault::kWhole, "a format chunk of at least 16 bytes",
                   wave.fmt.present ? std::to_string(wave.fmt.size) + " bytes" : "none");
        return false;
    }
    if (!wave.data.present) {
        fault = At(FormatFault::kWhole, "a data chunk", "none");
        return false;
    }
    // The 16 bytes read from here are inside the file: the walk checked the chunk's length against
    // the file, and the test above its minimum.
    const uint8_t* f = file + wave.fmt.offset;
    Format& format = wave.format;
    format.tag = static_cast<uint16_t>(GetU16(f));
    format.channels = static_cast<uint16_t>(GetU16(f + 2));
    format.sampleRate = GetU32(f + 4);
    format.byteRate = GetU32(f + 8);
    format.blockAlign = static_cast<uint16_t>(GetU16(f + 12));
    format.bits = static_cast<uint16_t>(GetU16(f + 14));
    // With a shorter format chunk both fields stay 0, even if it has 18 bytes and so holds the
    // first of them.
    if (wave.fmt.size >= kImaFormatBytes) {
        format.extraBytes = static_cast<uint16_t>(GetU16(f + 16));
        format.samplesPerBlock = static_cast<uint16_t>(GetU16(f + 18));
    }
    return true;
}

// Expects a size that ReadWave accepted: below 8 bytes the subtraction would wrap. A 1000-byte
// file must say 992.
bool RiffSizeFault(const Wave& wave, size_t fileSize, FormatFault& fault) {
    if (wave.riffSize == fileSize - 8) return false;
    fault = At(4, std::to_string(fileSize - 8) + " (the file size less 8)", std::to_string(wave.riffSize));
    return true;
}

// Works from the parsed fields alone and gathers every fault instead of stopping at the first. The
// format tag is not looked at, so the caller chooses between this and ImaFaults.
std::vector<FormatFault> PcmFaults(const Wave& wave) {
    std::vector<FormatFault> faults;
    const Format& f = wave.format;
    const int64_t at = int64_t(wave.fmt.offset);
    if (f.channels == 0) faults.push_back(At(at + 2, "at least one channel", "0"));
    if (f.sampleRate == 0) faults.push_back(At(at + 4, "a sample rate", "0"));
    if (f.bits == 0 || f.bits % 8 != 0)
        faults.push_back(At(at + 14, "8, 16, 24 or 32 bits per sample", std::to_string(f.bits)));
    // Multiplies in 32 bits, which the largest 16-bit values still fit, and divides last: 2
    // channels of 16 bits give 4 bytes.
    const uint32_t frame = uint32_t(f.channels) * f.bits / 8;
    if (f.blockAlign != frame)
        faults.push_back(At(at + 12, "a block alignment of " + std::to_string(frame), std::to_string(f.blockAlign)));
    // Measures by the alignment the file states, not the computed one, and skips 0 to avoid
    // dividing by it. The fault points at the chunk's length field, 4 bytes before its payload.
    if (f.blockAlign > 0 && wave.data.size % f.blockAlign != 0)
        faults.push_back(At(int64_t(wave.data.offset - 4),
                            "a data length that is a whole number of " + std::to_string(f.blockAlign) + "-byte frames",
                            std::to_string(wave.data.size)));
    return faults;
}

// False means either that the rate agrees or that the format is too broken to work out a rate.
bool ByteRateFault(const Wave& wave, FormatFault& fault) {
    const Format& f = wave.format;
    uint64_t expected = 0;
    if (f.tag == kFormatPcm && f.bits % 8 == 0 && f.blockAlign == uint32_t(f.channels) * f.bits / 8) {
        expected = uint64_t(f.sampleRate) * f.blockAlign;
    } else if (f.tag == kFormatImaAdpcm && wave.fmt.size >= kImaFormatBytes && f.channels > 0 &&
               f.blockAlign > 4u * f.channels) {
        const uint32_t perBlock = (f.blockAlign - 4u * f.channels) * 2 / f.channels + 1;
        if (f.samplesPerBlock != perBlock) return false; // said by ImaFaults
        // Multiplies before dividing, in 64 bits, so only the final result is rounded down: 22050
        // x 256 / 505 gives 11177.
        expected = uint64_t(f.sampleRate) * f.blockAlign / perBlock;
    } else {
        return false; // a format the other checks refuse
    }
    if (f.byteRate == expected) return false;
    fault =
        At(int64_t(wave.fmt.offset) + 8, std::to_string(expected) + " bytes per second", std::to_string(f.byteRate));
    return true;
}

// Goes on gathering faults until one leaves the later arithmetic or reads without a basis, then
// returns what it has.
std::vector<FormatFault> ImaFaults(const Wave& wave, const uint8_t* file) {
    std::vector<FormatFault> faults;
    const Format& f = wave.format;
    const int64_t at = int64_t(wave.fmt.offset);
    if (wave.fmt.size < kImaFormatBytes) {
        faults.push_back(At(at - 4, "a 20-byte IMA ADPCM format chunk", std::to_string(wave.fmt.size) + " bytes"));
        return faults;
    }
    if (f.channels == 0) faults.push_back(At(at + 2, "at least one channel", "0"));
    if (f.sampleRate == 0) faults.push_back(At(at + 4, "a sample rate", "0"));
    if (f.bits != 4) faults.push_back(At(at + 14, "4 bits per sample", std::to_string(f.bits)));
    if (f.extraBytes != 2) faults.push_back(At(at + 16, "2 extra format bytes", std::to_string(f.extraBytes)));
    const uint32_t headers = 4u * f.channels;
    // Past this point channels is not 0 and blockAlign exceeds headers, so the divisions and the
    // subtraction below are sound.
    if (f.channels == 0 || f.blockAlign <= headers) {
        faults.push_back(At(at + 12, "a block of more than its block headers (" + std::to_string(headers) + " bytes)",
                            std::to_string(f.blockAlign)));
        return faults;
    }
    // Each channel's header holds one sample and every further byte two: a mono block of 256 bytes
    // gives 252 x 2 + 1 = 505.
    const uint32_t perBlock = (f.blockAlign - headers) * 2 / f.channels + 1;
    if (f.samplesPerBlock != perBlock)
        faults.push_back(At(at + 18,
                            std::to_string(perBlock) + " samples per " + std::to_string(f.blockAlign) + "-byte block",
                            std::to_string(f.samplesPerBlock)));
    if (!wave.fact.present || wave.fact.size < 4) {
        faults.push_back(At(FormatFault::kWhole, "a fact chunk with the sample count", "none"));
        return faults;
    }
    const uint64_t samples = GetU32(file + wave.fact.offset);
    // The samples the blocks can hold: whole blocks, then a last short one.
    const uint64_t whole = wave.data.size / f.blockAlign, rest = wave.data.size % f.blockAlign;
    // The count must lie above beforeLast and at most at capacity. Mono, 256-byte blocks and 600
    // data bytes: two whole blocks hold 1010 and the 88 left over hold 84 x 2 + 1 = 169, so 1011
    // to 1179 pass.
    uint64_t capacity = whole * perBlock, beforeLast = whole == 0 ? 0 : (whole - 1) * perBlock;
    // A remainder of 0 takes neither branch, as headers is at least 4 here; the last whole block
    // is then the last block.
    if (rest >= headers) {
        beforeLast = capacity;
        capacity += (rest - headers) * 2 / f.channels + 1;
    } else if (rest != 0) {
        faults.push_back(At(int64_t(wave.data.offset + whole * f.blockAlign), "a last block holding its header",
                            std::to_string(rest) + " bytes"));
    }
    if (samples > capacity || samples <= beforeLast)
        faults.push_back(At(int64_t(wave.fact.offset),
                            "a sample count ending in the last block (" + std::to_string(beforeLast + 1) + " to " +
                                std::to_string(capacity) + ")",
                            std::to_string(samples)));
    // Visits the whole blocks and a short last one if its headers fit, which keeps the reads below
    // inside the data chunk.
    for (uint64_t block = 0; block * f.blockAlign + headers <= wave.data.size; ++block) {
        for (uint32_t c = 0; c < f.channels; ++c) {
            // The channels' 4-byte headers stand side by side at the start of the block.
            const size_t h = wave.data.offset + block * f.blockAlign + 4 * c;
            if (file[h + 2] > kImaMaxStepIndex || file[h + 3] != 0) {
                faults.push_back(At(int64_t(h + 2),
                                    "block " + std::to_string(block) + ": a step index 0 to 88 and a 0 byte",
                                    std::to_string(file[h + 2]) + " and " + std::to_string(file[h + 3])));
                return faults; // one block's fault is enough
            }
        }
    }
    return faults;
}

} // namespace wav
