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
#include "CommandLine.h"
#include "ClipSynth.h"
#include "WavFile.h"

namespace {

const char kUsage[] =
    "usage: clipsynth RECIPE OUT.wav\n"
    "Renders a clip recipe to OUT.wav, 16-bit mono PCM at 22050 samples per second.\n"
    "A recipe is plain text, one line a setting or a voice (resources/clips/*.clip are examples):\n"
    "  encoding pcm|ima      what the build makes of the clip (imaenc encodes the ima ones)\n"
    "  samples N             exact length in samples\n"
    "  peak DB               loudest sample in dBFS, -6 to -1\n"
    "  seed N                for the voices that shake at random\n"
    "  bell   at=S pitch=HZ level=L decay=S\n"
    "  chime  at=S pitch=HZ level=L decay=S\n"
    "  note   at=S pitch=HZ level=L decay=S hold=S\n"
    "  sleigh at=S length=S rate=PER_SECOND level=L\n"
    "Times in seconds from the start; levels relative (the clip is scaled to its peak); # comments.\n"
    "Exit status: 0 written, 1 a bad recipe or a file that cannot be read or written, 2 bad arguments.\n";

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    if (argc != 3) return BadUsage(kUsage);
    try {
        const std::vector<uint8_t> text = wav::ReadFile(argv[1], "a clip recipe");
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
