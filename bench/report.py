"""The one table of `make bench`: every speed target with what was measured against it.

usage: report.py BENCH_JSON [--ima IMA_JSON] [--search32 SEARCH_JSON] [--scale32 SCALE_JSON] [--load LOAD_JSON]
                 [--reload RELOAD_JSON] [--out REPORT_JSON]

BENCH_JSON is yw_bench's --benchmark_out (every repetition). For each benchmark the median over
its repetitions is used, of CPU time (this machine's other load, and the time the virtual
machine is not given the processor, would otherwise land in the figures); a benchmark and its
baseline ran next to each other in the same run. IMA_JSON is compare_ima.py's output and
SEARCH_JSON LiveListSearch.exe's (the live-list search in the 32-bit build
under Wine, the median of interleaved repetitions by the clock), SCALE_JSON OutlineScale.exe's (the hit
test's scaling in the 32-bit build, in 32 bits and in 64, the same way), LOAD_JSON load_time.py's, RELOAD_JSON reload_in_xvfb.py's (the toy maker's loop, wall-clock seconds
from a saved PNG to the picture on the screen, and the build step alone); any may be missing, and
its rows then say so.

Prints the table and writes the same rows to REPORT_JSON. Exit status 0 when every target
that could be measured is met, 1 when one is missed.
"""
import json
import os
import re
import statistics
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


# What Google Benchmark appends to a name when a benchmark sets its own time or repetitions.
OWN_SETTINGS = re.compile(r"(/min_time:[0-9.]+|/repeats:[0-9]+)+$")


def load_runs(path):
    """{benchmark name: {"cpu_ns": [...], "real_ns": [...], "counters": {name: [...]}}} over the repetitions,
    named as registered (without the settings a benchmark chose for itself)."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    fixed = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
             "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
             "aggregate_name", "aggregate_unit", "items_per_second", "error_occurred", "error_message"}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration":
            continue
        run = runs.setdefault(OWN_SETTINGS.sub("", b["run_name"]), {"cpu_ns": [], "real_ns": [], "counters": {}, "errors": []})
        if b.get("error_occurred"):
            run["errors"].append(b.get("error_message", "error"))
            continue
        run["cpu_ns"].append(b["cpu_time"] * UNIT_NS[b["time_unit"]])
        run["real_ns"].append(b["real_time"] * UNIT_NS[b["time_unit"]])
        for key, value in b.items():
            if key not in fixed and isinstance(value, (int, float)):
                run["counters"].setdefault(key, []).append(value)
    return runs


class Table:
    def __init__(self):
        self.rows = []

    def add(self, target, case, measured, baseline=None, ratio=None, limit="", met=None, unit=""):
        self.rows.append({"target": target, "case": case, "measured": measured, "baseline": baseline,
                          "ratio": ratio, "limit": limit, "met": met, "unit": unit})

    def print(self):
        head = ("target", "case", "measured", "baseline", "ratio", "limit", "met")
        cells = [head]
        for r in self.rows:
            cells.append((r["target"], r["case"], fmt(r["measured"], r["unit"]), fmt(r["baseline"], r["unit"]),
                          "" if r["ratio"] is None else "%.3f" % r["ratio"], r["limit"],
                          {True: "yes", False: "NO", None: "-"}[r["met"]]))
        widths = [max(len(c[i]) for c in cells) for i in range(len(head))]
        for k, c in enumerate(cells):
            print("  ".join(c[i].ljust(widths[i]) if i < 2 else c[i].rjust(widths[i]) for i in range(len(head))))
            if k == 0:
                print("  ".join("-" * w for w in widths))


def fmt(value, unit):
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if unit == "ns":
        return "%.2f ns" % value if value < 1000 else "%.1f us" % (value / 1e3)
    if unit == "us":
        return "%.1f us" % value if value < 10000 else "%.2f ms" % (value / 1e3)
    if unit == "count":
        return "%g" % value
    if unit == "s":
        return "%.2f s" % value
    return "%g %s" % (value, unit)


def median_ns(runs, name, clock="cpu_ns"):
    run = runs.get(name)
    if not run or not run[clock]:
        return None
    return statistics.median(run[clock])


def hit_test(table, runs):
    drawings = ["natural", "moved", "scaled"]
    for pair in ("6/420", "2/464"):
        margin, rows = pair.split("/")
        for d, drawing in enumerate(drawings):
            test = median_ns(runs, "BM_HitTest/margin:%s/rows:%s/drawing:%d" % (margin, rows, d))
            bare = median_ns(runs, "BM_BareRowRead/drawing:%d" % d)
            ratio = test / bare if test and bare else None
            table.add("1 hit test", "margin %s, rows %s, %s" % (margin, rows, drawing), test, bare, ratio,
                      "<= 1.25x", None if ratio is None else ratio <= 1.25, "ns")


def hit_test_scaling32(table, path):
    """What dividing in 32 bits buys the 32-bit build: the scaling against the same in 64 bits."""
    scale = read_json(table, "1 hit test 32-bit", path, "OutlineScale.exe")
    if scale is None:
        return
    for drawing in scale.get("drawings", []):
        in32, in64 = drawing["in32_ns"], drawing["in64_ns"]
        table.add("1 hit test 32-bit", "scaling in 32 bits against in 64, %s (Wine)" % drawing["drawing"], in32, in64,
                  in32 / in64 if in64 > 0 else None, "", None, "ns")


def frames(table, runs):
    for n, m in ((10, 100), (10, 1000), (10, 10000), (100, 1000), (100, 10000), (1000, 10000)):
        for place in ("front", "middle", "back"):
            shape = "/ornaments:%d/live:%d/%s" % (n, m, place)
            frame = median_ns(runs, "Frame" + shape)
            base = median_ns(runs, "FrameBaseline" + shape)
            ratio = frame / base if frame and base else None
            limit, met = "", None
            if (n, m) == (1000, 10000):
                limit, met = "<= 1.15x", None if ratio is None else ratio <= 1.15
            table.add("2 frame", "N %d, M %d, tree %s" % (n, m, place), None if frame is None else frame / 1e3,
                      None if base is None else base / 1e3, ratio, limit, met, "us")
    # The baseline above scans with std::find; the tree's own search is faster. Against the
    # same scans done with the tree's search, what remains is the upkeep of the ornaments.
    for n, m in ((10, 100), (10, 1000), (10, 10000), (100, 1000), (100, 10000), (1000, 10000)):
        for place in ("front", "middle", "back"):
            shape = "/ornaments:%d/live:%d/%s" % (n, m, place)
            frame = median_ns(runs, "Frame" + shape)
            scans = median_ns(runs, "FrameScans" + shape)
            table.add("2 frame", "N %d, M %d, tree %s, against its own search" % (n, m, place),
                      None if frame is None else frame / 1e3, None if scans is None else scans / 1e3,
                      frame / scans if frame and scans else None, "", None, "us")


def live_list_search(table, runs):
    """The tree's search against the plain std::find, each making the frame's 2N scans, timed in turn
    (SearchPair): the median over the repetitions of each one's ratio."""
    for n, m in ((10, 100), (10, 1000), (10, 10000), (100, 1000), (100, 10000), (1000, 10000)):
        for place in ("front", "middle", "back"):
            run = runs.get("SearchPair/ornaments:%d/live:%d/%s" % (n, m, place), {})
            counters = run.get("counters", {})
            ratios, scans, base = (counters.get(key) for key in ("search/floor", "search_ns", "floor_ns"))
            ratio = statistics.median(ratios) if ratios else None
            table.add("2 search", "N %d, M %d, tree %s" % (n, m, place), statistics.median(scans) if scans else None,
                      statistics.median(base) if base else None, ratio, "<= 1.05x",
                      None if ratio is None else ratio <= 1.05, "ns")


def live_list_search32(table, path):
    """The same grid in the 32-bit build, as the toy ships, under Wine."""
    search = read_json(table, "2 search 32-bit", path, "LiveListSearch.exe")
    if search is None:
        return
    for shape in search.get("shapes", []):
        plain, tree = shape["plain_ns"], shape["tree_ns"]
        ratio = tree / plain if plain > 0 else None
        table.add("2 search 32-bit", "N %d, M %d, tree %s (Wine)" % (shape["records"], shape["live"], shape["place"]),
                  tree, plain, ratio, "<= 1.05x", None if ratio is None else ratio <= 1.05, "ns")


def allocations(table, runs):
    families = [("Frame/", "tree still, every grid shape"), ("FrameMoving/", "tree carried, strips stepping"),
                ("FrameDropped/", "tree dropped, strips stepping"), ("SceneStep/still", "whole scene step, still"),
                ("SceneStep/carried", "whole scene step, carried"),
                ("SceneStep/dropped", "whole scene step, dropped")]
    for prefix, case in families:
        values = [v for name, run in runs.items() if name.startswith(prefix)
                  for v in run["counters"].get("allocs/frame", [])]
        worst = max(values) if values else None
        table.add("3 allocations", case + " (most per frame)", worst, None, None, "0",
                  None if worst is None else worst == 0, "count")


def store(table, runs):
    for name, case in (("StoreSave/records:1000", "save 1000 records"), ("StoreLoad/records:1000", "load 1000 records")):
        t = median_ns(runs, name)
        table.add("4 store", case, None if t is None else t / 1e3, None, None, "<= 1 ms",
                  None if t is None else t <= 1e6, "us")
    # The same save flushed to this machine's disk, by the clock: the flush that keeps a save
    # whole through a crash is the disk's time, not the store's, and has no target.
    t = median_ns(runs, "StoreSave/records:1000/disk/real_time", "real_ns")
    table.add("4 store", "save 1000 records, flushed to disk (clock time)", None if t is None else t / 1e3,
              None, None, "", None, "us")


def scripts(table, runs):
    # The time a line takes in a script of 16000 lines against one of 1000: a run linear in its
    # length takes the same.
    short, long = median_ns(runs, "ScriptCreates/lines:1000"), median_ns(runs, "ScriptCreates/lines:16000")
    per_short = short / 1000 if short else None
    per_long = long / 16000 if long else None
    ratio = per_long / per_short if per_long and per_short else None
    table.add("7 script", "a create line, in 16000 lines against in 1000", None if per_long is None else per_long / 1e3,
              None if per_short is None else per_short / 1e3, ratio, "<= 1.5x", None if ratio is None else ratio <= 1.5,
              "us")
    # A handling of a decorated tree (a clip played), in a script of 4000 against one of 500.
    short, long = median_ns(runs, "ScriptHandlings/handlings:500"), median_ns(runs, "ScriptHandlings/handlings:4000")
    per_short = short / 500 if short else None
    per_long = long / 4000 if long else None
    ratio = per_long / per_short if per_long and per_short else None
    table.add("7 script", "a handling of the tree, in 4000 against in 500", None if per_long is None else per_long / 1e3,
              None if per_short is None else per_short / 1e3, ratio, "<= 1.5x", None if ratio is None else ratio <= 1.5,
              "us")
    # A long script as a whole, by the clock: read, checked, run and its scene closed.
    t = median_ns(runs, "ScriptCreates/lines:20000", "real_ns")
    table.add("7 script", "a script of 20000 create lines, the whole run (clock time)",
              None if t is None else round(t / 1e6, 1), None, None, "<= 500 ms", None if t is None else t <= 500e6, "ms")


def read_json(table, target, path, producer):
    """The figures a script wrote, or None with a row saying that there are none."""
    if not path or not os.path.exists(path):
        table.add(target, "%s gave no figures" % producer, "not run")
        return None
    with open(path) as f:
        return json.load(f)


def encoder(table, path):
    ima = read_json(table, "5 encoder", path, "compare_ima.py")
    if ima is None:
        return
    signals = ima.get("signals", [])
    ahead, ties = ima.get("ahead_on", []), ima.get("ties", [])
    others = len(signals) - len(ties)
    reference = ima.get("reference", "the reference")
    table.add("5 encoder", "ahead of %s" % reference, "%d of %d signals" % (len(ahead), others), None, None,
              "all", len(ahead) == others)
    margin, name = ima.get("worst_margin", [None, None])
    if margin is not None:
        table.add("5 encoder", "worst margin over it (%s)" % name, "%+.3f dB" % margin, None, None, "> 0 dB",
                  margin > 0)
    ratio, target = ima.get("time_ratio"), ima.get("time_target", 0.25)
    if ratio is not None:
        table.add("5 encoder", "one-core time against it, whole corpus", None, None, ratio, "", None)
    worst, name = ima.get("worst_time_ratio", [None, None])
    if worst is not None:
        table.add("5 encoder", "one-core time against it, worst signal (%s)" % name, None, None, worst,
                  "<= %.2fx" % target, worst <= target)
    median = ima.get("median_distance")
    if median is not None:
        table.add("5 encoder", "below the widest search, median signal (aim: 0.3 dB)", "%.3f dB" % median)
    worst, name = ima.get("worst_distance", [None, None])
    if worst is not None:
        table.add("5 encoder", "below the widest search, worst signal (%s; aim: 1 dB)" % name, "%.3f dB" % worst)


def load_time(table, path):
    load = read_json(table, "6 shipped", path, "load_time.py")
    if load is None:
        return
    toy, empty = load.get("toy_ms"), load.get("empty_ms")
    ratio = toy / empty if toy and empty else None
    table.add("6 shipped", "LoadLibrary to first GetSprite under Wine", None if toy is None else toy * 1e3,
              None if empty is None else empty * 1e3, ratio, "<= 1.2x", None if ratio is None else ratio <= 1.2, "us")
    checked = load.get("with_check", {})
    toy, empty = checked.get("toy_ms"), checked.get("empty_ms")
    if toy and empty:
        table.add("6 shipped", "the same with the host's look at the headers first", toy * 1e3, empty * 1e3,
                  toy / empty, "", None, "us")
    for name, size in sorted(load.get("sizes", {}).items()):
        table.add("6 shipped", "%s size (stripped)" % name, "%d bytes" % size)


def reload_loop(table, path):
    loop = read_json(table, "7 reload", path, "reload_in_xvfb.py")
    if loop is None:
        return
    rounds = loop.get("rounds", 0)
    screen, build = loop.get("save_to_screen_s"), loop.get("build_step_s")
    table.add("7 reload", "saved PNG to the picture on the tree, median of %d" % rounds, screen, None, None, "<= 3 s",
              None if screen is None else screen <= 3.0, "s")
    table.add("7 reload", "the one-ornament build step alone, median of %d" % rounds, build, None, None, "<= 2 s",
              None if build is None else build <= 2.0, "s")


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    options = {"--ima": None, "--search32": None, "--scale32": None, "--load": None, "--reload": None, "--out": None}
    rest = args[1:]
    while rest:
        if rest[0] not in options or len(rest) < 2:
            sys.exit(__doc__)
        options[rest[0]] = rest[1]
        rest = rest[2:]
    runs = load_runs(args[0])
    with open(args[0]) as f:
        load = json.load(f).get("context", {}).get("load_avg")
    if load:
        # What else the machine was doing: a figure taken under load is worth less than one taken idle.
        print("yw_bench began at a load average of %s (1, 5, 15 min) on %d cores\n" %
              (", ".join("%.1f" % v for v in load), os.cpu_count() or 0))
    table = Table()
    hit_test(table, runs)
    hit_test_scaling32(table, options["--scale32"])
    frames(table, runs)
    live_list_search(table, runs)
    live_list_search32(table, options["--search32"])
    allocations(table, runs)
    store(table, runs)
    scripts(table, runs)
    encoder(table, options["--ima"])
    load_time(table, options["--load"])
    reload_loop(table, options["--reload"])
    for name, run in sorted(runs.items()):
        if run["errors"]:
            table.add("!", name, run["errors"][0])
    table.print()
    if options["--out"]:
        with open(options["--out"] + ".part", "w") as f:
            json.dump({"time": "median CPU time over repetitions", "rows": table.rows}, f, indent=1)
            f.flush()
            os.fsync(f.fileno())
        os.replace(options["--out"] + ".part", options["--out"])
    missed = [r for r in table.rows if r["met"] is False]
    print("\n%d targets met, %d missed, %d not measured" %
          (sum(r["met"] is True for r in table.rows), len(missed),
           sum(r["met"] is None and r["limit"] != "" for r in table.rows)))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
