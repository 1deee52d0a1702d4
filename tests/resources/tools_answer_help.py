#!/usr/bin/python3
"""Every tool, and every script a user runs with arguments, answers --help (and -h) with its
usage on standard output and exit status 0, and a command line it cannot use with the same
usage on standard error and exit status 2.

    tools_answer_help.py TOOLS_DIR WUMPLE REPOSITORY
"""
import os
import subprocess
import sys

# (program, what its usage line starts with, a command line it cannot use)
ROWS = [
    ("clipsynth", "usage: clipsynth RECIPE OUT.wav", []),
    ("imaenc", "usage: imaenc [--beam N] [--merge F] [--even-width] IN.wav OUT.wav", ["--merge"]),
    ("imadec", "usage: imadec [--all] IN.wav OUT.wav", ["--all", "in.wav"]),
    ("toyinspect", "usage: toyinspect [--previews DIR] TOY", ["--previews"]),
    ("yw_resgen", "usage: yw_resgen COMMAND", ["shine", "a", "b"]),
    ("yw_paint", "usage: yw_paint SILHOUETTE.txt PALETTE.txt MAIN.bmp AWAY.bmp", ["only-one"]),
    ("ornamentgen", "usage: ornamentgen ornaments/NAME OUTDIR", ["ornaments/Bauble"]),
    ("wumple", "usage: Wumple.exe COMMAND", ["--script"]),
    # the scripts, by their path in the repository
    ("scripts/new-ornament.py", "usage: scripts/new-ornament.py NAME KIND", ["Cane"]),
    ("scripts/run-scene.sh", "usage: scripts/run-scene.sh [--native] SCRIPT", []),
    ("scripts/build.sh", "usage: scripts/build.sh NAME COMMAND...", ["native"]),
    ("fuzz/run.sh", "usage: fuzz/run.sh [SECONDS]", ["soon"]),
]


def main():
    tools, wumple, repository = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    for number, (name, usage, bad) in enumerate(ROWS, 1):
        program = (wumple if name == "wumple" else os.path.join(repository, name) if "/" in name
                   else os.path.join(tools, name))
        for flag in ("--help", "-h"):
            done = subprocess.run([program, flag], capture_output=True, text=True, timeout=30)
            if done.returncode != 0 or not done.stdout.startswith(usage) or done.stderr:
                failures.append("#%d %s %s: expected exit status 0 and %r on standard output alone, found %d, %r, %r"
                                % (number, name, flag, usage, done.returncode, done.stdout[:80], done.stderr[:80]))
        done = subprocess.run([program, *bad], capture_output=True, text=True, timeout=30)
        if done.returncode != 2 or not done.stderr.startswith(usage) or done.stdout:
            failures.append("#%d %s %s: expected exit status 2 and %r on standard error alone, found %d, %r, %r"
                            % (number, name, " ".join(bad), usage, done.returncode, done.stdout[:80], done.stderr[:80]))
    for f in failures:
        print("FAILED " + f)
    print("%d of %d tools answered as expected" % (len(ROWS) - len({f.split()[0] for f in failures}), len(ROWS)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
