// Sound clips: complete RIFF WAVE files (all little-endian).
//   0  "RIFF", u32 size of the rest (resource size - 8), "WAVE", then chunks: 4-byte id, u32
//      length, data, a pad byte after an odd length
//   fmt   u16 format tag (1 PCM, 17 IMA ADPCM), u16 channels, u32 samples per second,
//         u32 bytes per second, u16 block alignment, u16 bits per sample; IMA ADPCM adds
//         u16 2 (extra bytes), u16 samples per block
//   fact  u32 sample count (required for IMA ADPCM)
//   data  the samples; PCM 16-bit signed, IMA ADPCM in blocks of the block alignment, each
//         starting with a 4-byte header per channel: i16 first sample, u8 step index (0 to
//         88), u8 0
#include "Checks.h"

#include <cstdio>
#include <cstring>

#include "formats/ByteIo.h"

namespace toyinspect {

namespace {

constexpr uint32_t kTagPcm = 1;
constexpr uint32_t kTagImaAdpcm = 17;

struct Chunk {
    std::string id;
    size_t offset; // of the chunk's data
    uint32_t length;
};

void CheckWave(const Resource& r, Report& report) {
    const std::string label = r.Label();
    const Bytes& b = r.data;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        report.Problem(label, 0, "a RIFF WAVE header (\"RIFF\", size, \"WAVE\")",
                       b.size() < 12 ? std::to_string(b.size()) + " bytes" : "something else");
        return;
    }
    if (GetU32(b.data() + 4) != b.size() - 8)
        report.Problem(label, 4, std::to_string(b.size() - 8) + " (the resource size less 8)", std::to_string(GetU32(b.data() + 4)));
    std::vector<Chunk> chunks;
    size_t at = 12;
    while (at < b.size()) {
        if (at + 8 > b.size()) {
            report.Problem(label, int64_t(at), "a chunk header of 8 bytes", std::to_string(b.size() - at) + " bytes left");
            return;
        }
        Chunk c{std::string(reinterpret_cast<const char*>(b.data() + at), 4), at + 8, GetU32(b.data() + at + 4)};
        if (c.offset + uint64_t(c.length) > b.size()) {
            report.Problem(label, int64_t(at + 4), "chunk \"" + c.id + "\" within the resource (" +
                                                       std::to_string(b.size() - c.offset) + " bytes left)",
                           std::to_string(c.length) + " bytes");
            return;
        }
        chunks.push_back(c);
        at = c.offset + c.length + (c.length & 1);
    }
    auto find = [&](const char* id) -> const Chunk* {
        for (const Chunk& c : chunks)
            if (c.id == id) return &c;
        return nullptr;
    };
    const Chunk* fmt = find("fmt ");
    const Chunk* data = find("data");
    if (!fmt || fmt->length < 16) {
        report.Problem(label, kNoOffset, "a format chunk of at least 16 bytes", fmt ? std::to_string(fmt->length) + " bytes" : "none");
        return;
    }
    if (!data) {
        report.Problem(label, kNoOffset, "a data chunk", "none");
        return;
    }
    const uint8_t* f = b.data() + fmt->offset;
    const uint32_t tag = GetU16(f), channels = GetU16(f + 2), rate = GetU32(f + 4), byteRate = GetU32(f + 8);
    const uint32_t blockAlign = GetU16(f + 12), bits = GetU16(f + 14);
    const int64_t fo = int64_t(fmt->offset);
    if (channels == 0) report.Problem(label, fo + 2, "at least one channel", "0");
    if (rate == 0) report.Problem(label, fo + 4, "a sample rate", "0");
    std::string kind;
    uint64_t samples = 0;
    if (tag == kTagPcm) {
        kind = "PCM " + std::to_string(bits) + "-bit";
        if (bits == 0 || bits % 8 != 0) report.Problem(label, fo + 14, "8, 16, 24 or 32 bits per sample", std::to_string(bits));
        if (fmt->length != 16) report.Note(label, "PCM format chunk of " + std::to_string(fmt->length) + " bytes (16 is usual)");
        if (blockAlign != channels * bits / 8)
            report.Problem(label, fo + 12, "a block alignment of " + std::to_string(channels * bits / 8), std::to_string(blockAlign));
        else if (byteRate != rate * blockAlign)
            report.Problem(label, fo + 8, std::to_string(uint64_t(rate) * blockAlign) + " bytes per second", std::to_string(byteRate));
        if (blockAlign > 0) {
            if (data->length % blockAlign != 0)
                report.Problem(label, int64_t(data->offset - 4), "a data length that is a whole number of " + std::to_string(blockAlign) + "-byte frames",
                               std::to_string(data->length));
            samples = data->length / blockAlign;
        }
    } else if (tag == kTagImaAdpcm) {
        kind = "IMA ADPCM 4-bit";
        if (fmt->length < 20) {
            report.Problem(label, int64_t(fmt->offset - 4), "a 20-byte IMA ADPCM format chunk", std::to_string(fmt->length) + " bytes");
            return;
        }
        const uint32_t extra = GetU16(f + 16), perBlock = GetU16(f + 18);
        if (bits != 4) report.Problem(label, fo + 14, "4 bits per sample", std::to_string(bits));
        if (extra != 2) report.Problem(label, fo + 16, "2 extra format bytes", std::to_string(extra));
        if (channels == 0 || blockAlign < 4 * channels) {
            report.Problem(label, fo + 12, "a block of at least the block headers (" + std::to_string(4 * channels) + " bytes)",
                           std::to_string(blockAlign));
            return;
        }
        const uint32_t expectedPerBlock = (blockAlign - 4 * channels) * 2 / channels + 1;
        if (perBlock != expectedPerBlock)
            report.Problem(label, fo + 18, std::to_string(expectedPerBlock) + " samples per " + std::to_string(blockAlign) + "-byte block",
                           std::to_string(perBlock));
        else if (byteRate != uint64_t(rate) * blockAlign / perBlock)
            report.Problem(label, fo + 8, std::to_string(uint64_t(rate) * blockAlign / perBlock) + " bytes per second",
                           std::to_string(byteRate));
        const Chunk* fact = find("fact");
        if (!fact || fact->length < 4) {
            report.Problem(label, kNoOffset, "a fact chunk with the sample count", "none");
            return;
        }
        samples = GetU32(b.data() + fact->offset);
        // The samples the blocks can hold: whole blocks, then a last short block.
        const uint64_t whole = data->length / blockAlign, rest = data->length % blockAlign;
        uint64_t capacity = whole * expectedPerBlock, beforeLast = whole == 0 ? 0 : (whole - 1) * expectedPerBlock;
        if (rest >= 4 * channels) {
            beforeLast = capacity;
            capacity += (rest - 4 * channels) * 2 / channels + 1;
        } else if (rest != 0) {
            report.Problem(label, int64_t(data->offset + whole * blockAlign), "a last block holding its header", std::to_string(rest) + " bytes");
        }
        if (samples > capacity || samples <= beforeLast)
            report.Problem(label, int64_t(fact->offset),
                           "a sample count ending in the last block (" + std::to_string(beforeLast + 1) + " to " + std::to_string(capacity) + ")",
                           std::to_string(samples));
        for (uint64_t block = 0; block * blockAlign + 4 * channels <= data->length; ++block) {
            for (uint32_t c = 0; c < channels; ++c) {
                const size_t h = data->offset + block * blockAlign + 4 * c;
                if (b[h + 2] > 88 || b[h + 3] != 0) {
                    report.Problem(label, int64_t(h + 2), "block " + std::to_string(block) + ": a step index 0 to 88 and a 0 byte",
                                   std::to_string(b[h + 2]) + " and " + std::to_string(b[h + 3]));
                    block = data->length; // one report is enough
                    break;
                }
            }
        }
    } else {
        report.Problem(label, fo, "format tag 1 (PCM) or 17 (IMA ADPCM)", std::to_string(tag));
        return;
    }
    if (&chunks.back() != data) report.Note(label, "chunks follow the data chunk");
    char line[200];
    std::snprintf(line, sizeof line, "Clip %s: %s, %u channel%s, %u samples per second, %llu samples, %.3f s", r.name.Text().c_str(),
                  kind.c_str(), channels, channels == 1 ? "" : "s", rate, static_cast<unsigned long long>(samples),
                  rate ? double(samples) / rate : 0.0);
    report.Line(line);
}

} // namespace

void CheckWaves(const std::vector<Resource>& resources, Report& report) {
    for (const Resource& r : resources) {
        if (r.type.Is("WAV")) CheckWave(r, report);
    }
}

} // namespace toyinspect
