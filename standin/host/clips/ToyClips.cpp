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
#include "formats/WavFormat.h"

namespace {

bool g_audible = false;

// A clip resource larger than this is not read: the toy's own are under 80 KiB.
constexpr size_t kMaxClipBytes = 8u << 20;

// "xmas3.wav" -> "XMAS3".
std::string ResourceNameOf(const std::string& clipFile) {
    // Only the last dot counts: "a.b.wav" gives "A.B". Without a dot, rfind answers npos and
    // substr keeps the whole name.
    std::string name = clipFile.substr(0, clipFile.rfind('.'));
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which a plain char above 127 can be.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The clip's resource name and bytes; "" or why there is none.
std::string FindClip(const XSound* sprite, int index, std::string& name, std::vector<uint8_t>& bytes) {
    std::string error;
    // An empty module path skips the lookup. Either way a null module ends here with one fixed
    // message, and the text in `error` is dropped.
    ToyModule* module = sprite->m_modulePath[0] ? LoadedToyModule(sprite->m_modulePath, error) : nullptr;
    if (!module) return "the sprite comes from no toy module";
    const LoadInfo info = module->InfoFor(sprite->m_loadIndex);
    SoundsList list;
    if (!GetSoundsListFromDLL(info.m_className, module->Libraries(), list))
        return std::string("no sounds list for ") + info.m_className;
    // Valid indexes run from 0 to size - 1: with three clips, 2 passes and 3 is answered with
    // "clip 3 of a sounds list of 3". The check must come before the list is indexed below.
    if (index < 0 || static_cast<size_t>(index) >= list.clips.size())
        return "clip " + std::to_string(index) + " of a sounds list of " + std::to_string(list.clips.size());
    // Set before the resource is looked up, so the name is filled in even when the search then
    // fails; PlayToyClip copies it only on success.
    name = ResourceNameOf(list.clips[static_cast<size_t>(index)]);
    if (!FindToyResource(module->Libraries(), "WAV", name.c_str(), bytes)) return "no WAV resource " + name;
    if (bytes.size() > kMaxClipBytes) return "WAV resource " + name + " larger than 8 MiB";
    return "";
}

std::vector<ClipPlay>& TheClipLog() {
    static std::vector<ClipPlay> log;
    return log;
}

std::size_t g_clipsAskedFor = 0;

void LogClip(ClipPlay play) {
    std::vector<ClipPlay>& log = TheClipLog();
    // At 1024 entries the oldest 512 are dropped, leaving 513 after the append.
    if (log.size() >= kClipLogLimit)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - kClipLogLimit / 2));
    log.push_back(std::move(play));
    // Dropped entries stay counted, so the count less the log's size is the number of requests no
    // longer held.
    ++g_clipsAskedFor;
}

} // namespace

// A later request may move or erase entries, so a reference to one of them must not be kept across
// PlayToyClip.
const std::vector<ClipPlay>& ClipLog() { return TheClipLog(); }

std::size_t ClipsAskedFor() { return g_clipsAskedFor; }

void SetClipsAudible(bool audible) { g_audible = audible; }

std::string DecodeClip(const std::vector<uint8_t>& bytes, ClipSamples& out) {
    wav::Wave wave;
    FormatFault fault;
    if (!wav::ReadWave(bytes.data(), bytes.size(), wave, fault)) return fault.Text();
    const wav::Format& format = wave.format;
    // Faults give a position in the clip's bytes: the format tag is at the start of the fmt data,
    // the channel count 2 bytes in and the sample rate 4 bytes in.
    const int64_t at = int64_t(wave.fmt.offset);
    // What the clip output plays: one channel at an ordinary rate.
    if (format.channels != 1) return FormatFault{at + 2, "one channel", std::to_string(format.channels)}.Text();
    if (format.sampleRate < 1000 || format.sampleRate > 192000)
        return FormatFault{at + 4, "a sample rate of 1000 to 192000", std::to_string(format.sampleRate)}.Text();
    const uint8_t* data = &bytes[wave.data.offset];
    ClipSamples clip;
    clip.sampleRate = format.sampleRate;
    if (format.tag == wav::kFormatPcm && format.bits == 16) {
        const std::vector<FormatFault> faults = wav::PcmFaults(wave);
        if (!faults.empty()) return faults.front().Text();
        // Two bytes make one sample. The bound i + 1 keeps the read inside the data: 5 bytes would
        // give two samples, and none are read from an empty run.
        for (size_t i = 0; i + 1 < wave.data.size; i += 2) clip.samples.push_back(GetI16(data + i));
    } else if (format.tag == wav::kFormatImaAdpcm && format.bits == 4) {
        const std::vector<FormatFault> faults = wav::ImaFaults(wave, bytes.data());
        if (!faults.empty()) return faults.front().Text();
        try {
            clip.samples = ima::DecodeBlocks(data, wave.data.size, format.blockAlign);
        } catch (const std::exception& e) {
            return std::string("IMA ADPCM blocks: ") + e.what();
        }
        // Blocks decode whole, so the end may hold padding. The fact count cuts it off but never
        // lengthens the clip: 1010 decoded samples with a count of 1000 become 1000, with a count
        // of 2000 they stay 1010.
        clip.samples.resize(std::min<size_t>(clip.samples.size(), GetU32(&bytes[wave.fact.offset])));
    } else {
        return FormatFault{at, "16-bit PCM or 4-bit IMA ADPCM",
                           "format tag " + std::to_string(format.tag) + ", " + std::to_string(format.bits) + " bits"}
            .Text();
    }
    // Reached only on success; after any fault `out` is as the caller left it.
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
    if (play.problem.empty()) play.clip = name;
    // Decoded only to be heard: a silent host that decoded every clip (a script handling a
    // decorated tree thousands of times) spent nearly all its time on clips nobody hears.
    if (play.problem.empty() && g_audible) {
        ClipSamples samples;
        // A failed decode leaves the clip name set and explains itself in `problem`. An output
        // that refuses the clip leaves `problem` empty and `heard` false.
        play.problem = DecodeClip(bytes, samples);
        if (!play.problem.empty())
            play.problem = name + ": " + play.problem;
        else
            play.heard = StartClipOutput(samples, volume, pan);
    }
    // Logged last, once the outcome is known, and on every path, including requests that found no
    // clip.
    LogClip(std::move(play));
}
