// RIFF WAVE reading and writing for the clips (layouts in WavFile.h).
#include "WavFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "formats/ByteIo.h"
#include "FileRead.h"
#include "FileReplace.h"
#include "formats/ImaBlockLayout.h"
#include "formats/WavFormat.h"

namespace wav {
namespace {

class Writer {
public:
    void Tag(const char (&fourcc)[5]) { bytes_.insert(bytes_.end(), fourcc, fourcc + 4); }
    void U16(uint32_t v) { PutU16(bytes_, v); }
    void U32(uint32_t v) { PutU32(bytes_, v); }
    void Bytes(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    std::vector<uint8_t>& Result() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

[[noreturn]] void Fail(const std::string& name, const FormatFault& fault) {
    throw std::runtime_error(name + ": " + fault.Text());
}

// The chunks and the format; a RIFF size that claims more than the file holds is refused, one
// that claims less is not (some programs write 0 there when they stream).
Wave ReadChunks(const std::vector<uint8_t>& file, const std::string& name) {
    Wave wave;
    FormatFault fault;
    if (!ReadWave(file.data(), file.size(), wave, fault)) Fail(name, fault);
    if (8ull + wave.riffSize > file.size() && RiffSizeFault(wave, file.size(), fault)) Fail(name, fault);
    return wave;
}

void Expect(const std::string& name, size_t offset, uint32_t found, uint32_t expected, const std::string& what) {
    if (found != expected) Fail(name, {int64_t(offset), what + " " + std::to_string(expected), std::to_string(found)});
}

void FailOnFirst(const std::string& name, const std::vector<FormatFault>& faults) {
    if (!faults.empty()) Fail(name, faults.front());
}

} // namespace

PcmClip ReadPcm(const std::vector<uint8_t>& file, const std::string& name) {
    const Wave wave = ReadChunks(file, name);
    const size_t at = wave.fmt.offset;
    Expect(name, at + 0, wave.format.tag, kFormatPcm, "format tag (PCM)");
    Expect(name, at + 2, wave.format.channels, 1, "channel count");
    Expect(name, at + 14, wave.format.bits, 16, "bits per sample");
    FailOnFirst(name, PcmFaults(wave));
    PcmClip clip;
    clip.sampleRate = wave.format.sampleRate;
    clip.samples.resize(wave.data.size / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(GetU16(file.data() + wave.data.offset + 2 * i));
    return clip;
}

ImaClip ReadIma(const std::vector<uint8_t>& file, const std::string& name) {
    const Wave wave = ReadChunks(file, name);
    const size_t at = wave.fmt.offset;
    Expect(name, at + 0, wave.format.tag, kFormatImaAdpcm, "format tag (IMA ADPCM)");
    Expect(name, at + 2, wave.format.channels, 1, "channel count");
    FailOnFirst(name, ImaFaults(wave, file.data()));
    // Our decoder and encoder take blocks of whole 32-bit words.
    if (wave.format.blockAlign % 4 != 0)
        Fail(name,
             {int64_t(at + 12), "a block alignment that is a multiple of 4", std::to_string(wave.format.blockAlign)});
    ImaClip clip;
    clip.sampleRate = wave.format.sampleRate;
    clip.blockAlign = wave.format.blockAlign;
    clip.samplesPerBlock = wave.format.samplesPerBlock;
    clip.sampleCount = GetU32(file.data() + wave.fact.offset);
    clip.data.assign(file.begin() + static_cast<ptrdiff_t>(wave.data.offset),
                     file.begin() + static_cast<ptrdiff_t>(wave.data.offset + wave.data.size));
    return clip;
}

std::vector<uint8_t> WritePcm(const PcmClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(2 * clip.samples.size());
    Writer w;
    w.Tag("RIFF");
    w.U32(36 + dataBytes); // file size minus 8
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);                  // format chunk length
    w.U16(kFormatPcm);          // format tag
    w.U16(1);                   // channels
    w.U32(clip.sampleRate);     // samples per second
    w.U32(2 * clip.sampleRate); // bytes per second
    w.U16(2);                   // block alignment
    w.U16(16);                  // bits per sample
    w.Tag("data");
    w.U32(dataBytes);
    for (int16_t s : clip.samples) w.U16(static_cast<uint16_t>(s));
    return std::move(w.Result());
}

std::vector<uint8_t> WriteIma(uint32_t sampleRate, uint32_t sampleCount, const std::vector<uint8_t>& data) {
    const uint32_t dataBytes = static_cast<uint32_t>(data.size());
    Writer w;
    w.Tag("RIFF");
    w.U32(52 + dataBytes); // file size minus 8
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(20);              // format chunk length
    w.U16(kFormatImaAdpcm); // format tag
    w.U16(1);               // channels
    w.U32(sampleRate);      // samples per second
    w.U32(static_cast<uint32_t>(uint64_t{sampleRate} * ima::kBlockBytes / ima::kSamplesPerBlock)); // bytes per second
    w.U16(ima::kBlockBytes);      // block alignment: bytes per block
    w.U16(4);                     // bits per sample
    w.U16(2);                     // length of the extra format bytes
    w.U16(ima::kSamplesPerBlock); // samples per block
    w.Tag("fact");
    w.U32(4); // fact chunk length
    w.U32(sampleCount);
    w.Tag("data");
    w.U32(dataBytes);
    w.Bytes(data);
    return std::move(w.Result());
}

std::vector<uint8_t> ReadFile(const std::string& path, const std::string& what) {
    std::vector<uint8_t> bytes;
    const std::string refused = ReadWholeFile(path, what, kMaxInputBytes, bytes);
    if (!refused.empty()) throw std::runtime_error(refused);
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string error = ReplaceFileContents(path, bytes);
    if (!error.empty()) throw std::runtime_error(error);
}

bool SameFile(const std::string& input, const std::string& output) {
    std::error_code error;
    return std::filesystem::equivalent(input, output, error) && !error;
}

} // namespace wav
