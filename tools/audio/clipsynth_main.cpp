// clipsynth: renders a clip recipe to a 16-bit mono PCM WAV file at 22050 samples per second.
//
//   clipsynth RECIPE OUT.wav
//
// The build encodes the recipes marked "encoding ima" with imaenc afterwards. Exit status 0 on
// success, 1 on a bad recipe, 2 on bad arguments.
#include <cstdio>
#include <exception>
#include <string>

#include "ClipRecipe.h"
#include "ClipSynth.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipsynth RECIPE OUT.wav\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> text = wav::ReadFile(argv[1]);
        const synth::Recipe recipe = synth::ParseRecipe(std::string(text.begin(), text.end()), argv[1]);
        wav::PcmClip clip;
        clip.sampleRate = synth::kSampleRate;
        clip.samples = synth::Render(recipe);
        wav::WriteFile(argv[2], wav::WritePcm(clip));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clipsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
