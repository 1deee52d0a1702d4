"""How close the toy's IMA ADPCM clips come to the best this encoder can find for them.

usage: ima_clip_limit.py TOOLS_DIR MASTERS_DIR CLIP_DIR

For each master in MASTERS_DIR, decodes the built clip of the same name in CLIP_DIR with the
classic decoder and compares its SNR with imaenc's widest search (--beam 16384 --even-width) at a few merge
fractions, the best of which is our estimate of the format's limit for that clip. Takes some
minutes on all cores: run it by hand (or `YW_BENCH_CLIP_LIMIT=1 make bench`).
"""
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ima_corpus  # noqa: E402

WIDEST = ["--beam", "16384", "--even-width"]
MERGE_FRACTIONS = ["0.1", "0.2"]
TOLERANCE_DB = 0.2


def snr_of(tools, reference, encoded, folder):
    decoded = os.path.join(folder, "decoded.wav")
    subprocess.run([os.path.join(tools, "imadec"), "--all", encoded, decoded], check=True)
    got = ima_corpus.read_pcm(decoded)
    signal = sum(x * x for x in reference)
    error = sum((x - y) * (x - y) for x, y in zip(reference, got))
    return 10 * math.log10(signal / error)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tools, masters, clips = sys.argv[1:]
    names = sorted(f[:-4] for f in os.listdir(masters) if f.endswith(".wav"))
    if not names:
        sys.exit("%s: no masters (build the native preset first)" % masters)
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name in names:
            master = os.path.join(masters, name + ".wav")
            reference = ima_corpus.read_pcm(master)
            built = snr_of(tools, reference, os.path.join(clips, name + ".wav"), folder)
            best, best_merge = -math.inf, None
            for merge in MERGE_FRACTIONS:
                start = time.perf_counter()
                out = os.path.join(folder, "widest.wav")
                subprocess.run([os.path.join(tools, "imaenc")] + WIDEST + ["--merge", merge, master, out], check=True)
                value = snr_of(tools, reference, out, folder)
                print("  %s --merge %s: %.3f dB (%.0f s)" % (name, merge, value, time.perf_counter() - start),
                      file=sys.stderr)
                if value > best:
                    best, best_merge = value, merge
            rows.append((name, built, best, best_merge))
    print("IMA ADPCM clips as built against imaenc's widest search (%s, best of --merge %s)" %
          (" ".join(WIDEST), ", ".join(MERGE_FRACTIONS)))
    print("%-8s%10s%10s%8s%10s" % ("clip", "built dB", "widest dB", "merge", "short by"))
    for name, built, best, merge in rows:
        print("%-8s%10.3f%10.3f%8s%10.3f" % (name, built, best, merge, best - built))
    worst = max(best - built for _, built, best, _ in rows)
    print("every clip within %.3f dB of the widest search (target: %.1f dB)" % (worst, TOLERANCE_DB))
    return 0 if worst <= TOLERANCE_DB else 1


if __name__ == "__main__":
    sys.exit(main())
