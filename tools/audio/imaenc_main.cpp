// imaenc: encodes a 16-bit mono PCM WAV file as IMA ADPCM.
//
//   imaenc [--beam N] IN.wav OUT.wav
//
// OUT.wav gets a 60-byte header (20-byte format chunk, "fact" chunk with the sample count),
// then 512-byte blocks of 1017 samples and a shorter last block. --beam sets how many decoder
// states the search keeps per sample (1 is greedy). --help says it all in words; exit status
// 0 on success, 1 on a bad or unreadable input, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "ImaEncoder.h"
#include "WavFile.h"

namespace {

// The default width comes from the encoder, so the text cannot fall behind it.
std::string UsageText() {
    return "usage: imaenc [--beam N] IN.wav OUT.wav\n"
           "Encodes IN.wav, 16-bit mono PCM at any rate, as IMA ADPCM in OUT.wav: 512-byte blocks of\n"
           "1017 samples and a shorter last block, with a \"fact\" chunk giving the sample count.\n"
           "Rather than choosing each 4-bit code on its own, it searches each block for the codes that\n"
           "the classic decoder turns into the samples closest to the input.\n"
           "  --beam N   how many decoder states the search keeps after each sample, 1 to 4096\n"
           "             (default " + std::to_string(ima::EncoderOptions{}.beamWidth) + "). Wider comes closer to the input and takes longer;\n"
           "             1 is the plain greedy encoder. The same input and N always give the same bytes.\n"
           "Exit status: 0 written, 1 a bad or unreadable input or an unwritable output, 2 bad arguments.\n";
}

int Usage() { return BadUsage(UsageText().c_str()); }

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(UsageText().c_str());
    ima::EncoderOptions options;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--beam") {
        if (arg + 1 >= argc) return Usage();
        char* end = nullptr;
        const long beam = std::strtol(argv[arg + 1], &end, 10);
        if (*end != '\0' || beam < 1 || beam > 4096) {
            std::fprintf(stderr, "imaenc: --beam: expected a number from 1 to 4096, found \"%s\"\n", argv[arg + 1]);
            return 2;
        }
        options.beamWidth = static_cast<int>(beam);
        arg += 2;
    }
    if (argc - arg != 2) return Usage();
    const std::string in = argv[arg], out = argv[arg + 1];
    if (wav::SameFile(in, out)) {
        std::fprintf(stderr, "imaenc: %s and %s are the same file; the output would replace the input, so give it "
                             "another name\n", in.c_str(), out.c_str());
        return 2;
    }
    try {
        const wav::PcmClip clip = wav::ReadPcm(wav::ReadFile(in), in);
        if (clip.samples.empty()) throw std::runtime_error(in + ": expected at least one sample, found none");
        const std::vector<uint8_t> data = ima::EncodeClip(clip.samples, options);
        wav::WriteFile(out, wav::WriteIma(clip.sampleRate, static_cast<uint32_t>(clip.samples.size()), data));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imaenc: %s\n", e.what());
        return 1;
    }
    return 0;
}
