// Test signals and measures for the audio tests.
#include "AudioFixtures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audiotest {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 22050;

// Rounds before clamping, while the value is still a long, so 32767.6 becomes 32768 and then 32767
// instead of wrapping negative.
int16_t ToSample(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768l, 32767l)); }
} // namespace

// Sums squared error over the reference's length: samples missing from the end of `decoded` count
// as 0, extra ones are ignored. An error of a tenth of each sample gives 10 * log10(100) = 20 dB;
// an exact match gives infinity.
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const double x = reference[i];
        const double e = x - (i < decoded.size() ? decoded[i] : 0);
        signal += x * x;
        noise += e * e;
    }
    if (noise == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(signal / noise);
}

std::vector<int16_t> Sine(double hz, double dbfs, size_t count) {
    std::vector<int16_t> out(count);
    // Peak amplitude relative to full scale: -20 dBFS gives 3276.7.
    const double a = 32767 * std::pow(10, dbfs / 20);
    for (size_t i = 0; i < count; ++i) out[i] = ToSample(a * std::sin(2 * kPi * hz * i / kRate));
    return out;
}

std::vector<int16_t> Chirp(double fromHz, double toHz, size_t count) {
    std::vector<int16_t> out(count);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double f = fromHz + (toHz - fromHz) * i / count;
        // The level falls by 30 dB over the signal, from a peak of 32767 to about 1036.
        const double a = 32767 * std::pow(10, -30.0 * i / count / 20);
        out[i] = ToSample(a * std::sin(phase));
        // Phase is accumulated from the current frequency, so the sweep has no jumps between
        // samples.
        phase += 2 * kPi * f / kRate;
    }
    return out;
}

// `halfPeriod` must not be 0. With 2 the output runs 32767, 32767, -32768, -32768.
std::vector<int16_t> Square(size_t halfPeriod, size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = (i / halfPeriod) % 2 ? -32768 : 32767;
    return out;
}

std::vector<int16_t> Noise(double dbfs, size_t count) {
    std::vector<int16_t> out(count);
    // The fixed, nonzero seed makes each call return the same sequence; xorshift would stay at 0
    // forever if started there.
    uint32_t s = 0x12345678u;
    const double a = 32767 * std::pow(10, dbfs / 20);
    for (size_t i = 0; i < count; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        out[i] = ToSample(a * (s / 2147483648.0 - 1.0));
    }
    return out;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 is 32768, which int16_t cannot hold.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t count) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i, ++n) sum += double(samples[i]) * samples[i];
    // Divides by the samples actually read, so a window running past the end is not diluted; an
    // empty one gives 0.
    return n ? std::sqrt(sum / n) : 0;
}

// Geometric mean of the bin powers over their arithmetic mean: 1 when all are equal, near 0 when a
// few dominate. Input shorter than the window is padded with zeros.
double SpectralFlatness(const std::vector<int16_t>& samples, size_t from) {
    constexpr size_t n = 1024;
    std::vector<double> x(n, 0.0);
    for (size_t i = 0; i < n && from + i < samples.size(); ++i)
        x[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1)));
    double logSum = 0, sum = 0;
    size_t bins = 0;
    // Bins 1 to 511, leaving out DC and the Nyquist bin.
    for (size_t k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 2 * kPi * double(k * i % n) / n;
            re += x[i] * std::cos(w);
            im -= x[i] * std::sin(w);
        }
        // The small offset keeps the logarithm finite for an empty bin; pure silence therefore
        // measures as flat, 1.
        const double power = re * re + im * im + 1e-9;
        logSum += std::log(power);
        sum += power;
        ++bins;
    }
    return std::exp(logSum / bins) / (sum / bins);
}

} // namespace audiotest
