// Parser of clip recipes (format in ClipRecipe.h).
#include "ClipRecipe.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

// One voice kind and the keys it takes; "at" and "level" are common to all.
struct VoiceSyntax {
    const char* word;
    VoiceKind kind;
    // ParseVoice crosses these off one by one, so the order here also sets the order in which
    // missing keys are reported.
    const char* keys; // required keys, space separated
};

const VoiceSyntax kVoiceSyntax[] = {
    {"bell", VoiceKind::Bell, "at pitch level decay"},
    {"chime", VoiceKind::Chime, "at pitch level decay"},
    {"note", VoiceKind::Note, "at pitch level decay hold"},
    {"sleigh", VoiceKind::Sleigh, "at length rate level"},
};

class LineError {
public:
    LineError(const std::string& name, int line) : prefix_(name + ":" + std::to_string(line) + ": ") {}
    // Callers rely on this not returning: they go on to use the checked value with no return or
    // else after the call.
    [[noreturn]] void operator()(const std::string& expected, const std::string& found) const {
        throw std::runtime_error(prefix_ + "expected " + expected + ", found " + found);
    }

private:
    std::string prefix_;
};

// Takes the whole text as one finite number or fails. The empty test is needed because strtod on
// "" also stops at the terminator; the end test rejects "1.5s", errno catches values out of range,
// and isfinite catches "inf" and "nan", which strtod accepts.
double Number(const std::string& text, const std::string& what, const LineError& fail) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
        fail("a number for " + what, "\"" + text + "\"");
    return v;
}

// The pointer aims into `v`. ParseVoice asks only for keys still in its required list, all of
// which are named here, so it never dereferences the null.
double* Field(Voice& v, const std::string& key) {
    if (key == "at") return &v.at;
    if (key == "pitch") return &v.pitch;
    if (key == "level") return &v.level;
    if (key == "decay") return &v.decay;
    if (key == "hold") return &v.hold;
    if (key == "length") return &v.length;
    if (key == "rate") return &v.rate;
    return nullptr;
}

Voice ParseVoice(const VoiceSyntax& syntax, std::istringstream& words, const LineError& fail) {
    Voice v;
    v.kind = syntax.kind;
    // Blanks on both sides let whole keys be matched, so "a" does not pass for "at". For a bell
    // this starts as " at pitch level decay "; reading at=0 leaves " pitch level decay ", and a
    // single blank means nothing is missing.
    std::string required = std::string(" ") + syntax.keys + " ";
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        const std::string key = word.substr(0, eq);
        const size_t need = required.find(" " + key + " ");
        // A key given twice fails here as well, since its first use took it off the list.
        if (eq == std::string::npos || need == std::string::npos)
            fail(std::string("one of the keys ") + syntax.keys + " as key=value", "\"" + word + "\"");
        *Field(v, key) = Number(word.substr(eq + 1), key, fail);
        // Removes the key and its leading blank; the trailing blank stays to delimit the next key.
        required.erase(need, key.size() + 1);
    }
    if (required != " ") fail("the keys" + required.substr(0, required.size() - 1), "none");
    if (v.at < 0) fail("at=0 or later", std::to_string(v.at));
    if (v.level <= 0) fail("a level above 0", std::to_string(v.level));
    if (syntax.kind == VoiceKind::Sleigh) {
        if (v.length <= 0 || v.rate <= 0)
            fail("length and rate above 0", "length=" + std::to_string(v.length) + " rate=" + std::to_string(v.rate));
    } else {
        // A quarter of the sample rate is 5512.5 Hz.
        if (v.pitch < 20 || v.pitch > kSampleRate / 4.0) fail("a pitch from 20 to 5512 Hz", std::to_string(v.pitch));
        if (v.decay <= 0) fail("a decay above 0", std::to_string(v.decay));
        // Bells and chimes take no hold key, so they pass with the default 0.
        if (v.hold < 0) fail("a hold of 0 or more", std::to_string(v.hold));
    }
    return v;
}

} // namespace

Recipe ParseRecipe(const std::string& text, const std::string& name) {
    Recipe recipe;
    // Only these two settings must be given; peak and seed fall back on the defaults in Recipe. A
    // setting given again replaces the earlier one.
    bool haveEncoding = false, haveSamples = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const LineError fail(name, number);
        // Without a '#', find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        std::string value, extra;
        if (word == "encoding" || word == "samples" || word == "peak" || word == "seed") {
            if (!(words >> value)) fail("a value after \"" + word + "\"", "none");
            if (words >> extra) fail("the end of the line", "\"" + extra + "\"");
        }
        if (word == "encoding") {
            if (value != "pcm" && value != "ima") fail("pcm or ima", "\"" + value + "\"");
            recipe.encoding = value == "pcm" ? Encoding::Pcm : Encoding::Ima;
            haveEncoding = true;
        } else if (word == "samples") {
            const double n = Number(value, "samples", fail);
            // One minute is 1323000 samples. The range is checked before the cast, which would be
            // undefined for a double that uint32_t cannot hold.
            if (n < 1 || n > 22050.0 * 60 || n != std::floor(n)) fail("a whole sample count up to one minute", value);
            recipe.samples = static_cast<uint32_t>(n);
            haveSamples = true;
        } else if (word == "peak") {
            recipe.peakDbfs = Number(value, "peak", fail);
            if (recipe.peakDbfs < -6 || recipe.peakDbfs > -1) fail("a peak from -6 to -1 dBFS", value);
        } else if (word == "seed") {
            const double s = Number(value, "seed", fail);
            if (s < 0 || s > 4294967295.0 || s != std::floor(s)) fail("a whole seed 0 to 4294967295", value);
            recipe.seed = static_cast<uint32_t>(s);
        } else {
            const VoiceSyntax* syntax = nullptr;
            for (const VoiceSyntax& s : kVoiceSyntax)
                if (word == s.word) syntax = &s;
            if (!syntax) fail("encoding, samples, peak, seed, bell, chime, note or sleigh", "\"" + word + "\"");
            Voice v = ParseVoice(*syntax, words, fail);
            // Kept because the onset can be checked only after the loop: the samples line may
            // follow the voices.
            v.line = number;
            recipe.voices.push_back(v);
        }
    }
    const LineError atEnd(name, number);
    if (!haveEncoding) atEnd("an \"encoding\" line", "none");
    if (!haveSamples) atEnd("a \"samples\" line", "none");
    if (recipe.voices.empty()) atEnd("at least one voice", "none");
    // For example, 67168 samples last about 3.046 s, so a voice at 3.05 is refused.
    const double length = recipe.samples / static_cast<double>(kSampleRate);
    for (const Voice& v : recipe.voices)
        if (v.at >= length)
            LineError(name, v.line)("an onset before the clip's end at " + std::to_string(length) + " s",
                                    std::to_string(v.at));
    return recipe;
}

} // namespace synth
