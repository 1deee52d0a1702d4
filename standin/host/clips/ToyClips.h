// Stand-in host: the sound clips a toy asks for by index, played from the toy's own resources.
//
// When a sprite calls XSound::PlaySoundIndex(N, ...), the host reads the sounds list of the
// sprite's class (SOUNDS_<base>, ToyResources.h), takes the list's N-th clip file name
// ("xmas3.wav") and finds the module's "WAV" resource named after it without its extension,
// upper-cased ("XMAS3"). Every request is added to ClipLog(), found or not, so that scripts and
// the window can say what was played: the log keeps the latest kClipLogLimit requests (when it
// is full the older half goes) and ClipsAskedFor() counts them all. The clip is decoded and
// heard only while clips are audible (the window turns them on; scene scripts stay silent),
// and heard when an audio device takes it.
//
// Pan and volume as toys give them: volume 0..100, pan -100 (left) .. 100 (right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class XSound;

struct ClipPlay {
    int spriteId = 0; // the instance id of the sprite that asked
    int index = 0;    // the index it asked for
    std::string clip; // the resource name, "" when the index names no clip of the toy
    int volume = 0;
    int pan = 0;
    bool heard = false;  // an audio device took it
    std::string problem; // why it was not found, or not decoded to be heard; "" when neither
};

constexpr std::size_t kClipLogLimit = 1024;
// The latest requests, oldest first: requests ClipsAskedFor() - ClipLog().size() on.
const std::vector<ClipPlay>& ClipLog();
// Every request since the program started.
std::size_t ClipsAskedFor();

// Clips are silent (logged only) until this is turned on.
void SetClipsAudible(bool audible);

// The host's part of PlaySoundIndex: resolve, log and (when audible) play.
void PlayToyClip(const XSound* sprite, int instanceId, int index, int volume, int pan);

// A clip as samples: 16-bit mono.
struct ClipSamples {
    uint32_t sampleRate = 0;
    std::vector<int16_t> samples;
};

// Reads a RIFF WAVE clip, 16-bit mono PCM (format tag 1) or mono IMA ADPCM (format tag 17,
// with its "fact" sample count). "" on success, else what is wrong and where.
std::string DecodeClip(const std::vector<uint8_t>& wav, ClipSamples& out);

// The platform's audio output (ClipOutput_win32.cpp: winmm; natively there is none): starts
// playing `clip` in stereo with the pan and volume, and returns at once. False, silently, when
// no device takes it.
bool StartClipOutput(const ClipSamples& clip, int volume, int pan);
