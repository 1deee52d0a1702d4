// imadec: decodes a mono IMA ADPCM WAV file with the classic decoder into 16-bit PCM.
//
//   imadec [--all] IN.wav OUT.wav
//
// Writes the "fact" count of samples; with --all, every code slot to the end of the data, as
// players that ignore the count do. Exit status 0 on success, 1 on bad input, 2 on bad arguments.
#include <cstdio>
#include <exception>
#include <string>

#include "CommandLine.h"
#include "formats/ImaDecoder.h"
#include "WavFile.h"

namespace {

const char kUsage[] = "usage: imadec [--all] IN.wav OUT.wav\n"
                      "Decodes IN.wav, mono IMA ADPCM, into OUT.wav, 16-bit PCM at the same rate, with the classic\n"
                      "decoder (shift and add, as sox and libsndfile decode): the reference the encoder is judged by.\n"
                      "It writes as many samples as the file's \"fact\" chunk counts.\n"
                      "  --all   write every code slot to the end of the data instead, as players that ignore the\n"
                      "          count play it: the last block's unused slots then show as extra samples at the end.\n"
                      "Exit status: 0 written, 1 a bad or unreadable input or an unwritable output, 2 bad arguments.\n";

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    int arg = 1;
    bool all = false;
    if (arg < argc && std::string(argv[arg]) == "--all") {
        all = true;
        ++arg;
    }
    if (argc - arg != 2) return BadUsage(kUsage);
    const std::string in = argv[arg], out = argv[arg + 1];
    if (wav::SameFile(in, out)) {
        std::fprintf(stderr,
                     "imadec: %s and %s are the same file; the output would replace the input, so give it "
                     "another name\n",
                     in.c_str(), out.c_str());
        return 2;
    }
    try {
        const wav::ImaClip clip = wav::ReadIma(wav::ReadFile(in), in);
        wav::PcmClip pcm;
        pcm.sampleRate = clip.sampleRate;
        pcm.samples = ima::DecodeBlocks(clip.data.data(), clip.data.size(), clip.blockAlign);
        if (!all && pcm.samples.size() > clip.sampleCount) pcm.samples.resize(clip.sampleCount);
        wav::WriteFile(out, wav::WritePcm(pcm));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imadec: %s\n", e.what());
        return 1;
    }
    return 0;
}
