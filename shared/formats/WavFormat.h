// A RIFF WAVE file as every program here reads one: the clip tools (WavFile.cpp), the stand-in
// host's clip player and toyinspect. Each fault gets one message, FormatFault's, whichever
// program meets it; what a program then refuses is its own rule.
//
// All numbers little-endian:
//   offset  width  field
//   0       4      "RIFF"
//   4       u32    size of the rest of the file (file size - 8)
//   8       4      "WAVE"
//   12             chunks, to the end of the file: 4-byte id, u32 length, the data, and a pad
//                  byte after an odd length; the first "fmt ", "fact" and "data" count
// "fmt " chunk, 16 bytes for PCM, 20 for IMA ADPCM:
//   0       u16    format tag (1 PCM, 17 IMA ADPCM)
//   2       u16    channels
//   4       u32    samples per second
//   8       u32    bytes per second (PCM: rate x block alignment; IMA ADPCM: rate x block
//                  alignment / samples per block, rounded down)
//   12      u16    block alignment (PCM: channels x bits / 8; IMA ADPCM: bytes a block)
//   14      u16    bits per sample (PCM 8, 16, 24 or 32; IMA ADPCM 4)
//   16      u16    IMA ADPCM: 2, the extra bytes that follow
//   18      u16    IMA ADPCM: samples per block, (block alignment - 4 x channels) x 2 /
//                  channels + 1
// "fact" chunk: u32 sample count (IMA ADPCM needs it).
// "data" chunk: PCM samples, signed for 16 bits and more; IMA ADPCM blocks of the block
// alignment (the last one may be shorter), each starting with a 4-byte header per channel:
// i16 first sample, u8 step index (0 to 88), u8 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FormatFault.h"

namespace wav {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatImaAdpcm = 17;
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kPcmFormatBytes = 16;
constexpr size_t kImaFormatBytes = 20;
constexpr uint32_t kImaMaxStepIndex = 88;

struct Chunk {
    size_t offset = 0; // of the chunk's payload
    size_t size = 0;
    bool present = false;
};

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint16_t extraBytes = 0;      // IMA ADPCM
    uint16_t samplesPerBlock = 0; // IMA ADPCM
};

struct Wave {
    uint32_t riffSize = 0; // as the header says
    Chunk fmt, fact, data;
    bool chunksAfterData = false;
    Format format;
};

// Reads the RIFF header, walks the chunks to the end of the file and reads the format chunk;
// false with `fault` when it is no RIFF WAVE file, a chunk runs past the end, or the format
// or data chunk is missing. The work and the reads are bounded by the file's size.
bool ReadWave(const uint8_t* file, size_t size, Wave& wave, FormatFault& fault);

// The RIFF size against the file's: a fault when they differ.
bool RiffSizeFault(const Wave& wave, size_t fileSize, FormatFault& fault);

// The faults of a PCM file's format and data; of an IMA ADPCM file's format, sample count and
// block headers (read from `file`). Empty when it is sound; a program that refuses at the first
// fault takes the first.
std::vector<FormatFault> PcmFaults(const Wave& wave);
std::vector<FormatFault> ImaFaults(const Wave& wave, const uint8_t* file);

// The bytes-per-second field against the format's own rate: a fault when they differ. No
// decoder needs the field, and other encoders round it their own way (ffmpeg's IMA ADPCM files
// are one such), so the clip tools and the host play such a file; toyinspect, which checks a
// toy's own clips, names it.
bool ByteRateFault(const Wave& wave, FormatFault& fault);

} // namespace wav
