"""Side-by-side IMA ADPCM comparison on the encoder corpus (ima_corpus.py), in one run.

usage: compare_ima.py TOOLS_DIR MASTERS_DIR [JSON_OUT]

Makes the corpus (the signals of ima_corpus.py, the masters of the toy's five IMA ADPCM clips
from MASTERS_DIR and the recordings of ima_recordings.py) in a temporary folder and encodes
every signal with
  ours                imaenc at its defaults
  widest              imaenc --beam 2048 --merge 0.2 --even-width, the toy's clips' setting:
                      how far ours is from what a far wider search finds
  ffmpeg default      ffmpeg -c:a adpcm_ima_wav -block_size 512
  ffmpeg -trellis 8   the same with its trellis search, 256 nodes
  ffmpeg -trellis 12  the same with 4096 nodes
  sox                 sox -D IN -e ima-adpcm OUT (no dither; sox picks 256-byte blocks here)
then decodes every result with our classic shift-and-add decoder (imadec, as sox and
libsndfile decode) and prints each encoder's SNR per signal, then for ours its margin over
ffmpeg -trellis 12, its time against it and its distance to the widest search, with the worst
of each and the signal it is on. Each encoder process runs pinned
to one core, so its time is the CPU time (user + system) of that process on one core, start-up
included; ours runs one worker when pinned. Ours and ffmpeg -trellis 12, whose ratio has a
target, are timed side by side: on one core, in turn, REPEATS times each (3), and the median of
each taken. Several signals are encoded at once on different cores to keep the run short, and
that raises everyone's CPU time, ours more than ffmpeg's where start-up is most of it: the
shortest recording, timed in turn among the others, took 0.03 s against 0.13 s (0.25); alone
on the machine, 0.021 s against 0.099 s (0.21). So the signals whose reference takes under
SHORT_SECONDS are timed again once the rest is done, one at a time, SHORT_REPEATS times each
in turn (about half a minute in all); their figures replace the first.

JSON_OUT, when given, receives the same figures as the table.
"""
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ima_corpus  # noqa: E402


def ffmpeg(*extra):
    return lambda tools, i, o: (["ffmpeg", "-v", "error", "-nostdin", "-y", "-threads", "1", "-i", i,
                                 "-c:a", "adpcm_ima_wav", "-block_size", "512"] + list(extra) + [o])


OURS, REFERENCE, WIDEST = "ours", "ffmpeg -trellis 12", "widest"
ENCODERS = [
    (OURS, lambda tools, i, o: [os.path.join(tools, "imaenc"), i, o]),
    (WIDEST, lambda tools, i, o: [os.path.join(tools, "imaenc"), "--beam", "2048", "--merge", "0.2", "--even-width",
                                  i, o]),
    ("ffmpeg default", ffmpeg()),
    ("ffmpeg -trellis 8", ffmpeg("-trellis", "8")),
    (REFERENCE, ffmpeg("-trellis", "12")),
    ("sox", lambda tools, i, o: ["sox", "-D", i, "-e", "ima-adpcm", o]),
]
TIME_TARGET = 0.25  # ours at most a quarter of the reference's one-core time, on every signal
REPEATS = 3  # timed runs of ours and the reference, in turn, of which the medians count
SHORT_REPEATS = 9  # the runs of each, alone, for a signal whose reference took under SHORT_SECONDS
SHORT_SECONDS = 0.5


def run_on_core(args, core):
    """Runs `args` pinned to `core`; returns its CPU seconds (user + system)."""
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         preexec_fn=lambda: os.sched_setaffinity(0, {core}))
    err = p.stderr.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("%s failed: %s" % (args[0], err.decode(errors="replace")))
    return usage.ru_utime + usage.ru_stime


def encode(tools, folder, signal, encoder, command, core):
    """Encodes one signal with one encoder: (output path, CPU seconds)."""
    src = os.path.join(folder, signal + ".wav")
    out = os.path.join(folder, "out", "%s-%s.wav" % (signal, encoder.replace(" ", "_")))
    return out, run_on_core(command(tools, src, out), core)


def energies(tools, folder, signal, encoded):
    """The signal's energy and the error energy of `encoded` decoded: (signal, error)."""
    src = os.path.join(folder, signal + ".wav")
    decoded = encoded[:-len(".wav")] + ".pcm.wav"
    subprocess.run([os.path.join(tools, "imadec"), "--all", encoded, decoded], check=True)
    ref, got = ima_corpus.read_pcm(src), ima_corpus.read_pcm(decoded)
    if len(got) < len(ref):
        sys.exit("%s: decoded %d samples of %d" % (encoded, len(got), len(ref)))
    return sum(x * x for x in ref), sum((x - y) * (x - y) for x, y in zip(ref, got))


def measure(tools, folder, signal, encoder, command, core):
    """One encoder on one signal, encoded once: {encoder: (signal energy, error energy, CPU s)}."""
    out, seconds = encode(tools, folder, signal, encoder, command, core)
    return {encoder: energies(tools, folder, signal, out) + (seconds,)}


def time_pair(tools, folder, signal, core, runs):
    """Ours and the reference on one signal, timed in turn on one core, the first of each pair
    alternating: {encoder: (output path, median CPU s)}."""
    pair = [(name, command) for name, command in ENCODERS if name in (OURS, REFERENCE)]
    seconds = {name: [] for name, _ in pair}
    outputs = {}
    for k in range(runs):
        for name, command in (pair if k % 2 == 0 else pair[::-1]):
            outputs[name], taken = encode(tools, folder, signal, name, command, core)
            seconds[name].append(taken)
    return {name: (outputs[name], statistics.median(seconds[name])) for name, _ in pair}


def measure_pair(tools, folder, signal, core):
    """Ours and the reference on one signal, timed as time_pair does:
    {encoder: (signal energy, error energy, median CPU s)}."""
    return {name: energies(tools, folder, signal, out) + (seconds,)
            for name, (out, seconds) in time_pair(tools, folder, signal, core, REPEATS).items()}


def snr_text(signal_energy, error_energy):
    if error_energy == 0:
        return "exact"
    if signal_energy == 0:
        return "-inf"
    return "%.2f" % (10 * math.log10(signal_energy / error_energy))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    tools, masters = sys.argv[1], sys.argv[2]
    json_out = sys.argv[3] if len(sys.argv) == 4 else None
    for tool in ("ffmpeg", "sox"):
        if not shutil.which(tool):
            sys.exit("%s not found (scripts/setup.sh installs it)" % tool)
    cores = sorted(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "out"))
        print("  making the corpus", file=sys.stderr)
        signals = ima_corpus.write_corpus(folder, masters)
        # A job a signal and encoder, ours and the reference one job together; the slowest
        # first, so the run does not wait on one long job at the end.
        jobs = [(s, None) for s in signals]
        jobs += [(s, (name, command)) for s in signals for name, command in ENCODERS
                 if name not in (OURS, REFERENCE)]
        jobs.sort(key=lambda job: job[1] is not None and job[1][0] != WIDEST)
        workers = max(1, min(len(cores) // 2, 8))
        results = {}
        with ThreadPoolExecutor(workers) as pool:
            futures = [pool.submit(measure_pair, tools, folder, s, cores[k % workers]) if encoder is None else
                       pool.submit(measure, tools, folder, s, encoder[0], encoder[1], cores[k % workers])
                       for k, (s, encoder) in enumerate(jobs)]
            for k, ((s, _), future) in enumerate(zip(jobs, futures)):
                for name, figures in future.result().items():
                    results[(s, name)] = figures
                if (k + 1) % 50 == 0 or k + 1 == len(jobs):
                    print("  %d of %d jobs done" % (k + 1, len(jobs)), file=sys.stderr)
        short = [s for s in signals if results[(s, REFERENCE)][2] < SHORT_SECONDS]
        print("  timing the %d short signals again, one at a time" % len(short), file=sys.stderr)
        for s in short:
            for name, (_, seconds) in time_pair(tools, folder, s, cores[0], SHORT_REPEATS).items():
                results[(s, name)] = results[(s, name)][:2] + (seconds,)

    names = [name for name, _ in ENCODERS]
    print("IMA ADPCM on %d signals: SNR in dB through the classic decoder (higher is better); for ours its"
          " margin over %s, its one-core CPU time against that one's, and how far it is below the widest"
          " search" % (len(signals), REFERENCE))
    header = "%-24s" % "signal" + "".join("%11s" % n.replace("ffmpeg ", "ff ").replace("-trellis ", "-t")
                                          for n in names)
    print(header + "%9s%9s%9s%8s%9s" % ("ahead", "ours s", "t12 s", "ratio", "below"))
    table, ahead, ties = [], [], []
    totals = {n: [0.0, 0.0, 0.0] for n in names}
    for s in signals:
        row = {"signal": s}
        for n in names:
            se, ee, sec = results[(s, n)]
            row[n] = {"snr_db": None if ee == 0 or se == 0 else 10 * math.log10(se / ee),
                      "error_energy": ee, "cpu_seconds": sec}
            for i, v in enumerate((se, ee, sec)):
                totals[n][i] += v
        ours_e, ref_e, widest_e = results[(s, OURS)][1], results[(s, REFERENCE)][1], results[(s, WIDEST)][1]
        if ours_e == ref_e == 0:
            margin = "tie"
            ties.append(s)
            row["margin_db"] = None
        elif ref_e == 0:
            margin = "behind"
            row["margin_db"] = -math.inf
        else:
            gain = math.inf if ours_e == 0 else 10 * math.log10(ref_e / ours_e)
            margin = "%+.3f" % gain
            row["margin_db"] = gain
            if ours_e < ref_e:
                ahead.append(s)
        row["ahead_db"] = margin
        # How far below the widest search: 0 where both are exact, less than 0 where ours is closer.
        row["distance_db"] = (0.0 if ours_e == widest_e else math.inf if widest_e == 0 else
                              -math.inf if ours_e == 0 else 10 * math.log10(ours_e / widest_e))
        ours_s, ref_s = results[(s, OURS)][2], results[(s, REFERENCE)][2]
        row["time_ratio"] = ours_s / ref_s if ref_s else None
        table.append(row)
        print("%-24s" % s + "".join("%11s" % snr_text(*results[(s, n)][:2]) for n in names) +
              "%9s%9.2f%9.2f%8.3f%+9.3f" % (margin, ours_s, ref_s, row["time_ratio"] or 0, row["distance_db"]))
    overall = {n: 10 * math.log10(totals[n][0] / totals[n][1]) for n in names}
    ratio = totals[OURS][2] / totals[REFERENCE][2]
    print("%-24s" % "all" + "".join("%11.2f" % overall[n] for n in names) +
          "%9s%9.2f%9.2f%8.3f%+9.3f" % ("%+.2f" % (overall[OURS] - overall[REFERENCE]), totals[OURS][2],
                                        totals[REFERENCE][2], ratio, overall[WIDEST] - overall[OURS]))
    others = [r for r in table if r["signal"] not in ties]
    worst_margin = min(others, key=lambda r: r["margin_db"])
    timed = [r for r in table if r["time_ratio"] is not None]
    worst_time = max(timed, key=lambda r: r["time_ratio"])
    worst_distance = max(table, key=lambda r: r["distance_db"])
    median_distance = statistics.median(r["distance_db"] for r in table)
    print("ours ahead of %s on %d of %d signals%s; worst margin %+.3f dB (%s)" %
          (REFERENCE, len(ahead), len(others), " (%s: both exact)" % ", ".join(ties) if ties else "",
           worst_margin["margin_db"], worst_margin["signal"]))
    print("one-core time against it: %.3f on the whole corpus, worst %.3f (%s); target at most %.2f on every signal" %
          (ratio, worst_time["time_ratio"], worst_time["signal"], TIME_TARGET))
    print("below the widest search: median %.3f dB, worst %.3f dB (%s)" %
          (median_distance, worst_distance["distance_db"], worst_distance["signal"]))
    if json_out:
        with open(json_out + ".part", "w") as f:
            json.dump({"reference": REFERENCE, "widest": WIDEST, "signals": table,
                       "overall_snr_db": overall, "cpu_seconds": {n: totals[n][2] for n in names},
                       "ahead_on": ahead, "ties": ties, "time_ratio": ratio, "time_target": TIME_TARGET,
                       "worst_margin": [worst_margin["margin_db"], worst_margin["signal"]],
                       "worst_time_ratio": [worst_time["time_ratio"], worst_time["signal"]],
                       "worst_distance": [worst_distance["distance_db"], worst_distance["signal"]],
                       "median_distance": median_distance},
                      f, indent=1)
            f.flush()
            os.fsync(f.fileno())
        os.replace(json_out + ".part", json_out)


if __name__ == "__main__":
    main()
