// Additive synthesis of bells, chimes, bright notes and sleigh bells.
#include "ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAttackSeconds = 0.002;
constexpr double kTailFadeSeconds = 0.060;
constexpr double kSilentBelow = 1e-4; // an exponential this far down is no longer rendered

// One sinusoid of a voice: frequency ratio to the voice's pitch, relative amplitude, and how
// much faster than the voice's decay it dies away.
struct Partial {
    double ratio;
    double amplitude;
    double decayScale;
};

// A church-bell-like spectrum: hum, prime, minor third, fifth, nominal and upper partials.
const Partial kBellPartials[] = {
    {0.50, 0.35, 1.60}, {1.00, 1.00, 1.00}, {1.19, 0.45, 0.80}, {1.50, 0.30, 0.60},
    {2.00, 0.55, 0.50}, {2.52, 0.25, 0.35}, {3.00, 0.18, 0.28}, {4.17, 0.10, 0.20},
};

// A free bar or tube: the modes of a free-free beam.
const Partial kChimePartials[] = {
    {1.000, 1.00, 1.00},
    {2.756, 0.45, 0.55},
    {5.404, 0.20, 0.30},
    {8.933, 0.08, 0.18},
};

// A bright harmonic note, partials falling off slightly faster than 1/k.
const Partial kNotePartials[] = {
    {1, 1.00, 1.00}, {2, 0.45, 0.80}, {3, 0.27, 0.67}, {4, 0.19, 0.57},
    {5, 0.14, 0.50}, {6, 0.11, 0.44}, {7, 0.09, 0.40}, {8, 0.07, 0.36},
};

// xorshift32: small, fast and the same everywhere.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Uniform(double lo, double hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * (state_ / 4294967296.0);
    }

private:
    uint32_t state_;
};

// Adds one decaying sinusoid starting at `start` seconds: a linear attack, then e^(-t/decay),
// held at full level for `hold` seconds first.
void AddTone(std::vector<double>& mix, double start, double frequency, double amplitude, double decay, double hold) {
    if (frequency >= kSampleRate * 0.45) return; // would alias
    const size_t first = static_cast<size_t>(std::ceil(start * kSampleRate));
    const double lifetime = kAttackSeconds + hold + decay * -std::log(kSilentBelow);
    const size_t last = std::min(mix.size(), static_cast<size_t>((start + lifetime) * kSampleRate) + 1);
    const double w = 2 * kPi * frequency / kSampleRate;
    for (size_t i = first; i < last; ++i) {
        const double t = i / static_cast<double>(kSampleRate) - start;
        double envelope = 1.0;
        if (t < kAttackSeconds)
            envelope = t / kAttackSeconds;
        else if (t > kAttackSeconds + hold)
            envelope = std::exp(-(t - kAttackSeconds - hold) / decay);
        mix[i] += amplitude * envelope * std::sin(w * (i - first));
    }
}

template <size_t N>
void AddPartials(std::vector<double>& mix, const Voice& v, const Partial (&partials)[N]) {
    for (const Partial& p : partials)
        AddTone(mix, v.at, v.pitch * p.ratio, v.level * p.amplitude, v.decay * p.decayScale, v.hold);
}

// Sleigh bells: a cluster of small bright bells shaken `rate` times a second, each shake
// ringing five of them a few milliseconds apart, the shaking softening toward its end.
void AddSleigh(std::vector<double>& mix, const Voice& v, Random& random) {
    const double period = 1.0 / v.rate;
    for (double shake = v.at; shake < v.at + v.length; shake += period) {
        const double progress = (shake - v.at) / v.length;
        const double strength = v.level * (1.0 - 0.6 * progress);
        const double when = shake + random.Uniform(-0.15, 0.15) * period;
        for (int bell = 0; bell < 5; ++bell) {
            const double at = std::max(0.0, when + random.Uniform(0.0, 0.012));
            const double pitch = random.Uniform(2600.0, 6000.0);
            const double amplitude = strength * random.Uniform(0.4, 1.0) * 0.2;
            const double decay = random.Uniform(0.025, 0.070);
            AddTone(mix, at, pitch, amplitude, decay, 0);
            AddTone(mix, at, pitch * 1.48, amplitude * 0.4, decay * 0.6, 0);
        }
    }
}

} // namespace

std::vector<int16_t> Render(const Recipe& recipe) {
    std::vector<double> mix(recipe.samples, 0.0);
    Random random(recipe.seed * 2654435761u + 12345u);
    for (const Voice& v : recipe.voices) {
        switch (v.kind) {
        case VoiceKind::Bell: AddPartials(mix, v, kBellPartials); break;
        case VoiceKind::Chime: AddPartials(mix, v, kChimePartials); break;
        case VoiceKind::Note: AddPartials(mix, v, kNotePartials); break;
        case VoiceKind::Sleigh: AddSleigh(mix, v, random); break;
        }
    }
    // Fade the tail so the clip ends in silence whatever still rings.
    const size_t fade = std::min(mix.size(), static_cast<size_t>(kTailFadeSeconds * kSampleRate));
    for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fade);

    double loudest = 0;
    for (double x : mix) loudest = std::max(loudest, std::fabs(x));
    std::vector<int16_t> out(mix.size(), 0);
    if (loudest == 0) return out;
    const double scale = 32768.0 * std::pow(10.0, recipe.peakDbfs / 20.0) / loudest;
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * scale), -32768l, 32767l));
    return out;
}

} // namespace synth
