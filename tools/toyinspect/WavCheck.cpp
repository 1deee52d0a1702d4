// Sound clips: complete RIFF WAVE files, read and checked by formats/WavFormat.h; here they are
// listed, and what is unusual is noted.
#include "Checks.h"

#include <cstdio>

#include "formats/WavFormat.h"

namespace toyinspect {

namespace {

void CheckWave(const Resource& r, Report& report) {
    const std::string label = r.Label();
    const Bytes& b = r.data;
    wav::Wave wave;
    FormatFault fault;
    // Everything below depends on the chunk positions found here, so a failure ends the check and
    // the clip is not listed. A wrong RIFF size is reported, but the check goes on.
    if (!wav::ReadWave(b.data(), b.size(), wave, fault)) {
        report.Problem(label, fault);
        return;
    }
    if (wav::RiffSizeFault(wave, b.size(), fault)) report.Problem(label, fault);
    const wav::Format& f = wave.format;
    std::string kind;
    uint64_t samples = 0;
    std::vector<FormatFault> faults;
    if (f.tag == wav::kFormatPcm) {
        kind = "PCM " + std::to_string(f.bits) + "-bit";
        if (wave.fmt.size != wav::kPcmFormatBytes)
            report.Note(label, "PCM format chunk of " + std::to_string(wave.fmt.size) + " bytes (16 is usual)");
        faults = wav::PcmFaults(wave);
        // One block holds a sample for every channel, so this counts samples per channel: 44100
        // data bytes with a block of 4 give 11025. A block size of 0 leaves the count at 0.
        if (f.blockAlign > 0) samples = wave.data.size / f.blockAlign;
    } else if (f.tag == wav::kFormatImaAdpcm) {
        kind = "IMA ADPCM 4-bit";
        faults = wav::ImaFaults(wave, b.data());
        // For ADPCM the count is taken from the first four bytes of the fact chunk, not worked out
        // from the data size. Without that chunk the clip is listed with 0 samples and 0.000 s.
        if (wave.fact.present && wave.fact.size >= 4) samples = GetU32(b.data() + wave.fact.offset);
    } else {
        report.Problem(label, int64_t(wave.fmt.offset), "format tag 1 (PCM) or 17 (IMA ADPCM)", std::to_string(f.tag));
        return;
    }
    for (const FormatFault& each : faults) report.Problem(label, each);
    if (wav::ByteRateFault(wave, fault)) report.Problem(label, fault);
    if (wave.chunksAfterData) report.Note(label, "chunks follow the data chunk");
    char line[200];
    // Text beyond 199 characters is cut off. The duration is samples over rate, so 11025 at 22050
    // gives 0.500 s, and a rate of 0 gives 0.0 instead of a division by zero.
    std::snprintf(line, sizeof line, "Clip %s: %s, %u channel%s, %u samples per second, %llu samples, %.3f s",
                  r.name.Text().c_str(), kind.c_str(), unsigned(f.channels), f.channels == 1 ? "" : "s",
                  unsigned(f.sampleRate), static_cast<unsigned long long>(samples),
                  f.sampleRate ? double(samples) / f.sampleRate : 0.0);
    report.Line(line);
}

} // namespace

void CheckWaves(const std::vector<Resource>& resources, Report& report) {
    for (const Resource& r : resources) {
        if (r.type.Is("WAV")) CheckWave(r, report);
    }
}

} // namespace toyinspect
