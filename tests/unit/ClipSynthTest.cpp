// Clip recipes: clear errors on bad ones, and the toy's seven recipes rendering jingles of the
// right length and level that start, ring and die away.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "ClipRecipe.h"
#include "ClipSynth.h"

namespace {

const char* const kGoodRecipe = "# a test\n"
                                "encoding ima\n"
                                "samples 2205\n"
                                "peak -2\n"
                                "bell at=0 pitch=440 level=1 decay=0.05\n";

struct BadRecipe {
    const char* name;
    std::string text;
    const char* message;
};

TEST(ClipRecipe, ErrorsSayLineExpectedAndFound) {
    const BadRecipe cases[] = {
        {"unknown word", "encoding pcm\nsamples 10\nhorn at=0\n",
         "r.clip:3: expected encoding, samples, peak, seed, bell, chime, note or sleigh, found \"horn\""},
        {"bad encoding", "encoding mp3\n", "r.clip:1: expected pcm or ima, found \"mp3\""},
        {"fractional samples", "samples 10.5\n",
         "r.clip:1: expected a whole sample count up to one minute, found 10.5"},
        {"peak too loud", "peak 0\n", "r.clip:1: expected a peak from -6 to -1 dBFS, found 0"},
        {"missing key", "bell at=0 pitch=440 level=1\n", "r.clip:1: expected the keys decay, found none"},
        {"key of another voice", "bell at=0 pitch=440 level=1 decay=1 rate=3\n",
         "r.clip:1: expected one of the keys at pitch level decay as key=value, found \"rate=3\""},
        {"not a number", "chime at=zero pitch=440 level=1 decay=1\n",
         "r.clip:1: expected a number for at, found \"zero\""},
        {"pitch too high", "note at=0 pitch=9000 level=1 decay=1 hold=0\n",
         "r.clip:1: expected a pitch from 20 to 5512 Hz"},
        {"no encoding", "samples 100\nbell at=0 pitch=440 level=1 decay=1\n",
         "r.clip:2: expected an \"encoding\" line, found none"},
        {"no voices", "encoding pcm\nsamples 100\n", "r.clip:2: expected at least one voice, found none"},
        {"onset after the end", "encoding pcm\nsamples 100\n\nbell at=1 pitch=440 level=1 decay=1\n",
         "r.clip:4: expected an onset before the clip's end"},
    };
    for (const BadRecipe& c : cases) {
        try {
            synth::ParseRecipe(c.text, "r.clip");
            // Reached only when the parser accepted the bad recipe.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            // The message is searched for as a part, so a row may leave out the tail, as the pitch
            // and onset rows do.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(ClipRecipe, ReadsEveryField) {
    const synth::Recipe r = synth::ParseRecipe(kGoodRecipe, "r.clip");
    EXPECT_EQ(r.encoding, synth::Encoding::Ima);
    EXPECT_EQ(r.samples, 2205u);
    EXPECT_EQ(r.peakDbfs, -2);
    ASSERT_EQ(r.voices.size(), 1u);
    EXPECT_EQ(r.voices[0].kind, synth::VoiceKind::Bell);
    EXPECT_EQ(r.voices[0].pitch, 440);
    // Exact comparison is meant: the parsed text must give the same double as the literal.
    EXPECT_EQ(r.voices[0].decay, 0.05);
    EXPECT_EQ(r.voices[0].line, 5);
}

// What makes a clip a jingle rather than silence or noise. Returns "" or what is wrong.
std::string JingleFault(const std::vector<int16_t>& s) {
    const size_t window = 220; // 10 ms
    double loudest = 0;
    size_t loudestAt = 0;
    // Windows do not overlap, and a rest shorter than 220 samples is not measured. On equal
    // loudness the earlier window stays.
    for (size_t at = 0; at + window <= s.size(); at += window) {
        const double rms = audiotest::Rms(s, at, window);
        if (rms > loudest) loudest = rms, loudestAt = at;
    }
    if (loudest == 0) return "silent";
    double firstRise = -1;
    // The loudest window itself passes this test, so a start is found whenever the clip is not
    // silent.
    for (size_t at = 0; at + window <= s.size() && firstRise < 0; at += window)
        if (audiotest::Rms(s, at, window) >= 0.3 * loudest) firstRise = at / 22050.0;
    // Starts are multiples of 220 samples: the window at 1100 (0.0499 s) still passes, the one at
    // 1320 (0.0599 s) does not.
    if (firstRise > 0.05) return "no onset in the first 50 ms";
    // The size is unsigned, so a clip needs at least 2205 samples to get here; the callers pass
    // 22050 or more. The last 100 ms as a whole are held against the loudest 10 ms.
    if (audiotest::Rms(s, s.size() - 2205, 2205) > 0.1 * loudest) return "does not die away";
    // Flatness is near 0 for a tone and much higher for noise. It is taken where the clip is
    // loudest, so the quiet tail does not decide it.
    if (audiotest::SpectralFlatness(s, loudestAt) > 0.1) return "not pitched";
    return "";
}

TEST(ClipSynth, CheckOfAJingleCanFail) {
    // The measures above must tell these apart, or the next test proves nothing.
    std::vector<int16_t> lateStart = audiotest::Sine(880, -6, 22050);
    // The first 4410 samples are 0.2 s of silence, far past the 50 ms allowed for the onset.
    for (size_t i = 0; i < 4410; ++i) lateStart[i] = 0;
    // Fading to about 5 percent at the end (e to the -3) leaves the late start as the only fault.
    for (size_t i = 0; i < lateStart.size(); ++i)
        lateStart[i] = static_cast<int16_t>(lateStart[i] * std::exp(-3.0 * i / 22050));
    struct Case {
        const char* name;
        std::vector<int16_t> samples;
        const char* fault;
    };
    const Case cases[] = {
        {"silence", std::vector<int16_t>(22050, 0), "silent"},
        {"noise", audiotest::Noise(-6, 22050), "does not die away"},
        {"steady tone", audiotest::Sine(880, -6, 22050), "does not die away"},
        {"late start", lateStart, "no onset in the first 50 ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(JingleFault(c.samples), c.fault) << c.name;
    // Steady noise already fails for not dying away, so the pitch check is reached only with noise
    // that fades. Here the last 100 ms are below a thousandth of the starting level.
    std::vector<int16_t> fadingNoise = audiotest::Noise(-6, 22050);
    for (size_t i = 0; i < fadingNoise.size(); ++i)
        fadingNoise[i] = static_cast<int16_t>(fadingNoise[i] * std::exp(-8.0 * i / 22050));
    EXPECT_EQ(JingleFault(fadingNoise), "not pitched") << "fading noise";
}

std::string ReadRecipe(const std::string& clip) {
    // A file that cannot be opened gives an empty string, which the caller reports as a recipe not
    // found.
    std::ifstream in(std::string(YW_CLIP_RECIPES_DIR) + "/" + clip + ".clip");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ClipSynth, ToysRecipesRenderJingles) {
    struct Clip {
        const char* name;
        synth::Encoding encoding;
        uint32_t samples;
    };
    const Clip clips[] = {
        {"XMAS2", synth::Encoding::Pcm, 24000}, {"XMAS3", synth::Encoding::Ima, 67168},
        {"XMAS4", synth::Encoding::Pcm, 38714}, {"XMAS5", synth::Encoding::Ima, 63943},
        {"XMAS6", synth::Encoding::Ima, 60577}, {"XMAS7", synth::Encoding::Ima, 57885},
        {"XMAS8", synth::Encoding::Ima, 64307},
    };
    for (const Clip& c : clips) {
        const std::string text = ReadRecipe(c.name);
        ASSERT_FALSE(text.empty()) << c.name << ": recipe not found in " << YW_CLIP_RECIPES_DIR;
        const synth::Recipe recipe = synth::ParseRecipe(text, c.name);
        EXPECT_EQ(recipe.encoding, c.encoding) << c.name;
        const std::vector<int16_t> samples = synth::Render(recipe);
        // This must stop the test on a wrong length, because JingleFault below relies on a minimum
        // length.
        ASSERT_EQ(samples.size(), c.samples) << c.name;
        const int peak = audiotest::Peak(samples);
        // Full scale is 32768: a peak of 16384 gives -6.02 and just fails, while 16423 to 29204
        // lie within the two limits.
        const double peakDbfs = 20 * std::log10(peak / 32768.0);
        EXPECT_GE(peakDbfs, -6.0) << c.name;
        EXPECT_LE(peakDbfs, -1.0) << c.name;
        EXPECT_EQ(JingleFault(samples), "") << c.name;
        // Rendering twice must give equal samples, so any noise in a voice has to come from a
        // fixed seed.
        EXPECT_EQ(synth::Render(recipe), samples) << c.name << ": not repeatable";
    }
}

} // namespace
