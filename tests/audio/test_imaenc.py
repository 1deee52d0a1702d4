"""imaenc on a small fixture made here: its output decoded by our classic decoder, by sox and
by ffmpeg must reach an SNR floor, sox must agree with our decoder sample for sample, the
bytes must not depend on how many cores the encoder may use, and bad inputs or arguments must
get a clear message, a non-zero exit and no output file.

usage: test_imaenc.py TOOLS_DIR
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clipcheck  # noqa: E402

# Floors for the fixture below (it measures about 30.4 dB through each decoder). ffmpeg's
# decoder rounds its differences another way than the classic decoder the encoder aims at, so
# it is allowed a little less.
FLOOR_CLASSIC_DB = 29.0
FLOOR_FFMPEG_DB = 27.0


def pcm_wav(samples, rate=22050, channels=1, bits=16, tag=1):
    data = struct.pack("<%dh" % len(samples), *samples) if bits == 16 else bytes(len(samples))
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def fixture(count=2600):
    """Two struck partials dying away, then a louder strike: 2 blocks and 566 samples."""
    out = []
    for i in range(count):
        t = i / 22050.0
        v = 0.5 * math.exp(-t * 9) * (math.sin(2 * math.pi * 880 * t) + 0.4 * math.sin(2 * math.pi * 2420 * t))
        if i >= 1500:
            u = (i - 1500) / 22050.0
            v += 0.4 * math.exp(-u * 20) * math.sin(2 * math.pi * 1320 * u)
        out.append(int(round(32767 * v)))
    return out


def bursts(seed=27, blocks=8):
    """Noise bursts dying away, one a block, at levels from loud to faint (xorshift noise). With
    this seed a search that kept anything from one block into the next coded the third block
    otherwise than alone."""
    x = seed * 2654435761 % 2 ** 32 or 1
    out = []
    for i in range(blocks * 1017):
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        level = (0.9, 0.3, 0.05, 0.005)[(i // 1017 * 7 + seed) % 4]
        out.append(int(round(32767 * level * math.exp(-(i % 1017) / 300.0) * (x / 2 ** 31 - 1))))
    return out


def snr(ref, got):
    s = sum(x * x for x in ref)
    e = sum((x - y) ** 2 for x, y in zip(ref, got))
    return float("inf") if e == 0 else 10 * math.log10(s / e)


def pcm_of(path):
    with open(path, "rb") as f:
        data = f.read()
    return list(struct.unpack("<%dh" % ((len(data) - 44) // 2), data[44:]))


def main():
    tools = sys.argv[1]
    imaenc, imadec = os.path.join(tools, "imaenc"), os.path.join(tools, "imadec")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        src, enc, dec = (os.path.join(tmp, n) for n in ("in.wav", "out.wav", "ours.wav"))
        samples = fixture()
        with open(src, "wb") as f:
            f.write(pcm_wav(samples))
        clipcheck.run([imaenc, src, enc], "imaenc")
        with open(enc, "rb") as f:
            encoded = f.read()
        if encoded[:48] != clipcheck.expected_header(17, len(encoded) - 60, len(samples))[:48]:
            failures.append("imaenc: header differs from the 60-byte IMA layout")
        if len(encoded) != 60 + 2 * 512 + 4 + 4 * math.ceil((566 - 1) / 8):
            failures.append("imaenc: expected %d bytes, found %d" % (60 + 1024 + 288, len(encoded)))
        clipcheck.run([imadec, enc, dec], "imadec")
        ours = pcm_of(dec)
        sox = clipcheck.decode_sox(enc)
        ffmpeg = clipcheck.decode_ffmpeg(enc)
        for name, got, floor in (("our decoder", ours, FLOOR_CLASSIC_DB), ("sox", sox, FLOOR_CLASSIC_DB),
                                 ("ffmpeg", ffmpeg, FLOOR_FFMPEG_DB)):
            value = snr(samples, got[:len(samples)])
            print("%-12s %.2f dB" % (name, value))
            if len(got) < len(samples) or value < floor:
                failures.append("%s: expected an SNR of at least %.1f dB over %d samples, found %.2f dB over %d" %
                                (name, floor, len(samples), value, len(got)))
        if sox[:len(samples)] != ours:
            at = next(i for i in range(len(ours)) if sox[i] != ours[i])
            failures.append("sox and our decoder differ first at sample %d: %d vs %d" % (at, sox[at], ours[at]))

        # Bad inputs: (name, file bytes or None for a missing file, message part, exit status)
        bad = [
            ("missing file", None, "bad.wav does not exist", 1),
            ("not a WAV file", b"hello, world",
             'byte 0: expected a RIFF WAVE header ("RIFF", size, "WAVE"), found "hell" ... "orld"', 1),
            ("cut short", b"RIFF", 'expected a RIFF WAVE header ("RIFF", size, "WAVE"), found 4 bytes', 1),
            ("stereo", pcm_wav(samples[:100], channels=2), "expected channel count 1, found 2", 1),
            ("8-bit", pcm_wav(samples[:100], bits=8), "expected bits per sample 16, found 8", 1),
            ("already IMA ADPCM", encoded, "expected format tag (PCM) 1, found 17", 1),
            ("no samples", pcm_wav([]), "expected at least one sample, found none", 1),
            ("a folder", "folder", "bad.wav is a folder, not a WAV file", 1),
            ("a named pipe", "fifo", "bad.wav is a named pipe (FIFO), not a WAV file", 1),
        ]
        for name, data, message, status in bad:
            path, out = os.path.join(tmp, "bad.wav"), os.path.join(tmp, "bad-out.wav")
            if os.path.isdir(path):
                os.rmdir(path)
            elif os.path.lexists(path):
                os.remove(path)
            if data == "folder":
                os.mkdir(path)
            elif data == "fifo":
                os.mkfifo(path)  # a reader that opened it would wait for a writer
            elif data is not None:
                with open(path, "wb") as f:
                    f.write(data)
            p = subprocess.run([imaenc, path, out], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            err = p.stderr.decode(errors="replace")
            if p.returncode != status or message not in err or not err.startswith("imaenc: "):
                failures.append("%s: expected exit %d and \"%s\", found exit %d and %r" %
                                (name, status, message, p.returncode, err))
            if os.path.exists(out) or os.path.exists(out + ".tmp"):
                failures.append("%s: an output file was left behind" % name)
        # The output naming the input, spelt the same, spelt another way, or through a link:
        # refused with the usage status, and the input keeps its bytes.
        link = os.path.join(tmp, "link.wav")
        os.link(src, link)
        with open(src, "rb") as f:
            source_bytes = f.read()
        for tool in (imaenc, imadec):
            for name, out in (("same name", src), ("another spelling", os.path.join(tmp, ".", "in.wav")),
                              ("a hard link", link)):
                p = subprocess.run([tool, src, out], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                err = p.stderr.decode(errors="replace")
                with open(src, "rb") as f:
                    kept = f.read() == source_bytes
                if p.returncode != 2 or "are the same file" not in err or not kept:
                    failures.append("%s, output is the input (%s): expected exit 2, \"are the same file\" and the "
                                    "input kept, found exit %d, %r, input %s" % (os.path.basename(tool), name,
                                    p.returncode, err, "kept" if kept else "changed"))
        p = subprocess.run([imaenc, src], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if p.returncode != 2 or b"usage: imaenc" not in p.stderr:
            failures.append("one argument: expected exit 2 and the usage, found exit %d" % p.returncode)
        # Pinned to one core the encoder runs one worker instead of one per machine core; the
        # blocks are independent, so the bytes must be the same.
        pinned = os.path.join(tmp, "pinned.wav")
        subprocess.run([imaenc, src, pinned], check=True, preexec_fn=lambda: os.sched_setaffinity(0, {min(
            os.sched_getaffinity(0))}))
        with open(pinned, "rb") as f:
            if f.read() != encoded:
                failures.append("imaenc pinned to one core wrote other bytes than on all cores")
        # Pinned, one search codes every block in turn: each block must come out as it does
        # alone, whatever block came before it.
        one_core = lambda: os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})  # noqa: E731
        noisy = bursts()
        with open(src, "wb") as f:
            f.write(pcm_wav(noisy))
        subprocess.run([imaenc, src, pinned], check=True, preexec_fn=one_core)
        with open(pinned, "rb") as f:
            whole = f.read()[60:]
        for block in range(len(noisy) // 1017):
            alone = os.path.join(tmp, "alone.wav")
            with open(alone, "wb") as f:
                f.write(pcm_wav(noisy[block * 1017:(block + 1) * 1017]))
            subprocess.run([imaenc, alone, enc], check=True, preexec_fn=one_core)
            with open(enc, "rb") as f:
                if f.read()[60:] != whole[block * 512:(block + 1) * 512]:
                    failures.append("noise bursts, block %d: coded otherwise after the blocks before it than alone" %
                                    block)
        with open(src, "wb") as f:
            f.write(pcm_wav(samples))

        # Bad arguments: (arguments before the file names, message part); each exits with 2.
        bad_arguments = [
            ([], "usage: imaenc"),
            (["--beam", "0"], '--beam: expected a number from 1 to 16384, found "0"'),
            (["--beam", "64k"], '--beam: expected a number from 1 to 16384, found "64k"'),
            (["--merge", "-1"], '--merge: expected a number from 0 to 4, found "-1"'),
            (["--merge", "nan"], '--merge: expected a number from 0 to 4, found "nan"'),
            (["--widest", "0"], '--widest: expected a number from 1 to 16384, found "0"'),
            (["--widest", "99999"], '--widest: expected a number from 1 to 16384, found "99999"'),
            (["--width", "3"], 'options: expected --beam, --widest, --merge or --even-width, found "--width"'),
        ]
        out = os.path.join(tmp, "args-out.wav")
        for arguments, message in bad_arguments:
            files = [src, out] if arguments else [src]
            p = subprocess.run([imaenc] + arguments + files, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            err = p.stderr.decode(errors="replace")
            if p.returncode != 2 or message not in err:
                failures.append("%s: expected exit 2 and \"%s\", found exit %d and %r" %
                                (" ".join(arguments) or "one file name", message, p.returncode, err))
            if os.path.exists(out):
                failures.append("%s: an output file was written" % " ".join(arguments))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
