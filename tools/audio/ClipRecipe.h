// A clip recipe: the text that says what one sound clip is made of.
//
//   # comment                              (anything after '#' is ignored)
//   encoding ima                           pcm (16-bit) or ima (IMA ADPCM)
//   samples 67168                          exact length at 22050 samples per second
//   peak -3                                loudest sample, in dBFS (-6 to -1)
//   seed 7                                 for the voices that shake at random
//   bell   at=0.00 pitch=659.3 level=1 decay=0.8
//   chime  at=0.50 pitch=1046.5 level=0.7 decay=1.2
//   note   at=1.00 pitch=880 level=0.6 decay=0.4 hold=0.2
//   sleigh at=0.00 length=1.5 rate=8 level=0.4
//
// Times are in seconds from the clip's start, pitches in Hz, levels relative (the whole clip
// is scaled to its peak afterwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class Encoding { Pcm, Ima };

enum class VoiceKind { Bell, Chime, Note, Sleigh };

struct Voice {
    VoiceKind kind = VoiceKind::Bell;
    double at = 0;    // onset, seconds
    double pitch = 0; // fundamental, Hz (bell, chime, note)
    double level = 1;
    double decay = 0.5; // seconds for the sound to fall by 1/e (bell, chime, note)
    double hold = 0;    // seconds a note sounds before it decays (note)
    double length = 0;  // seconds of shaking (sleigh)
    double rate = 0;    // shakes per second (sleigh)
    int line = 0;       // where it stands in the recipe, for messages
};

struct Recipe {
    Encoding encoding = Encoding::Pcm;
    uint32_t samples = 0;
    double peakDbfs = -3;
    uint32_t seed = 1;
    std::vector<Voice> voices;
};

constexpr uint32_t kSampleRate = 22050;

// Parses a recipe; `name` (the file) prefixes errors: "NAME:LINE: expected ..., found ...".
// Throws std::runtime_error.
Recipe ParseRecipe(const std::string& text, const std::string& name);

} // namespace synth
