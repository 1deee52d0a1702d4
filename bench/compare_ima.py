"""Side-by-side IMA ADPCM comparison on the same inputs, in one run.

usage: compare_ima.py TOOLS_DIR MASTERS_DIR

For each 16-bit master in MASTERS_DIR (the five ADPCM clips before encoding), encodes it with
  ours            imaenc (beam search per block, start step index chosen per block)
  ffmpeg default  ffmpeg -c:a adpcm_ima_wav -block_size 512
  ffmpeg -trellis 8 / -trellis 12 (the same, with its trellis search)
  sox             sox -D IN -e ima-adpcm OUT (no dither; sox picks 256-byte blocks at 22050 Hz)
decodes every result with our classic shift-and-add decoder (imadec, as sox and libsndfile
decode), and prints each encoder's SNR per clip, over all five clips, and the time it took
(wall clock of the encoder process, all five clips).
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time

ENCODERS = [
    ("ours", lambda tools, i, o: [os.path.join(tools, "imaenc"), i, o]),
    ("ffmpeg default", lambda tools, i, o: ["ffmpeg", "-v", "error", "-y", "-i", i, "-c:a", "adpcm_ima_wav",
                                            "-block_size", "512", o]),
    ("ffmpeg -trellis 8", lambda tools, i, o: ["ffmpeg", "-v", "error", "-y", "-i", i, "-c:a", "adpcm_ima_wav",
                                               "-block_size", "512", "-trellis", "8", o]),
    ("ffmpeg -trellis 12", lambda tools, i, o: ["ffmpeg", "-v", "error", "-y", "-i", i, "-c:a", "adpcm_ima_wav",
                                                "-block_size", "512", "-trellis", "12", o]),
    ("sox", lambda tools, i, o: ["sox", "-D", i, "-e", "ima-adpcm", o]),
]


def pcm16(path):
    """Samples of a 16-bit PCM WAV file as written by our tools (44-byte header)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[36:40] != b"data":
        sys.exit("%s: expected a 44-byte 16-bit PCM header" % path)
    n = struct.unpack("<I", data[40:44])[0] // 2
    return struct.unpack("<%dh" % n, data[44:44 + 2 * n])


def run(args):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        sys.exit("%s failed: %s" % (args[0], p.stderr.decode(errors="replace")))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tools, masters = sys.argv[1], sys.argv[2]
    clips = sorted(f[:-4] for f in os.listdir(masters) if f.endswith(".wav"))
    if not clips:
        sys.exit("%s: no masters (build the native preset first)" % masters)
    refs = {c: pcm16(os.path.join(masters, c + ".wav")) for c in clips}
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, command in ENCODERS:
            snrs, signal, noise, seconds = {}, 0.0, 0.0, 0.0
            for c in clips:
                enc, dec = os.path.join(tmp, "enc.wav"), os.path.join(tmp, "dec.wav")
                start = time.perf_counter()
                run(command(tools, os.path.join(masters, c + ".wav"), enc))
                seconds += time.perf_counter() - start
                run([os.path.join(tools, "imadec"), "--all", enc, dec])
                ref, got = refs[c], pcm16(dec)
                if len(got) < len(ref):
                    sys.exit("%s on %s: decoded %d samples of %d" % (name, c, len(got), len(ref)))
                s = sum(x * x for x in ref)
                e = sum((x - y) * (x - y) for x, y in zip(ref, got))
                snrs[c] = 10 * math.log10(s / e)
                signal, noise = signal + s, noise + e
            results[name] = (snrs, 10 * math.log10(signal / noise), seconds)
            print("  %-20s done in %.2f s" % (name, seconds), file=sys.stderr)

    width = 9
    print("IMA ADPCM, SNR in dB through the classic decoder (higher is better); time for all %d clips" % len(clips))
    print("%-20s" % "encoder" + "".join("%*s" % (width, c) for c in clips) + "%*s%*s" % (width, "all", 10, "time s"))
    for name, _ in ENCODERS:
        snrs, overall, seconds = results[name]
        print("%-20s" % name + "".join("%*.2f" % (width, snrs[c]) for c in clips) +
              "%*.2f%*.2f" % (width, overall, 10, seconds))
    ours = results["ours"]
    best = results["ffmpeg -trellis 12"]
    ahead = [c for c in clips if ours[0][c] > best[0][c]]
    print("ours ahead of ffmpeg -trellis 12 on %d of %d clips (%+.2f dB over all); ours took %.2f s (target: under 1 s)"
          % (len(ahead), len(clips), ours[1] - best[1], ours[2]))


if __name__ == "__main__":
    main()
