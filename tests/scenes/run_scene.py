#!/usr/bin/python3
"""Runs one end-to-end scene test: its scripts, each in a fresh Wumple.exe process.

    run_scene.py --host dist/Wumple.exe --toys dist --scenes tests/scenes NAME --wine RUNNER
                 [--wine-prefix DIR]
    run_scene.py --host build/native/standin/app/wumple --scenes tests/scenes NAME

A test is NAME.scene, then NAME.2.scene, NAME.3.scene ... if they exist, run in that order in
one working folder made for the test. Before the first, the folder gets a "toys" folder holding
a copy of every .toy file of --toys, as a host's toy folder would, so a script loads
"toys/Yulewood.toy" and a later stage may take a module away. The native host has the toys
linked in under those paths; it needs no --toys, and its toys cannot be taken away. Each script is copied into the
folder and run by its bare name, so errors read "NAME.scene:LINE: ...".

Lines of a script that begin with "#!" tell this runner what to do around that stage:
    #! remove: FILE           delete FILE (relative to the folder) before the stage
    #! restore: toys/NAME      put the toy NAME back into the toys folder before the stage
    #! flip: FILE OFFSET      invert the low bit of byte OFFSET of FILE before the stage
                              (a negative OFFSET counts from the end of the file)
    #! unchanged: FILE        FILE must hold the same bytes after the stage as before it
    #! fails: TEXT            the stage must exit non-zero with TEXT in its error output
    #! prints: TEXT           the stage's standard output must hold TEXT
    #! same: FILE OTHER       after the stage, the two files must hold the same bytes
    #! windows: WHY           (first stage) the test runs only under Wine, not natively;
                              the build reads this, the runner ignores it
Without "fails" a stage must exit with 0. The script language itself treats these lines as
comments. The folder is removed afterwards unless the test failed or --folder named it.

Under Wine (--wine RUNNER, tests/wine/run-in-wine.sh) the stages share one Wine prefix, made by
the first stage: what a stage must not inherit from the one before is its process (the scene in
memory, the loaded modules), not the prefix, and a new prefix costs seconds. The runner stops
the prefix's wineserver and every process of it after each stage, so each stage starts fresh.
The prefix is a temporary folder, removed at the end, or DIR of --wine-prefix, kept for the
next run.

A folder named by --folder is made if it is missing. If it exists, it may hold only what an
earlier run made there (listed in its file ".made-by-run_scene"), which is removed first;
anything else in it stops the runner before it touches a file.
"""
import argparse
import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile


MADE = ".made-by-run_scene"  # in a --folder: what the runner made there, one path a line


def contents(folder):
    """Every file and folder below `folder`, relative to it, but the list of what was made."""
    found = []
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.relpath(os.path.join(root, name), folder)
            if path != MADE:
                found.append(path)
    return found


def prepare_folder(folder):
    """Makes `folder`, or empties it of what an earlier run made; refuses one holding anything else."""
    if not os.path.exists(folder):
        os.makedirs(folder)
        return
    if not os.path.isdir(folder):
        sys.exit("run_scene.py: --folder %s: expected a folder, found a file" % folder)
    listing = os.path.join(folder, MADE)
    made = set()
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            made = set(line.rstrip("\n") for line in f if line.strip())
    present = contents(folder)
    foreign = sorted(p for p in present if p not in made)
    if foreign:
        sys.exit("run_scene.py: --folder %s: expected a new or empty folder, or one this runner made, "
                 "found files it did not make (%s); nothing was changed"
                 % (folder, ", ".join(foreign[:3]) + (" and %d more" % (len(foreign) - 3) if len(foreign) > 3 else "")))
    for path in sorted(present, key=lambda p: p.count(os.sep), reverse=True):
        full = os.path.join(folder, path)
        if os.path.isdir(full) and not os.path.islink(full):
            os.rmdir(full)
        else:
            os.remove(full)
    if os.path.exists(listing):
        os.remove(listing)


def record_made(folder):
    """Lists what this run made in `folder`, so that the next run may remove exactly that."""
    with open(os.path.join(folder, MADE), "w", encoding="utf-8") as f:
        for path in sorted(contents(folder)):
            f.write(path + "\n")


def stages(scenes, name):
    found = [os.path.join(scenes, name + ".scene")]
    n = 2
    while os.path.exists(os.path.join(scenes, "%s.%d.scene" % (name, n))):
        found.append(os.path.join(scenes, "%s.%d.scene" % (name, n)))
        n += 1
    if not os.path.exists(found[0]):
        sys.exit("no scene %s" % found[0])
    return found


KEYS = ("remove", "restore", "flip", "unchanged", "fails", "prints", "same", "windows")


def directives(path):
    wanted = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("#!"):
                continue
            key, _, value = line[2:].strip().partition(":")
            key, value = key.strip(), value.strip()
            if key not in KEYS or not value:
                sys.exit("%s:%d: expected a directive (%s) with a value, found %r"
                         % (path, number, ", ".join(KEYS), line.strip()))
            wanted.append((key, value))
    return wanted


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run_stage(script, folder, host, runner, toys, environment):
    failures = []
    todo = directives(script)
    for key, value in todo:
        if key == "remove":
            os.remove(os.path.join(folder, value))
        elif key == "restore":
            shutil.copy(os.path.join(toys, os.path.basename(value)), os.path.join(folder, value))
        elif key == "flip":
            file, offset = value.split()
            with open(os.path.join(folder, file), "r+b") as f:
                at = int(offset) if int(offset) >= 0 else os.path.getsize(os.path.join(folder, file)) + int(offset)
                f.seek(at)
                byte = f.read(1)
                f.seek(at)
                f.write(bytes([byte[0] ^ 1]))
    before = {v: digest(os.path.join(folder, v)) for k, v in todo if k == "unchanged"}

    local = os.path.basename(script)
    shutil.copy(script, os.path.join(folder, local))
    command = ([runner] if runner else []) + [host, "--script", local]
    print("$ (in %s) %s" % (folder, " ".join(command)), flush=True)
    done = subprocess.run(command, cwd=folder, env=environment, capture_output=True, text=True, errors="replace",
                          timeout=200)
    sys.stdout.write(done.stdout)
    sys.stdout.write(done.stderr)
    print("exit status %d" % done.returncode)

    fails = [v for k, v in todo if k == "fails"]
    if fails:
        if done.returncode == 0:
            failures.append("%s: expected a failing run, found exit status 0" % local)
        for text in fails:
            if text not in done.stderr:
                failures.append("%s: expected %r in the error output, found %r" % (local, text, done.stderr.strip()))
    elif done.returncode != 0:
        failures.append("%s: expected exit status 0, found %d" % (local, done.returncode))
    for text in (v for k, v in todo if k == "prints"):
        if text not in done.stdout:
            failures.append("%s: expected %r in the output, found it missing" % (local, text))
    for value in (v for k, v in todo if k == "same"):
        first, second = value.split()
        if digest(os.path.join(folder, first)) != digest(os.path.join(folder, second)):
            failures.append("%s: expected %s and %s to hold the same bytes, found them different" % (local, first, second))
    for file, old in before.items():
        if digest(os.path.join(folder, file)) != old:
            failures.append("%s: expected %s untouched, found it changed" % (local, file))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", default="", help="folder of the .toy files (none natively)")
    parser.add_argument("--scenes", required=True)
    parser.add_argument("--wine", default="", help="program that runs a Windows program (none natively)")
    parser.add_argument("--wine-prefix", default="",
                        help="the stages' Wine prefix, kept in this folder (else a temporary one)")
    parser.add_argument("--folder", default="",
                        help="work in this folder and keep it (new, empty, or made by an earlier run)")
    parser.add_argument("name")
    args = parser.parse_args()

    if args.folder:
        folder = os.path.abspath(args.folder)
        prepare_folder(folder)
    else:
        folder = tempfile.mkdtemp(prefix="yw-scene-%s." % args.name)
    host = os.path.abspath(args.host)
    environment = dict(os.environ)
    prefix = ""
    if args.wine:
        prefix = (os.path.abspath(args.wine_prefix) if args.wine_prefix
                  else tempfile.mkdtemp(prefix="yw-wine-%s." % args.name))
        environment["YW_WINE_PREFIX"] = prefix
    failures = []
    try:
        os.makedirs(os.path.join(folder, "toys"))
        for toy in glob.glob(os.path.join(args.toys, "*.toy")) if args.toys else []:
            shutil.copy(toy, os.path.join(folder, "toys"))
        for script in stages(args.scenes, args.name):
            failures += run_stage(script, folder, host, os.path.abspath(args.wine) if args.wine else "", args.toys,
                                  environment)
            if failures:
                break
    finally:
        if args.folder:
            record_made(folder)
        if prefix and not args.wine_prefix:
            shutil.rmtree(prefix, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    if failures:
        print("kept %s for a look" % folder)
        return 1
    if not args.folder:
        shutil.rmtree(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
