// Speed of the IMA ADPCM encoder on the toy's five ADPCM clips, rendered from their recipes.
//
//   EncodeFiveClips            all five clips at the default width, blocks on all cores (the
//                              build encodes the clips far wider; see resources/clips)
//   EncodeFiveClipsOnOneCore   the same, one block after another on one thread
//   EncodeBellJingle/<beam>    XMAS3 alone at several beam widths (64 is the default), with
//                              the SNR each reaches through the classic decoder as a counter
// The comparison with other encoders on the whole corpus is bench/compare_ima.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClipRecipe.h"
#include "ClipSynth.h"
#include "formats/ImaBlockLayout.h"
#include "formats/ImaDecoder.h"
#include "ImaEncoder.h"

namespace {

std::vector<int16_t> RenderClip(const std::string& name) {
    const std::string path = std::string(YW_CLIP_RECIPES_DIR) + "/" + name + ".clip";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return synth::Render(synth::ParseRecipe(text.str(), path));
}

const std::vector<std::vector<int16_t>>& FiveClips() {
    static const std::vector<std::vector<int16_t>> clips = [] {
        std::vector<std::vector<int16_t>> v;
        for (const char* name : {"XMAS3", "XMAS5", "XMAS6", "XMAS7", "XMAS8"}) v.push_back(RenderClip(name));
        return v;
    }();
    return clips;
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<uint8_t>& encoded) {
    const std::vector<int16_t> decoded = ima::DecodeBlocks(encoded.data(), encoded.size(), ima::kBlockBytes);
    double signal = 0, noise = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const double e = double(reference[i]) - decoded[i];
        signal += double(reference[i]) * reference[i];
        noise += e * e;
    }
    return 10 * std::log10(signal / noise);
}

void EncodeFiveClips(benchmark::State& state) {
    const auto& clips = FiveClips();
    size_t samples = 0;
    for (const auto& c : clips) samples += c.size();
    for (auto _ : state) {
        for (const auto& c : clips) benchmark::DoNotOptimize(ima::EncodeClip(c));
    }
    state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(EncodeFiveClips)->Unit(benchmark::kMillisecond)->UseRealTime();

void EncodeFiveClipsOnOneCore(benchmark::State& state) {
    const auto& clips = FiveClips();
    std::vector<double> loudness;
    for (const auto& c : clips) loudness.push_back(ima::ClipMeanSquare(c));
    std::vector<uint8_t> block(ima::kBlockBytes);
    for (auto _ : state) {
        for (size_t k = 0; k < clips.size(); ++k) {
            const auto& c = clips[k];
            for (size_t at = 0; at < c.size(); at += ima::kSamplesPerBlock) {
                const size_t count = std::min(ima::kSamplesPerBlock, c.size() - at);
                ima::EncodeBlock(c.data() + at, count, ima::CodeSlotsFor(count), {}, block.data(), loudness[k]);
                benchmark::DoNotOptimize(block.data());
            }
        }
    }
}
BENCHMARK(EncodeFiveClipsOnOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void EncodeBellJingle(benchmark::State& state) {
    const std::vector<int16_t>& clip = FiveClips()[0];
    ima::EncoderOptions options;
    options.beamWidth = static_cast<int>(state.range(0));
    std::vector<uint8_t> encoded;
    for (auto _ : state) {
        encoded = ima::EncodeClip(clip, options);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["SNR_dB"] = SnrDb(clip, encoded);
}
BENCHMARK(EncodeBellJingle)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
