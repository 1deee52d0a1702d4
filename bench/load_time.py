"""Loading a shipped toy under Wine against an empty one built the same way, in one run.

usage: load_time.py DIST_DIR EMPTY_TOY JSON_OUT

Runs DIST_DIR/Wumple.exe --load-time DIST_DIR/Yulewood.toy EMPTY_TOY under Wine: both modules
are loaded in turn, the first one alternating, each round from LoadLibrary to the return of the
first GetSprite, and the medians are compared (Wumple.exe prints the number of rounds and the
median of every step). The Wine prefix is a fresh one, set up by a first run of Wumple.exe that
is waited out (a new prefix starts Wine's own services, which would run beside the
measurement), and removed at the end. Writes
{"toy_ms", "empty_ms", "ratio", "with_check": {"toy_ms", "empty_ms", "ratio"}, "sizes"} to
JSON_OUT (with_check: the same with the host's look at the file's headers before LoadLibrary;
sizes: the shipped files in bytes) and prints Wumple.exe's lines.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SHIPPED = ("Yulewood.toy", "Bauble.toy", "Star.toy", "Wumple.exe")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dist, empty, json_out = sys.argv[1:]
    for path in (os.path.join(dist, "Wumple.exe"), os.path.join(dist, "Yulewood.toy"), empty):
        if not os.path.exists(path):
            sys.exit("%s is missing: build the cross preset first" % path)
    prefix = tempfile.mkdtemp(prefix="yw-load-time.")
    env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all", DISPLAY="",
               WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d")
    host = os.path.join(dist, "Wumple.exe")
    try:
        subprocess.run(["wine", host, "--help"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env)
        # Wine's own services start again with every new wineserver: a server kept running,
        # and a first run that starts them, leave them idle before the measured run begins.
        subprocess.run(["wineserver", "-p"], env=env)
        subprocess.run(["wine", host, "--help"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        run = subprocess.run(["wine", host, "--load-time", os.path.join(dist, "Yulewood.toy"), empty], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)
    sys.stdout.write(run.stdout)
    figures = {}
    for key in ("load-time", "load-time-with-check"):
        lines = [line.split() for line in run.stdout.splitlines() if line.split()[:1] == [key]]
        if run.returncode != 0 or len(lines) != 1 or len(lines[0]) != 4:
            sys.exit("Wumple.exe --load-time failed (%d), expected one line \"%s TOY_US EMPTY_US RATIO\": %s"
                     % (run.returncode, key, run.stderr.strip()))
        toy_us, empty_us = float(lines[0][1]), float(lines[0][2])
        figures[key] = {"toy_ms": toy_us / 1e3, "empty_ms": empty_us / 1e3, "ratio": toy_us / empty_us}
    result = dict(figures["load-time"], with_check=figures["load-time-with-check"],
                  sizes={name: os.path.getsize(os.path.join(dist, name))
                         for name in SHIPPED if os.path.exists(os.path.join(dist, name))})
    with open(json_out + ".part", "w") as f:
        json.dump(result, f, indent=1)
        f.flush()
        os.fsync(f.fileno())
    os.replace(json_out + ".part", json_out)


if __name__ == "__main__":
    main()
