"""The encoder corpus (bench/ima_corpus.py): at least twelve signals made here and fifteen
recordings converted from Debian's sound packages (bench/ima_recordings.py), each a 16-bit
mono PCM file at 22050 samples per second that ends inside a block, none a copy of another,
and the same bytes every time it is made (the comparison's figures are only comparable if it
is).

usage: test_ima_corpus.py
"""
import hashlib
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import ima_corpus  # noqa: E402
import ima_recordings  # noqa: E402

SAMPLES_PER_BLOCK = 1017


def digests(folder):
    names = ima_corpus.write_corpus(folder)
    out = {}
    for name in names:
        with open(os.path.join(folder, name + ".wav"), "rb") as f:
            out[name] = f.read()
    return out


def main():
    failures = []
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        first, second = digests(a), digests(b)
    made = [n for n in first if n not in ima_recordings.RECORDINGS]
    if len(made) < 12:
        failures.append("expected at least 12 signals made here, found %d" % len(made))
    recorded = [n for n in first if n in ima_recordings.RECORDINGS]
    if len(recorded) < 15:
        failures.append("expected at least 15 recordings, found %d" % len(recorded))
    seen = {}
    for name, data in first.items():
        if second.get(name) != data:
            failures.append("%s: a second run wrote other bytes" % name)
        fmt = struct.unpack("<HHIIHH", data[20:36])
        if data[:4] != b"RIFF" or data[36:40] != b"data" or fmt != (1, 1, 22050, 44100, 2, 16):
            failures.append("%s: expected a 44-byte 16-bit mono PCM header at 22050 Hz, found %r" % (name, fmt))
        samples = struct.unpack("<I", data[40:44])[0] // 2
        if samples <= SAMPLES_PER_BLOCK or samples % SAMPLES_PER_BLOCK == 0:
            failures.append("%s: expected more than one block and a shorter last one, found %d samples" %
                            (name, samples))
        digest = hashlib.sha256(data[44:]).hexdigest()
        if digest in seen:
            failures.append("%s: the same samples as %s" % (name, seen[digest]))
        seen[digest] = name
        print("checked %-24s %6d samples" % (name, samples))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
