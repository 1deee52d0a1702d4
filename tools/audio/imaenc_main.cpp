// imaenc: encodes a 16-bit mono PCM WAV file as IMA ADPCM.
//
//   imaenc [--beam N] [--widest N] [--merge F] [--even-width] IN.wav OUT.wav
//
// OUT.wav gets a 60-byte header (20-byte format chunk, "fact" chunk with the sample count),
// then 512-byte blocks of 1017 samples and a shorter last block. --beam sets how many decoder
// states a block's first search keeps per sample, --widest the widest search a block may climb
// to while wider ones pay, --merge how alike two states must be to count as one, --even-width
// searches every block once at width N (1 is greedy; see ImaEncoder.h). --help says
// it all in words; exit status 0 on success, 1 on a bad or unreadable input, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "ImaEncoder.h"
#include "WavFile.h"

namespace {

constexpr long kWidestBeam = 16384;
constexpr double kMostMerge = 4;

// The defaults come from the encoder, so the text cannot fall behind them.
std::string UsageText() {
    const ima::EncoderOptions defaults;
    std::ostringstream text;
    text << "usage: imaenc [--beam N] [--widest N] [--merge F] [--even-width] IN.wav OUT.wav\n"
            "Encodes IN.wav, 16-bit mono PCM at any rate, as IMA ADPCM in OUT.wav: 512-byte blocks of\n"
            "1017 samples and a shorter last block, with a \"fact\" chunk giving the sample count.\n"
            "Rather than choosing each 4-bit code on its own, it searches each block for the codes that\n"
            "the classic decoder turns into the samples closest to the input.\n"
            "  --beam N   how many decoder states a block's first search keeps after each sample, 1 to "
         << kWidestBeam
         << "\n"
            "             (default "
         << defaults.beamWidth
         << "). A block it codes to within 16 units rms is done; any other\n"
            "             is searched again keeping also the cheapest state of every step index,\n"
            "             then again twice as wide, and again, while that lowers its error by more\n"
            "             than 2%, up to --widest N (default "
         << defaults.widestWidth
         << ").\n"
            "  --merge F  states with the same step index whose predictors differ by less than F times\n"
            "             the error made so far count as one, 0 to "
         << kMostMerge << " (default " << defaults.mergeFraction
         << "; 0 merges only\n"
            "             equal states).\n"
            "  --even-width  every block searched once, keeping its N cheapest states only; with\n"
            "             --beam 1, the plain greedy encoder.\n"
            "The same input and options always give the same bytes.\n"
            "Exit status: 0 written, 1 a bad or unreadable input or an unwritable output, 2 bad arguments.\n";
    return text.str();
}

int Usage() { return BadUsage(UsageText().c_str()); }

bool BadValue(const char* option, const std::string& expected, const char* found) {
    std::fprintf(stderr, "imaenc: %s: expected %s, found \"%s\"\n", option, expected.c_str(), found);
    return false;
}

// Reads the options before the file names; false (after a message) on a bad one.
bool ParseOptions(int argc, char** argv, int& arg, ima::EncoderOptions& options) {
    while (arg + 1 < argc && argv[arg][0] == '-' && argv[arg][1] == '-') {
        const std::string option = argv[arg];
        if (option == "--even-width") {
            options.evenWidth = true;
            ++arg;
            continue;
        }
        const char* value = argv[arg + 1];
        char* end = nullptr;
        if (option == "--beam") {
            const long beam = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || beam < 1 || beam > kWidestBeam)
                return BadValue("--beam", "a number from 1 to " + std::to_string(kWidestBeam), value);
            options.beamWidth = static_cast<int>(beam);
        } else if (option == "--widest") {
            const long widest = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || widest < 1 || widest > kWidestBeam)
                return BadValue("--widest", "a number from 1 to " + std::to_string(kWidestBeam), value);
            options.widestWidth = static_cast<int>(widest);
        } else if (option == "--merge") {
            const double merge = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(merge >= 0 && merge <= kMostMerge))
                return BadValue("--merge", "a number from 0 to 4", value);
            options.mergeFraction = merge;
        } else {
            return BadValue("options", "--beam, --widest, --merge or --even-width", option.c_str());
        }
        arg += 2;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(UsageText().c_str());
    ima::EncoderOptions options;
    int arg = 1;
    if (!ParseOptions(argc, argv, arg, options)) return kExitBadUsage;
    if (argc - arg != 2) return Usage();
    const std::string in = argv[arg], out = argv[arg + 1];
    if (wav::SameFile(in, out)) {
        std::fprintf(stderr,
                     "imaenc: %s and %s are the same file; the output would replace the input, so give it "
                     "another name\n",
                     in.c_str(), out.c_str());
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
