// The same damaged clip given to the clip tools' reader, the stand-in host's clip player and
// toyinspect: each fault gets one message, the same words from all three. toyinspect is a
// native tool, so this runs natively only.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Inspect.h"
#include "ToyClips.h"
#include "ToyImageBuilder.h"
#include "WavFile.h"

namespace {

using testtoy::Bytes;

struct WavCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::string says; // FormatFault's text
};

const WavCase kWavCases[] = {
    {"cut to 8 bytes", [](Bytes& b) { b.resize(8); },
     "expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found 8 bytes"},
    {"not RIFF", [](Bytes& b) { b[0] = 'X'; },
     "byte 0: expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found \"XIFF\" ... \"WAVE\""},
    {"data chunk past the end", [](Bytes& b) { SetU32(b, 40, 9); },
     "byte 40: expected chunk \"data\" within the file (8 bytes left), found 9 bytes"},
    {"no data chunk", [](Bytes& b) { b[36] = 'x'; }, "expected a data chunk, found none"},
    {"a chunk header cut",
     [](Bytes& b) {
         b.insert(b.end(), {'L', 'I', 'S', 'T'});
     },
     "byte 52: expected a chunk header of 8 bytes, found 4 bytes left"},
    {"odd data length", [](Bytes& b) { SetU32(b, 40, 7); },
     "byte 40: expected a data length that is a whole number of 2-byte frames, found 7"},
    {"block alignment of 4 for mono 16-bit", [](Bytes& b) { SetU16(b, 32, 4); },
     "byte 32: expected a block alignment of 2, found 4"},
};

TEST(WavFaults, TheClipToolsTheHostAndToyinspectSayTheSame) {
    wav::PcmClip pcm;
    pcm.samples = {1, -2, 3, -4};
    const Bytes sound = wav::WritePcm(pcm);
    for (const WavCase& c : kWavCases) {
        Bytes damaged = sound;
        c.damage(damaged);
        // A RIFF size that no longer matches the file is a fault of its own for toyinspect.
        SetU32(damaged, 4, uint32_t(damaged.size() >= 8 ? damaged.size() - 8 : 0));

        ClipSamples samples;
        EXPECT_EQ(DecodeClip(damaged, samples), c.says) << c.what;

        std::string tools;
        try {
            wav::ReadPcm(damaged, "in.wav");
        } catch (const std::runtime_error& e) {
            tools = e.what();
        }
        EXPECT_EQ(tools, "in.wav: " + c.says) << c.what;

        testtoy::ToySpec spec = testtoy::SmallToy();
        for (testtoy::ResourceSpec& r : spec.resources)
            if (r.type == "WAV") r.bytes = damaged;
        const toyinspect::Inspection in = toyinspect::InspectToy(testtoy::BuildToyImage(spec), "Toy.toy");
        std::string inspected;
        for (const toyinspect::Finding& p : in.report.Problems()) inspected += p.where + ": " + p.message + "\n";
        const std::string line = c.says.rfind("byte ", 0) == 0 ? "WAV DING, " + c.says : "WAV DING: " + c.says;
        EXPECT_NE(inspected.find(line + "\n"), std::string::npos) << c.what << "\nfound:\n" << inspected;
    }
}

// Other encoders round the bytes-per-second field their own way (ffmpeg writes its own figure
// into IMA ADPCM files), and no decoder needs it: the clip tools and the host play such a file,
// and toyinspect, which checks a toy's own clips, names the field.
TEST(WavFaults, AByteRateOfItsOwnIsPlayedAndNamedOnlyByToyinspect) {
    wav::PcmClip pcm;
    pcm.samples = {1, -2, 3, -4};
    Bytes odd = wav::WritePcm(pcm);
    SetU32(odd, 28, 16000); // the field; 22050 x 2 is right

    ClipSamples samples;
    EXPECT_EQ(DecodeClip(odd, samples), "");
    EXPECT_EQ(samples.samples.size(), 4u);
    EXPECT_NO_THROW(wav::ReadPcm(odd, "in.wav"));

    testtoy::ToySpec spec = testtoy::SmallToy();
    for (testtoy::ResourceSpec& r : spec.resources)
        if (r.type == "WAV") r.bytes = odd;
    const toyinspect::Inspection in = toyinspect::InspectToy(testtoy::BuildToyImage(spec), "Toy.toy");
    std::string inspected;
    for (const toyinspect::Finding& p : in.report.Problems()) inspected += p.where + ": " + p.message + "\n";
    EXPECT_NE(inspected.find("WAV DING, byte 28: expected 44100 bytes per second, found 16000\n"), std::string::npos)
        << inspected;
}

} // namespace
#endif
