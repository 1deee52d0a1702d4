// Windows: clips through winmm's waveOut, one device handle per clip so that clips overlap,
// in 16-bit stereo with the pan applied to the samples (waveOut's own volume is per device).
// No device, or one that refuses the format, means silence: false, nothing reported.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <list>

#include "ToyClips.h"

namespace {

constexpr size_t kMaxVoices = 8; // clips playing at once; more are not started

struct Voice {
    HWAVEOUT device = nullptr;
    WAVEHDR header{};
    std::vector<int16_t> frames; // left, right, left, right, ...
};

// Never destroyed: voices may still play while the program exits.
std::list<Voice>& Voices() {
    static auto* voices = new std::list<Voice>();
    return *voices;
}

void CloseFinishedVoices() {
    auto& voices = Voices();
    for (auto it = voices.begin(); it != voices.end();) {
        if (!(it->header.dwFlags & WHDR_DONE)) {
            ++it;
            continue;
        }
        waveOutUnprepareHeader(it->device, &it->header, sizeof it->header);
        waveOutClose(it->device);
        it = voices.erase(it);
    }
}

// Gain in 1/10000 of full scale: the far side fades as the pan moves away from it.
int SideGain(int volume, int pan, bool left) {
    const int v = std::clamp(volume, 0, 100);
    const int p = std::clamp(pan, -100, 100);
    const int side = left ? std::min(100, 100 - p) : std::min(100, 100 + p);
    return v * side;
}

int16_t Scaled(int16_t sample, int gain) { return static_cast<int16_t>(sample * gain / 10000); }

} // namespace

bool StartClipOutput(const ClipSamples& clip, int volume, int pan) {
    CloseFinishedVoices();
    if (clip.samples.empty() || Voices().size() >= kMaxVoices) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = clip.sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = clip.sampleRate * 4;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;

    Voices().emplace_back();
    Voice& voice = Voices().back();
    voice.device = device;
    const int left = SideGain(volume, pan, true);
    const int right = SideGain(volume, pan, false);
    voice.frames.reserve(clip.samples.size() * 2);
    for (int16_t s : clip.samples) {
        voice.frames.push_back(Scaled(s, left));
        voice.frames.push_back(Scaled(s, right));
    }
    voice.header.lpData = reinterpret_cast<LPSTR>(voice.frames.data());
    voice.header.dwBufferLength = static_cast<DWORD>(voice.frames.size() * sizeof(int16_t));
    if (waveOutPrepareHeader(device, &voice.header, sizeof voice.header) != MMSYSERR_NOERROR) {
        waveOutClose(device);
        Voices().pop_back();
        return false;
    }
    if (waveOutWrite(device, &voice.header, sizeof voice.header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device, &voice.header, sizeof voice.header);
        waveOutClose(device);
        Voices().pop_back();
        return false;
    }
    return true;
}
