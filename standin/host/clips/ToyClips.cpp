// The clips toys ask for: finding them in the toy's resources, reading them, logging them.
// See ToyClips.h.
#include "ToyClips.h"

#include <algorithm>
#include <cctype>

#include "ModuleLoader.h"
#include "ToyModule.h"
#include "ToyResources.h"
#include "XDownload.h"
#include "formats/ByteIo.h"
#include "formats/ImaDecoder.h"
#include "formats/WavChunks.h"

namespace {

bool g_audible = false;

// A clip resource larger than this is not read: the toy's own are under 80 KiB.
constexpr size_t kMaxClipBytes = 8u << 20;

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatImaAdpcm = 17;

// The chunks of a RIFF WAVE file that a clip needs, walked to the end of the file; a chunk
// running past it is a fault.
std::string FindChunks(const std::vector<uint8_t>& file, wav::Chunks& chunks) {
    if (file.size() < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
        std::string(file.begin() + 8, file.begin() + 12) != "WAVE")
        return "byte 0: expected \"RIFF\" ... \"WAVE\"";
    if (const size_t at = wav::WalkChunks(file.data(), file.size(), chunks))
        return "byte " + std::to_string(at) + ": chunk \"" + std::string(file.begin() + at, file.begin() + at + 4) +
               "\" of " + std::to_string(GetU32(&file[at + 4])) + " bytes runs past the end of the clip";
    if (!chunks.fmt.present || chunks.fmt.size < 16) return "a \"fmt \" chunk of 16 bytes or more: none";
    if (!chunks.data.present) return "a \"data\" chunk: none";
    return "";
}

// "xmas3.wav" -> "XMAS3".
std::string ResourceNameOf(const std::string& clipFile) {
    std::string name = clipFile.substr(0, clipFile.rfind('.'));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The clip's resource name and bytes; "" or why there is none.
std::string FindClip(const XSound* sprite, int index, std::string& name, std::vector<uint8_t>& bytes) {
    std::string error;
    ToyModule* module = sprite->m_modulePath[0] ? LoadedToyModule(sprite->m_modulePath, error) : nullptr;
    if (!module) return "the sprite comes from no toy module";
    const LoadInfo info = module->InfoFor(sprite->m_loadIndex);
    SoundsList list;
    if (!GetSoundsListFromDLL(info.m_className, module->Libraries(), list))
        return std::string("no sounds list for ") + info.m_className;
    if (index < 0 || static_cast<size_t>(index) >= list.clips.size())
        return "clip " + std::to_string(index) + " of a sounds list of " + std::to_string(list.clips.size());
    name = ResourceNameOf(list.clips[static_cast<size_t>(index)]);
    if (!FindToyResource(module->Libraries(), "WAV", name.c_str(), bytes)) return "no WAV resource " + name;
    if (bytes.size() > kMaxClipBytes) return "WAV resource " + name + " larger than 8 MiB";
    return "";
}

} // namespace

std::vector<ClipPlay>& ClipLog() {
    static std::vector<ClipPlay> log;
    return log;
}

void SetClipsAudible(bool audible) { g_audible = audible; }

std::string DecodeClip(const std::vector<uint8_t>& wav, ClipSamples& out) {
    wav::Chunks chunks;
    std::string problem = FindChunks(wav, chunks);
    if (!problem.empty()) return problem;
    const uint8_t* format = &wav[chunks.fmt.offset];
    const uint16_t tag = static_cast<uint16_t>(GetU16(format));
    const uint16_t channels = static_cast<uint16_t>(GetU16(format + 2));
    const uint32_t rate = GetU32(format + 4);
    const uint16_t blockAlign = static_cast<uint16_t>(GetU16(format + 12));
    const uint16_t bits = static_cast<uint16_t>(GetU16(format + 14));
    if (channels != 1) return "one channel: " + std::to_string(channels);
    if (rate < 1000 || rate > 192000) return "a sample rate of 1000 to 192000: " + std::to_string(rate);
    const uint8_t* data = &wav[chunks.data.offset];
    ClipSamples clip;
    clip.sampleRate = rate;
    if (tag == kFormatPcm && bits == 16) {
        for (size_t i = 0; i + 1 < chunks.data.size; i += 2) clip.samples.push_back(GetI16(data + i));
    } else if (tag == kFormatImaAdpcm && bits == 4) {
        if (!chunks.fact.present || chunks.fact.size < 4) return "a \"fact\" chunk with the sample count: none";
        if (blockAlign <= 4) return "IMA ADPCM blocks of more than 4 bytes: " + std::to_string(blockAlign);
        try {
            clip.samples = ima::DecodeBlocks(data, chunks.data.size, blockAlign);
        } catch (const std::exception& e) {
            return std::string("IMA ADPCM blocks: ") + e.what();
        }
        clip.samples.resize(std::min<size_t>(clip.samples.size(), GetU32(&wav[chunks.fact.offset])));
    } else {
        return "16-bit PCM or 4-bit IMA ADPCM: format tag " + std::to_string(tag) + ", " + std::to_string(bits) +
               " bits";
    }
    out = std::move(clip);
    return "";
}

void PlayToyClip(const XSound* sprite, int instanceId, int index, int volume, int pan) {
    ClipPlay play;
    play.spriteId = instanceId;
    play.index = index;
    play.volume = volume;
    play.pan = pan;
    std::vector<uint8_t> bytes;
    std::string name;
    play.problem = FindClip(sprite, index, name, bytes);
    if (play.problem.empty()) {
        play.clip = name;
        ClipSamples samples;
        play.problem = DecodeClip(bytes, samples);
        if (!play.problem.empty()) play.problem = name + ": " + play.problem;
        else if (g_audible) play.heard = StartClipOutput(samples, volume, pan);
    }
    ClipLog().push_back(play);
}
