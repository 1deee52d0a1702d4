#!/usr/bin/python3
"""Every toy of dist/ loads at the base its file asks for, all of them at once in Wumple.exe
under Wine: a scene creates object 0 of each, side by side, and Wine's loader log
(WINEDEBUG=+module) says where each module was mapped, which is compared with the preferred
base in the file's header. A toy moved elsewhere pays for the relocation on every load.

    test_toys_load_unrelocated.py --host dist/Wumple.exe --toys dist --wine tests/wine/run-in-wine.sh
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pefile

# 'build_module loaded L"\\??\\Z:\\...\\toys\\Bauble.toy" 00160F20 16C60000' (the path's
# backslashes doubled): the module's base comes last.
LOADED = re.compile(r'build_module loaded L"[^"]*\\+toys\\+([^"\\]+\.toy)" [0-9A-Fa-f]+ ([0-9A-Fa-f]+)')


def scene_creating(names):
    """A scene script that creates object 0 of every toy, each at a place of its own, and lets
    one frame run with all of them loaded."""
    lines = ["# Every toy of the folder at once."]
    for i, name in enumerate(names):
        lines.append("create toy%d toys/%s 0 at %d %d" % (i, name, 20 + 60 * (i % 12), 100 + 120 * (i // 12)))
    lines.append("wait 1")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", required=True)
    parser.add_argument("--wine", required=True)
    args = parser.parse_args()
    wine = os.path.abspath(args.wine)

    toys = sorted(glob.glob(os.path.join(args.toys, "*.toy")))
    if not toys:
        sys.exit("no toys in %s" % args.toys)
    names = [os.path.basename(t) for t in toys]
    wanted = {name: pefile.PE(path, fast_load=True).OPTIONAL_HEADER.ImageBase
              for name, path in zip(names, toys)}

    folder = tempfile.mkdtemp(prefix="yw-bases.")
    try:
        os.mkdir(os.path.join(folder, "toys"))
        for path in toys:
            shutil.copy(path, os.path.join(folder, "toys"))
        shutil.copy(args.host, folder)
        with open(os.path.join(folder, "all.scene"), "w") as script:
            script.write(scene_creating(names))
        env = dict(os.environ, YW_WINEDEBUG="-all,+module")
        run = subprocess.run([wine, os.path.basename(args.host), "--script", "all.scene"],
                             cwd=folder, env=env, capture_output=True, text=True, errors="replace")
        if run.returncode != 0:
            print(run.stdout + "\n".join(l for l in run.stderr.splitlines() if ":err:" in l))
            sys.exit("the scene with every toy failed (exit status %d)" % run.returncode)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    loaded = {}
    for match in LOADED.finditer(run.stderr):
        loaded.setdefault(match.group(1), int(match.group(2), 16))
    problems = []
    for name in names:
        if name not in loaded:
            problems.append("%s: no load of it in Wine's log" % name)
            continue
        verdict = "at its own base" if loaded[name] == wanted[name] else "RELOCATED"
        print("%-16s asks for 0x%08X, loaded at 0x%08X: %s" % (name, wanted[name], loaded[name], verdict))
        if loaded[name] != wanted[name]:
            problems.append("%s: relocated from 0x%08X to 0x%08X" % (name, wanted[name], loaded[name]))
    if problems:
        sys.exit("\n".join(problems))
    print("%d toys loaded together, none relocated" % len(names))


if __name__ == "__main__":
    main()
