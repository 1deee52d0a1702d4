// Writing canvases as one animated PNG (APNG), which browsers play: every frame is encoded as a
// PNG by the renderer's encoder, then its image data is moved into the animation's chunks.
//
// File layout: the PNG signature; IHDR of the first frame; acTL (u32 frame count, u32 plays,
// 0 = for ever); per frame fcTL (u32 sequence number, u32 width, height, x and y offset 0,
// u16 delay numerator and denominator, u8 dispose 0, u8 blend 0), then the frame's data: the
// first frame as its IDAT chunks (so viewers without animation show it), every later one as
// fdAT chunks (u32 sequence number, then the IDAT bytes); IEND. All numbers big-endian; every
// chunk is u32 length, 4 type bytes, the data, and the CRC-32 of type and data.
#include <cstdint>
#include <string>

#include "FileReplace.h"
#include "SceneRenderer.h"
#include "ZipCrc32.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutU16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32(out, ZipCrc32(typed.data(), typed.size()));
}

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of the frame encoded as a PNG (the encoder's own output: well formed); none when
// it could not be encoded.
std::vector<Chunk> ChunksOf(const Canvas& frame) {
    std::vector<Chunk> chunks;
    std::string png;
    if (!EncodePng(frame, png)) return chunks;
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = GetU32(bytes + at);
        if (at + 12 + length > png.size()) break;
        chunks.push_back(Chunk{png.substr(at + 4, 4), Bytes(bytes + at + 8, bytes + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

} // namespace

std::string WriteAnimatedPng(const std::string& path, const std::vector<Canvas>& frames, int delayMilliseconds) {
    if (frames.empty() || frames[0].width <= 0 || frames[0].height <= 0) return "no frames to write";
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint32_t sequence = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].width != frames[0].width || frames[f].height != frames[0].height)
            return "frame " + std::to_string(f) + " is not the size of the first";
        const std::vector<Chunk> chunks = ChunksOf(frames[f]);
        if (chunks.empty() || chunks[0].type != "IHDR") return "frame " + std::to_string(f) + " could not be encoded";
        if (f == 0) {
            PutChunk(out, "IHDR", chunks[0].data);
            Bytes control;
            PutU32(control, static_cast<uint32_t>(frames.size()));
            PutU32(control, 0); // play for ever
            PutChunk(out, "acTL", control);
        }
        Bytes frame;
        PutU32(frame, sequence++);
        PutU32(frame, static_cast<uint32_t>(frames[f].width));
        PutU32(frame, static_cast<uint32_t>(frames[f].height));
        PutU32(frame, 0);
        PutU32(frame, 0);
        PutU16(frame, static_cast<uint32_t>(delayMilliseconds));
        PutU16(frame, 1000);
        frame.push_back(0); // dispose: none
        frame.push_back(0); // blend: source
        PutChunk(out, "fcTL", frame);
        for (const Chunk& chunk : chunks) {
            if (chunk.type != "IDAT") continue;
            if (f == 0) {
                PutChunk(out, "IDAT", chunk.data);
            } else {
                Bytes data;
                PutU32(data, sequence++);
                data.insert(data.end(), chunk.data.begin(), chunk.data.end());
                PutChunk(out, "fdAT", data);
            }
        }
    }
    PutChunk(out, "IEND", {});

    return ReplaceFileContents(path, out);
}
