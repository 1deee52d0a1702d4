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
#include "formats/WavChunks.h"

namespace wav {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatImaAdpcm = 17;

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

std::string Quoted(const uint8_t* p) {
    std::string s = "\"";
    for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return s + "\"";
}

[[noreturn]] void Fail(const std::string& name, size_t offset, const std::string& expected,
                       const std::string& found) {
    throw std::runtime_error(name + ": offset " + std::to_string(offset) + ": expected " +
                             expected + ", found " + found);
}

Chunks FindChunks(const std::vector<uint8_t>& file, const std::string& name) {
    if (file.size() < 12) Fail(name, 0, "a 12-byte RIFF header", std::to_string(file.size()) + " bytes");
    if (std::memcmp(file.data(), "RIFF", 4) != 0) Fail(name, 0, "\"RIFF\"", Quoted(file.data()));
    if (std::memcmp(file.data() + 8, "WAVE", 4) != 0) Fail(name, 8, "\"WAVE\"", Quoted(file.data() + 8));
    const uint64_t riffEnd = 8ull + GetU32(file.data() + 4);
    if (riffEnd > file.size())
        Fail(name, 4, "a RIFF size within the file's " + std::to_string(file.size()) + " bytes",
             std::to_string(riffEnd - 8));
    Chunks chunks;
    if (const size_t at = WalkChunks(file.data(), static_cast<size_t>(riffEnd), chunks))
        Fail(name, at + 4, "a chunk length within the RIFF data (at most " +
                               std::to_string(riffEnd - at - 8) + ")",
             std::to_string(GetU32(file.data() + at + 4)));
    if (!chunks.fmt.present) Fail(name, 12, "a \"fmt \" chunk", "none");
    if (!chunks.data.present) Fail(name, 12, "a \"data\" chunk", "none");
    if (chunks.fmt.size < 16)
        Fail(name, chunks.fmt.offset - 4, "a format chunk of at least 16 bytes", std::to_string(chunks.fmt.size));
    return chunks;
}

void Expect(const std::string& name, size_t offset, uint32_t found, uint32_t expected, const std::string& what) {
    if (found != expected)
        Fail(name, offset, what + " " + std::to_string(expected), std::to_string(found));
}

} // namespace

PcmClip ReadPcm(const std::vector<uint8_t>& file, const std::string& name) {
    const Chunks c = FindChunks(file, name);
    const uint8_t* fmt = file.data() + c.fmt.offset;
    Expect(name, c.fmt.offset + 0, GetU16(fmt + 0), kFormatPcm, "format tag (PCM)");
    Expect(name, c.fmt.offset + 2, GetU16(fmt + 2), 1, "channel count");
    Expect(name, c.fmt.offset + 14, GetU16(fmt + 14), 16, "bits per sample");
    PcmClip clip;
    clip.sampleRate = GetU32(fmt + 4);
    if (clip.sampleRate == 0) Fail(name, c.fmt.offset + 4, "a sample rate above 0", "0");
    if (c.data.size % 2 != 0)
        Fail(name, c.data.offset - 4, "an even data length for 16-bit samples", std::to_string(c.data.size));
    clip.samples.resize(c.data.size / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(GetU16(file.data() + c.data.offset + 2 * i));
    return clip;
}

ImaClip ReadIma(const std::vector<uint8_t>& file, const std::string& name) {
    const Chunks c = FindChunks(file, name);
    const uint8_t* fmt = file.data() + c.fmt.offset;
    Expect(name, c.fmt.offset + 0, GetU16(fmt + 0), kFormatImaAdpcm, "format tag (IMA ADPCM)");
    Expect(name, c.fmt.offset + 2, GetU16(fmt + 2), 1, "channel count");
    Expect(name, c.fmt.offset + 14, GetU16(fmt + 14), 4, "bits per sample");
    if (c.fmt.size < 20)
        Fail(name, c.fmt.offset - 4, "an IMA format chunk of 20 bytes", std::to_string(c.fmt.size));
    ImaClip clip;
    clip.sampleRate = GetU32(fmt + 4);
    clip.blockAlign = GetU16(fmt + 12);
    clip.samplesPerBlock = GetU16(fmt + 18);
    if (clip.blockAlign <= ima::kBlockHeaderBytes || clip.blockAlign % 4 != 0)
        Fail(name, c.fmt.offset + 12, "a block alignment that is a multiple of 4 above 4",
             std::to_string(clip.blockAlign));
    Expect(name, c.fmt.offset + 18, clip.samplesPerBlock, 1 + 2 * (clip.blockAlign - 4u),
           "samples per block for the block alignment");
    if (!c.fact.present) Fail(name, 12, "a \"fact\" chunk", "none");
    if (c.fact.size < 4) Fail(name, c.fact.offset - 4, "a fact chunk of 4 bytes", std::to_string(c.fact.size));
    clip.sampleCount = GetU32(file.data() + c.fact.offset);
    clip.data.assign(file.begin() + static_cast<ptrdiff_t>(c.data.offset),
                     file.begin() + static_cast<ptrdiff_t>(c.data.offset + c.data.size));
    return clip;
}

std::vector<uint8_t> WritePcm(const PcmClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(2 * clip.samples.size());
    Writer w;
    w.Tag("RIFF");
    w.U32(36 + dataBytes);           // file size minus 8
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);                       // format chunk length
    w.U16(kFormatPcm);               // format tag
    w.U16(1);                        // channels
    w.U32(clip.sampleRate);          // samples per second
    w.U32(2 * clip.sampleRate);      // bytes per second
    w.U16(2);                        // block alignment
    w.U16(16);                       // bits per sample
    w.Tag("data");
    w.U32(dataBytes);
    for (int16_t s : clip.samples) w.U16(static_cast<uint16_t>(s));
    return std::move(w.Result());
}

std::vector<uint8_t> WriteIma(uint32_t sampleRate, uint32_t sampleCount, const std::vector<uint8_t>& data) {
    const uint32_t dataBytes = static_cast<uint32_t>(data.size());
    Writer w;
    w.Tag("RIFF");
    w.U32(52 + dataBytes);           // file size minus 8
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(20);                       // format chunk length
    w.U16(kFormatImaAdpcm);          // format tag
    w.U16(1);                        // channels
    w.U32(sampleRate);               // samples per second
    w.U32(static_cast<uint32_t>(uint64_t{sampleRate} * ima::kBlockBytes / ima::kSamplesPerBlock)); // bytes per second
    w.U16(ima::kBlockBytes);         // block alignment: bytes per block
    w.U16(4);                        // bits per sample
    w.U16(2);                        // length of the extra format bytes
    w.U16(ima::kSamplesPerBlock);    // samples per block
    w.Tag("fact");
    w.U32(4);                        // fact chunk length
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
