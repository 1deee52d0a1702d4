"""Checks of the toy's seven sound clips, shared by the test of the generated files and the
test of the clips inside the built toy.

Each clip is checked byte for byte against the header layout of its encoding, then decoded
by ffmpeg and by sox (and its duration read by ffprobe): each decoder must give the clip's
sample count plus at most the 7 unused code slots of an IMA clip's last block, and no
decoded sample may wrap around (a jump of more than half the 16-bit range between
neighbours).
"""
import os
import struct
import subprocess
import tempfile

RATE = 22050
# How far a player that plays the unused code slots of a last block may stray from the clip's
# last sample: far less than a click.
UNUSED_SLOT_DRIFT = 256

# name, format tag, data chunk bytes, samples, duration (s), file bytes
CLIPS = [
    ("XMAS2", 1, 48000, 24000, 1.088, 48044),
    ("XMAS3", 17, 33820, 67168, 3.046, 33880),
    ("XMAS4", 1, 77428, 38714, 1.756, 77472),
    ("XMAS5", 17, 32192, 63943, 2.900, 32252),
    ("XMAS6", 17, 30500, 60577, 2.747, 30560),
    ("XMAS7", 17, 29144, 57885, 2.625, 29204),
    ("XMAS8", 17, 32380, 64307, 2.916, 32440),
]


def expected_header(tag, data_bytes, samples):
    """The header bytes of a clip, field by field."""
    if tag == 1:
        return b"".join([
            b"RIFF", struct.pack("<I", 36 + data_bytes), b"WAVE",
            b"fmt ", struct.pack("<I", 16),
            struct.pack("<HHIIHH", 1, 1, RATE, 2 * RATE, 2, 16),
            b"data", struct.pack("<I", data_bytes),
        ])
    return b"".join([
        b"RIFF", struct.pack("<I", 52 + data_bytes), b"WAVE",
        b"fmt ", struct.pack("<I", 20),
        struct.pack("<HHIIHHHH", 17, 1, RATE, RATE * 512 // 1017, 512, 4, 2, 1017),
        b"fact", struct.pack("<II", 4, samples),
        b"data", struct.pack("<I", data_bytes),
    ])


def run(args, what):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (what, p.returncode, p.stderr.decode(errors="replace")))
    return p.stdout


def decode_ffmpeg(path):
    raw = run(["ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"], "ffmpeg " + path)
    return list(struct.unpack("<%dh" % (len(raw) // 2), raw))


def decode_sox(path):
    raw = run(["sox", "-D", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"], "sox " + path)
    return list(struct.unpack("<%dh" % (len(raw) // 2), raw))


def ffprobe_duration(path):
    out = run(["ffprobe", "-v", "error", "-show_entries", "stream=duration", "-of", "csv=p=0", path],
              "ffprobe " + path)
    return float(out.decode().strip())


def check_clip(name, data, failures):
    """Checks one clip given as bytes; appends "NAME: what is wrong" to failures."""
    row = next(c for c in CLIPS if c[0] == name)
    _, tag, data_bytes, samples, duration, file_bytes = row
    if len(data) != file_bytes:
        failures.append("%s: expected %d bytes, found %d" % (name, file_bytes, len(data)))
        return
    header = expected_header(tag, data_bytes, samples)
    if data[:len(header)] != header:
        at = next(i for i in range(len(header)) if data[i] != header[i])
        failures.append("%s: header differs at offset %d: expected %s, found %s" %
                        (name, at, header[at:at + 4].hex(), data[at:at + 4].hex()))
        return
    unused = 0
    if tag == 17:
        rest = samples % 1017
        unused = 2 * (data_bytes % 512 - 4) - (rest - 1) if rest else 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, name + ".wav")
        with open(path, "wb") as f:
            f.write(data)
        got = ffprobe_duration(path)
        if round(got, 3) != duration:
            failures.append("%s: ffprobe: expected a duration of %.3f s, found %.6f" % (name, duration, got))
        for decoder, decode in (("ffmpeg", decode_ffmpeg), ("sox", decode_sox)):
            pcm = decode(path)
            if not samples <= len(pcm) <= samples + 7:
                failures.append("%s: %s: expected %d to %d samples, found %d" %
                                (name, decoder, samples, samples + 7, len(pcm)))
            if tag == 17 and len(pcm) != samples + unused:
                failures.append("%s: %s: expected the %d samples and %d unused slots, found %d samples" %
                                (name, decoder, samples, unused, len(pcm)))
            tail = [abs(v - pcm[samples - 1]) for v in pcm[samples:]] if len(pcm) >= samples else []
            if tail and max(tail) > UNUSED_SLOT_DRIFT:
                failures.append("%s: %s: the unused slots after the clip's end drift %d from its last sample "
                                "(at most %d expected)" % (name, decoder, max(tail), UNUSED_SLOT_DRIFT))
            jumps = [i for i in range(1, len(pcm)) if abs(pcm[i] - pcm[i - 1]) > 32768]
            if jumps:
                failures.append("%s: %s: sample %d wraps (%d after %d)" %
                                (name, decoder, jumps[0], pcm[jumps[0]], pcm[jumps[0] - 1]))
            if max(abs(s) for s in pcm) == 0:
                failures.append("%s: %s: decodes to silence" % (name, decoder))
