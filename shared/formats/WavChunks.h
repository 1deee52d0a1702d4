// The chunk walk of a RIFF WAVE file, shared by the clip tools' reader (WavFile.cpp) and the
// stand-in host's clip player, which phrase their own errors. Header-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteIo.h"

namespace wav {

struct Chunk {
    size_t offset = 0; // of the chunk's payload
    size_t size = 0;
    bool present = false;
};

struct Chunks {
    Chunk fmt, fact, data;
};

// Walks the chunks after the 12-byte RIFF header up to `end` (at most the file's size),
// keeping the first "fmt ", "fact" and "data" and skipping others with their pad byte.
// Returns the offset of the first chunk whose length runs past `end`, or 0 when none does.
inline size_t WalkChunks(const uint8_t* file, size_t end, Chunks& chunks) {
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t* head = file + at;
        const size_t size = GetU32(head + 4);
        if (size > end - at - 8) return at;
        Chunk* known = std::memcmp(head, "fmt ", 4) == 0   ? &chunks.fmt
                       : std::memcmp(head, "fact", 4) == 0 ? &chunks.fact
                       : std::memcmp(head, "data", 4) == 0 ? &chunks.data
                                                           : nullptr;
        if (known && !known->present) *known = Chunk{at + 8, size, true};
        at += 8 + size + (size & 1);
    }
    return 0;
}

} // namespace wav
