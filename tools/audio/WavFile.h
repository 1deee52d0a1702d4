// Reading and writing the RIFF WAVE files of the clips.
//
// Written layouts, all numbers little-endian:
//   16-bit PCM (44-byte header): "RIFF" size "WAVE", "fmt " 16: tag 1, channels 1, rate,
//     bytes/s = 2 * rate, block align 2, bits 16; "data" length, samples.
//   IMA ADPCM (60-byte header): "RIFF" size "WAVE", "fmt " 20: tag 17, channels 1, rate,
//     bytes/s = rate * 512 / 1017 rounded down, block align 512, bits 4, extra length 2,
//     samples per block 1017; "fact" 4: sample count; "data" length, blocks.
// Reading accepts any chunk order and skips chunks it does not know (with their pad byte).
// Errors are std::runtime_error saying where (byte offset), what was expected and what was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav {

struct PcmClip {
    uint32_t sampleRate = 22050;
    std::vector<int16_t> samples;
};

struct ImaClip {
    uint32_t sampleRate = 0;
    uint32_t sampleCount = 0; // from the "fact" chunk
    uint16_t blockAlign = 0;
    uint16_t samplesPerBlock = 0;
    std::vector<uint8_t> data; // the data chunk: the blocks
};

// A mono 16-bit PCM file. `name` prefixes error messages.
PcmClip ReadPcm(const std::vector<uint8_t>& file, const std::string& name);

// A mono IMA ADPCM file with its "fact" chunk.
ImaClip ReadIma(const std::vector<uint8_t>& file, const std::string& name);

std::vector<uint8_t> WritePcm(const PcmClip& clip);

// `data` is the data chunk of 512-byte blocks of 1017 samples (last one shorter).
std::vector<uint8_t> WriteIma(uint32_t sampleRate, uint32_t sampleCount, const std::vector<uint8_t>& data);

// Whole-file helpers. ReadFile takes only a regular file of at most kMaxInputBytes (FileRead.h),
// `what` naming what it should be in the refusal ("a WAV file"); WriteFile replaces the target
// in one step (FileReplace.h), so a failed run never leaves a half-written clip behind.
// 256 MiB: over an hour and a half of 16-bit mono at 22050 Hz.
constexpr uint64_t kMaxInputBytes = 256ull * 1024 * 1024;
std::vector<uint8_t> ReadFile(const std::string& path, const std::string& what = "a WAV file");
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// True when both paths name one existing file (the same name, another spelling, or a link), so
// that a tool writing `output` would replace its own `input`.
bool SameFile(const std::string& input, const std::string& output);

} // namespace wav
