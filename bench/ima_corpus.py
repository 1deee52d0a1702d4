"""A corpus of test signals for the IMA ADPCM encoder, each made here from a seed.

usage: ima_corpus.py OUT_DIR [MASTERS_DIR]

Writes one 16-bit mono PCM WAV file at 22050 samples per second for each signal below to
OUT_DIR, copies the 16-bit masters of the toy's IMA ADPCM clips from MASTERS_DIR when it is
given, and converts the real recordings of ima_recordings.py from Debian's sound packages. The
signals are of different characters on purpose: an encoder tuned on bells alone can fall
behind on voices, steady tones, edges, offsets and near-silence; and an encoder tuned on
signals made here can fall behind on sounds nobody here made.
"""
import math
import os
import random
import shutil
import struct
import sys

RATE = 22050


def write_pcm(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" +
              b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, 2 * RATE, 2, 16) +
              b"data" + struct.pack("<I", len(data)))
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(header + data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(part, path)


def read_pcm(path):
    """Samples of a 16-bit PCM WAV file as our tools write it (44-byte header)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[36:40] != b"data":
        sys.exit("%s: expected a 44-byte 16-bit PCM header" % path)
    n = struct.unpack("<I", data[40:44])[0] // 2
    return struct.unpack("<%dh" % n, data[44:44 + 2 * n])


def to_pcm(signal, peak_dbfs=-3.0, clip=False):
    """Scales a float signal so its loudest sample sits at `peak_dbfs` (or, with `clip`, takes
    the values as they are in full-scale units and saturates them), rounded to 16 bits."""
    if clip:
        scale = 32768.0
    else:
        loudest = max((abs(x) for x in signal), default=0.0)
        scale = 0.0 if loudest == 0 else 32768.0 * 10 ** (peak_dbfs / 20) / loudest
    return [max(-32768, min(32767, int(round(x * scale)))) for x in signal]


class Resonator:
    """A two-pole resonator at `frequency` with `bandwidth` (Hz), unity gain at its peak."""

    def __init__(self):
        self.y1 = self.y2 = 0.0

    def run(self, x, frequency, bandwidth):
        r = math.exp(-math.pi * bandwidth / RATE)
        c = 2 * r * math.cos(2 * math.pi * frequency / RATE)
        y = (1 - r) * x + c * self.y1 - r * r * self.y2
        self.y2, self.y1 = self.y1, y
        return y


# Formant frequencies (F1, F2, F3) of a few vowels, from open to closed.
VOWELS = [(730, 1090, 2440), (270, 2290, 3010), (300, 870, 2240), (530, 1840, 2480), (570, 840, 2410)]


def vowel_at(position):
    """Formants at `position` (0..1) along a glide through VOWELS."""
    x = position * (len(VOWELS) - 1)
    i = min(int(x), len(VOWELS) - 2)
    f = x - i
    return [a + (b - a) * f for a, b in zip(VOWELS[i], VOWELS[i + 1])]


def voiced(seconds, seed, pitch, pulse, breath, vowel, formants, fades):
    """A voice: a glottal pulse train at `pitch(t)` Hz, `pulse(phase)` over each period, a
    little breath, through three formant resonators at the vowel `vowel(t)`, each a (gain,
    bandwidth) of `formants`, faded in and out over `fades` seconds."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    filters = [Resonator() for _ in range(3)]
    phase, out = 0.0, []
    for i in range(n):
        t = i / RATE
        phase += pitch(t) / RATE
        phase -= math.floor(phase)
        x = pulse(phase) + breath * rnd.uniform(-1, 1)
        y = sum(gain * f.run(x, centre, width)
                for f, centre, (gain, width) in zip(filters, vowel_at(vowel(t)), formants))
        envelope = min(1.0, t / fades[0], (seconds - t) / fades[1])
        out.append(y * envelope)
    return out


def formant_sweep(seconds, pitch, seed):
    """A voice singing a glide through the vowels: a Rosenberg-like glottal pulse (open for 60%
    of the period, then closed) with vibrato and a little breath, through three formant
    resonators that move with the vowel."""
    return voiced(seconds, seed,
                  lambda t: pitch * (1 + 0.03 * math.sin(2 * math.pi * 5.5 * t)) * (1 + 0.15 * t / seconds),
                  lambda phase: (math.sin(math.pi * phase / 0.6) ** 2 if phase < 0.6 else 0.0) - 0.3, 0.02,
                  lambda t: t / seconds, [(1, 80), (0.5, 100), (0.25, 150)], (0.05, 0.05))


def glottal_kick(phase):
    """The derivative of a flow pulse that rises slowly and falls fast, then nothing."""
    if phase < 0.45:
        return math.sin(math.pi * phase / 0.45)
    if phase < 0.6:
        return -3.0 * math.sin(math.pi * (phase - 0.45) / 0.15)
    return 0.0


def vocal_glide(seconds, start, stop, seed):
    """A voice sliding from `start` to `stop` Hz with a wide vibrato: a glottal pulse that
    closes abruptly (its flow's derivative drops to its lowest just before closing), so every
    period begins with a sharp kick, through three narrow formant resonators that sweep back
    and forth through the vowels."""
    return voiced(seconds, seed,
                  lambda t: start * (stop / start) ** (t / seconds) * (1 + 0.06 * math.sin(2 * math.pi * 6.2 * t)),
                  glottal_kick, 0.01, lambda t: 0.5 - 0.5 * math.cos(2 * math.pi * 1.5 * t / seconds),
                  [(1, 50), (0.7, 70), (0.4, 110)], (0.03, 0.1))


def speech_noise(seconds, seed):
    """Whispered syllables: noise through moving formants, in bursts of 80 to 250 ms with
    gaps between, some with a hard onset like a consonant."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    at = int(0.02 * RATE)
    while at < n:
        length = int(rnd.uniform(0.08, 0.25) * RATE)
        vowel = rnd.random()
        level = rnd.uniform(0.3, 1.0)
        hard = rnd.random() < 0.4
        filters = [Resonator() for _ in range(3)]
        for k in range(min(length, n - at)):
            u = k / length
            f1, f2, f3 = vowel_at(min(1.0, vowel + 0.3 * u))
            x = rnd.gauss(0, 1)
            y = filters[0].run(x, f1, 120) + 0.6 * filters[1].run(x, f2, 150) + 0.4 * filters[2].run(x, f3, 200)
            attack = 1.0 if hard else min(1.0, u / 0.2)
            out[at + k] = level * y * attack * (1 - u) ** 1.5
        at += length + int(rnd.uniform(0.03, 0.15) * RATE)
    return out


def plucked(seconds, notes, seed):
    """Karplus-Strong plucked strings: each (onset s, pitch Hz) plucks a noise-filled delay
    line that is averaged as it recirculates."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    for onset, pitch in notes:
        period = max(2, int(round(RATE / pitch)))
        line = [rnd.uniform(-1, 1) for _ in range(period)]
        start = int(onset * RATE)
        for k in range(n - start):
            j = k % period
            value = line[j]
            out[start + k] += value
            line[j] = 0.996 * 0.5 * (value + line[(j + 1) % period])
    return out


def waveform(seconds, pitches, shape):
    """Naive (not band-limited) square or sawtooth notes, one after another."""
    n = int(seconds * RATE)
    each = n // len(pitches)
    out = []
    for i in range(n):
        pitch = pitches[min(i // each, len(pitches) - 1)]
        phase = (i * pitch / RATE) % 1.0
        out.append((1.0 if phase < 0.5 else -1.0) if shape == "square" else 2 * phase - 1)
    return out


def sine_sweep(seconds, start, stop):
    """An exponential sine sweep from `start` Hz up to `stop` Hz."""
    n = int(seconds * RATE)
    k = math.log(stop / start)
    return [math.sin(2 * math.pi * start * seconds / k * (math.exp(k * i / n) - 1)) for i in range(n)]


def clipped(seconds):
    """A chord driven 12 dB past full scale and saturated: flat tops and sharp corners."""
    n = int(seconds * RATE)
    return [4.0 * (0.5 * math.sin(2 * math.pi * 196 * i / RATE) + 0.3 * math.sin(2 * math.pi * 294 * i / RATE) +
                   0.2 * math.sin(2 * math.pi * 523 * i / RATE)) for i in range(n)]


def dc_offset(seconds):
    """A soft two-tone hum riding on a large positive offset, close to the top rail."""
    n = int(seconds * RATE)
    return [0.55 + 0.2 * math.sin(2 * math.pi * 110 * i / RATE) + 0.1 * math.sin(2 * math.pi * 1375 * i / RATE)
            for i in range(n)]


def quiet_tail(seconds, seed):
    """A bright strike that dies away by 90 dB over the clip, with a faint hiss under it: most
    of the clip is a few codes above silence."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    partials = [(523.25, 1.0), (1046.5, 0.5), (1569.8, 0.3), (2637.0, 0.2), (4186.0, 0.1)]
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 90 / 8.686 / seconds)  # -90 dB at the end
        tone = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials)
        out.append(env * tone + 3e-5 * rnd.gauss(0, 1))
    return out


def click(seconds):
    """Silence with one full-scale sample in the middle."""
    n = int(seconds * RATE)
    out = [0.0] * n
    out[n // 2 + 123] = 1.0
    return out


def white_noise(seconds, seed):
    """Gaussian white noise: nothing for a predictor to follow."""
    rnd = random.Random(seed)
    return [rnd.gauss(0, 1) for _ in range(int(seconds * RATE))]


def brown_noise(seconds, seed):
    """A random walk (leaky, so it stays near 0): smooth to look at, yet every step is a
    surprise."""
    rnd = random.Random(seed)
    x, out = 0.0, []
    for _ in range(int(seconds * RATE)):
        x = 0.995 * x + rnd.gauss(0, 1)
        out.append(x)
    return out


def pink_noise(seconds, seed):
    """Noise falling about 3 dB an octave: white noise through three leaky integrators of
    different lengths, summed with a little of itself."""
    rnd = random.Random(seed)
    b0 = b1 = b2 = 0.0
    out = []
    for _ in range(int(seconds * RATE)):
        w = rnd.gauss(0, 1)
        b0 = 0.99765 * b0 + w * 0.0990460
        b1 = 0.96300 * b1 + w * 0.2965164
        b2 = 0.57000 * b2 + w * 1.0526913
        out.append(b0 + b1 + b2 + w * 0.1848)
    return out


# name -> samples. Lengths are not whole blocks, so every signal has a shorter last block.
SIGNALS = {
    "formant_low": lambda: to_pcm(formant_sweep(2.5, 110, 1), -3),
    "formant_high": lambda: to_pcm(formant_sweep(2.2, 260, 2), -6),
    "vocal_glide": lambda: to_pcm(vocal_glide(2.3, 180, 95, 7), -2),
    "speech_noise": lambda: to_pcm(speech_noise(2.4, 3), -3),
    "plucked": lambda: to_pcm(plucked(2.6, [(0.0, 196.0), (0.4, 246.9), (0.8, 293.7), (1.2, 392.0), (1.6, 587.3)],
                                      4), -2),
    "square": lambda: to_pcm(waveform(1.5, [110.0, 440.0, 1760.0], "square"), -6),
    "saw": lambda: to_pcm(waveform(1.5, [55.0, 220.0, 880.0], "saw"), -6),
    "sine_sweep": lambda: to_pcm(sine_sweep(3.0, 20.0, RATE / 2), -3),
    "clipped": lambda: to_pcm(clipped(1.3), clip=True),
    "dc_offset": lambda: to_pcm(dc_offset(1.4), clip=True),
    "quiet_tail": lambda: to_pcm(quiet_tail(3.0, 5), -1),
    "silence": lambda: [0] * int(1.2 * RATE),
    "click": lambda: to_pcm(click(1.0), clip=True),
    "white_noise": lambda: to_pcm(white_noise(1.0, 6), -12),
    "brown_noise": lambda: to_pcm(brown_noise(1.2, 15), -3),
    "pink_noise": lambda: to_pcm(pink_noise(1.2, 14), -3),
}


def write_corpus(out, masters=None, recordings=True):
    """Writes every signal (the masters, when given, and the recordings unless told not to) to
    `out`; returns their names."""
    os.makedirs(out, exist_ok=True)
    names = []
    for name, make in SIGNALS.items():
        write_pcm(os.path.join(out, name + ".wav"), make())
        names.append(name)
    if masters is not None:
        found = sorted(f for f in os.listdir(masters) if f.endswith(".wav")) if os.path.isdir(masters) else []
        if not found:
            sys.exit("%s: no masters (build the native preset first)" % masters)
        for f in found:
            shutil.copyfile(os.path.join(masters, f), os.path.join(out, f))
            names.append(f[:-4])
    if recordings:
        import ima_recordings  # it imports this module: imported here, when first needed
        names += ima_recordings.write_recordings(out)
    return names


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    write_corpus(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None)


if __name__ == "__main__":
    main()
