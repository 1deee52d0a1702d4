// Test signals made in memory, and the measures the audio tests judge them by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiotest {

// Signal-to-noise ratio in dB of `decoded` against `reference` over the reference's length
// (decoded may be longer). Infinite when they agree exactly.
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded);

// A sine of `hz` at `dbfs`, `count` samples at 22050 per second.
std::vector<int16_t> Sine(double hz, double dbfs, size_t count);

// A sweep from `fromHz` to `toHz`, falling in level from 0 dBFS to -30 dBFS.
std::vector<int16_t> Chirp(double fromHz, double toHz, size_t count);

// A full-scale square wave: 32767 and -32768 alternating every `halfPeriod` samples.
std::vector<int16_t> Square(size_t halfPeriod, size_t count);

// Deterministic white noise at `dbfs` (a fixed xorshift generator).
std::vector<int16_t> Noise(double dbfs, size_t count);

// The loudest absolute sample value (32768 for -32768).
int Peak(const std::vector<int16_t>& samples);

// Root mean square of samples [from, from + count).
double Rms(const std::vector<int16_t>& samples, size_t from, size_t count);

// Spectral flatness (geometric over arithmetic mean of the power spectrum, 0..1) of the
// 1024 samples starting at `from`, Hann-windowed: near 0 for tones, near 0.5 for white noise.
double SpectralFlatness(const std::vector<int16_t>& samples, size_t from);

} // namespace audiotest
