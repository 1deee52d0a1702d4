#!/usr/bin/python3
"""Runs "Wumple.exe --check" under Wine on the table of broken toys, in one run, and checks
that the report of each names its problem and ends in problems, that the reports of the
control toy and a sample ornament end in "no problems", and that the run exits 1. The files
whose structure is damaged go to toyinspect too, which must name the same fault in the same
words. Then a scene script that creates the crashing toy must fail at that line, naming the
crash.

    test_check_broken.py --host Wumple.exe --toys DIR --sample Bauble.toy --wine RUNNER
                         --toyinspect TOYINSPECT

DIR holds the modules built from BrokenToy.cpp (tests/brokentoys.cmake). The rows that need
no module of their own (truncated, not a DLL, missing, crafted) are made here in a scratch
folder.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import crafted_dlls

# (name, file, exit status, text the output must hold); {sample} and {scratch} are filled in.
# A text after "cannot be loaded: " that is a fault of the file's structure is toyinspect's
# too, word for word.
ROWS = [
    ("control", "sound.toy", 0, "sound.toy: no problems"),
    ("sample ornament", "{sample}", 0, "kind 62: an ornament with one variant value"),
    ("kind 65", "kind65.toy", 1, "kind 65: the tree never hangs it"),
    ("no ornament contract", "nocontract.toy", 1, "not built on the ornament contract"),
    ("no strip", "nostrip.toy", 1, "no strip: the module has no FLH and FLM resources named BROKEN_X1"),
    ("missing group", "nohanging.toy", 1, "no group \"HangingA\""),
    ("missing export", "nosprite.toy", 1, "missing export GetSprite"),
    ("crash in GetSprite", "crash.toy", 1, "crashed in GetSprite (an access violation writing address 0x00000010)"),
    ("truncated file", "{scratch}/truncated.toy", 1, "cannot be loaded: truncated: the file is"),
    ("not a DLL", "{scratch}/text.toy", 1, "cannot be loaded: not a 32-bit Windows DLL"),
    ("file not found", "{scratch}/nowhere.toy", 1, "cannot be loaded: file not found"),
    ("missing import", "{scratch}/gone.toy", 1, "cannot be loaded: it imports ywgone.dll, which cannot be found"),
    ("crafted: import named past the image", "{scratch}/imports3584.toy", 1,
     "cannot be loaded: damaged: import 0 names its DLL at rva 0x7FFFFFF0, outside what its sections hold"),
    ("crafted: import directory past the image", "{scratch}/imports404.toy", 1,
     "cannot be loaded: damaged: its import directory (rva 0x50000, 20 bytes) lies outside what its sections hold in the file"),
]
# The rows whose fault toyinspect must name too.
STRUCTURE_ROWS = ("truncated file", "not a DLL", "crafted: import named past the image",
                  "crafted: import directory past the image")


def split_reports(output, paths):
    """The report of each path: from its first line to its summary line "PATH: ..."."""
    reports, current = {}, None
    for line in output.splitlines(keepends=True):
        if current is None:
            current = next((p for p in paths if line.startswith(p + ":")), None)
            if current is None:
                continue
            reports[current] = ""
        reports[current] += line
        if not line.startswith(" ") and line.startswith(current + ": ") and (
                line.rstrip().endswith("no problems") or line.rstrip().endswith(("problem", "problems"))):
            current = None
    return reports


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--toyinspect", required=True)
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="yw-broken.")
    with open(args.sample, "rb") as f:
        whole = f.read()
    with open(os.path.join(scratch, "truncated.toy"), "wb") as f:
        f.write(whole[:len(whole) // 2])
    # The sample with its import of msvcrt.dll renamed to a DLL that is nowhere: the name is
    # read from the import table only once the load has failed.
    name = b"msvcrt.dll\0"
    if whole.count(name) != 1:
        sys.exit("%s: expected one import name %r, found %d" % (args.sample, name, whole.count(name)))
    with open(os.path.join(scratch, "gone.toy"), "wb") as f:
        f.write(whole.replace(name, b"ywgone.dll\0"))
    with open(os.path.join(scratch, "text.toy"), "w") as f:
        f.write("this is a note, not a toy\n")
    crafted_dlls.write(scratch)

    # One Wine run for the whole table: --check takes every toy in turn and ends each
    # report with "PATH: no problems" or "PATH: N problem(s)".
    paths = []
    for file in (row[1] for row in ROWS):
        path = file.format(sample=os.path.abspath(args.sample), scratch=scratch)
        paths.append(path if os.path.isabs(path) else os.path.join(os.path.abspath(args.toys), path))
    done = subprocess.run([args.wine, os.path.abspath(args.host), "--check"] + paths,
                          capture_output=True, text=True, errors="replace", timeout=300)
    print(done.stdout + done.stderr)
    print("exit status %d" % done.returncode)
    reports = split_reports(done.stdout, paths)

    failures = []
    if done.returncode != 1:
        failures.append("expected exit status 1 for the table, found %d" % done.returncode)
    for number, ((name, _, status, says), path) in enumerate(zip(ROWS, paths)):
        report = reports.get(path, "")
        last = report.rstrip("\n").split("\n")[-1] if report else ""
        found = 0 if last == path + ": no problems" else 1 if last.startswith(path + ": ") else None
        if found != status:
            failures.append("#%d %s: expected %s, found the report ending %r"
                            % (number, name, "no problems" if status == 0 else "problems", last))
        if says not in report:
            failures.append("#%d %s: expected %r in its report" % (number, name, says))
        if status == 0 and "problem:" in report:
            failures.append("#%d %s: expected no problem line" % (number, name))
        if name in STRUCTURE_ROWS:
            fault = says.split("cannot be loaded: ", 1)[1]
            inspected = subprocess.run([args.toyinspect, path], capture_output=True, text=True, errors="replace",
                                       timeout=60)
            if inspected.returncode not in (1, 2) or fault not in inspected.stdout:
                failures.append("#%d %s: expected toyinspect to say %r and exit 1 or 2, found %d and %r"
                                % (number, name, fault, inspected.returncode, inspected.stdout.strip()))
    # A scene script meets the same crash and names its line.
    crash = os.path.join(os.path.abspath(args.toys), "crash.toy")
    with open(os.path.join(scratch, "crash.scene"), "w") as f:
        f.write("# a toy that crashes in GetSprite\ncreate boom %s 0 at 10 10\n" % crash)
    done = subprocess.run([args.wine, os.path.abspath(args.host), "--script", "crash.scene"], cwd=scratch,
                          capture_output=True, text=True, errors="replace", timeout=120)
    print(done.stdout + done.stderr)
    says = "crash.scene:2: expected object 0 of \"%s\", found the module crashed in GetSprite (an access violation" % crash
    if done.returncode != 1 or says not in done.stderr:
        failures.append("scene: expected exit status 1 and %r, found %d and %r"
                        % (says, done.returncode, done.stderr.strip()))
    shutil.rmtree(scratch)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
