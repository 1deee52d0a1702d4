#!/usr/bin/python3
"""The ornament kit's folders as the build sees them, in a copy of the repository (its tracked
files): a folder that cannot be an ornament is named, never skipped; a failed build ends with
the kit's message, after the build tools' lines; a toy whose folder is gone leaves dist/; and
ornamentgen, refusing a folder, leaves its output folder unmade.

    kit_folders.py REPOSITORY TOOLS_DIR NATIVE_BUILD_DIR

The copy's cross builds run the generators of NATIVE_BUILD_DIR, as every build but the native
one does; so only the copy's configure runs, never a build of the tools from nothing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

def recap(build):
    return "The build stopped: the ornament kit says (the whole output is in build/%s.log)" % build

# (row, folders to add: {folder: {file: bytes}}, the kit's lines the configure ends with)
FOLDER_ROWS = [
    ("a manifest named in another case", {"Cane": {"Ornament.txt": b"base Cane_X1\n"}},
     ["ornaments/Cane: expected the ornament's manifest ornament.txt, found only Ornament.txt, whose name "
      "differs in case: name it ornament.txt, all in lower case"]),
    ("no manifest", {"Bell": {"hung.png": b""}},
     ["ornaments/Bell: expected the ornament's manifest ornament.txt, found none: add one (make new-ornament "
      "NAME=... KIND=... makes a folder with one) or move the folder out of ornaments/"]),
    ("a name that is no toy name, beside a hidden half-made folder that is left alone",
     {"My-Cane": {"ornament.txt": b""}, ".Cane.partial": {}},
     ["ornaments/My-Cane: expected a folder named like a toy (an ASCII letter, then ASCII letters and digits, "
      "at most 16), found \"My-Cane\": rename the folder"]),
]


def copy_repository(source, into):
    listed = subprocess.run(["git", "-C", source, "ls-files"], capture_output=True, text=True, check=True)
    for rel in listed.stdout.splitlines():
        if os.path.isfile(os.path.join(source, rel)):
            os.makedirs(os.path.dirname(os.path.join(into, rel)), exist_ok=True)
            shutil.copy2(os.path.join(source, rel), os.path.join(into, rel))


def add_folders(repo, folders):
    for folder, files in folders.items():
        os.makedirs(os.path.join(repo, "ornaments", folder), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(repo, "ornaments", folder, name), "wb") as f:
                f.write(data)


def last_lines(text, count):
    return text.rstrip("\n").split("\n")[-count:]


def main():
    source, tools, native = (os.path.abspath(argument) for argument in sys.argv[1:4])
    failures = []
    scratch = tempfile.mkdtemp(prefix="yw-kit-folders.")

    # 1. Folders that cannot be ornaments: the configure stops, naming each, and the build's
    #    last lines are the kit's.
    for number, (row, folders, says) in enumerate(FOLDER_ROWS, 1):
        repo = os.path.join(scratch, "repo%d" % number)
        copy_repository(source, repo)
        add_folders(repo, folders)
        done = subprocess.run(["bash", "scripts/build.sh", "native", "cmake", "--preset", "native"], cwd=repo,
                              capture_output=True, text=True, timeout=600)
        expected = ["", recap("native")] + says
        found = last_lines(done.stdout, len(expected))
        if done.returncode == 0 or found != expected:
            failures.append("#%d %s: expected a failed configure ending %r, found exit %d ending %r"
                            % (number, row, expected, done.returncode, found))
        shutil.rmtree(repo)

    # 2. A picture the kit refuses, in a real build of the folder's files: the message is said
    #    again after make's lines.
    repo = os.path.join(scratch, "repo")
    copy_repository(source, repo)
    shutil.copytree(os.path.join(repo, "ornaments", "Bauble"), os.path.join(repo, "ornaments", "Cane"))
    with open(os.path.join(repo, "ornaments", "Cane", "hung.png"), "wb") as f:
        f.write(b"\xff\xd8\xff\xe0\x00\x10JFIF\x00")
    build = os.path.join(scratch, "cross-build")
    subprocess.run(["cmake", "--preset", "cross", "-B", build, "-DYW_NATIVE_BUILD_DIR=" + native], cwd=repo,
                   capture_output=True, timeout=600)
    done = subprocess.run(["bash", "scripts/build.sh", "cross", "cmake", "--build", build, "-j", "4",
                           "--target", "yw_ornament_Cane_files"], cwd=repo, capture_output=True, text=True,
                          timeout=1200)
    message = ("ornaments/Cane/hung.png: expected a PNG picture, found a JPEG picture, not a PNG: save it as PNG in "
               "the paint program")
    expected = ["", recap("cross"), message]
    found = last_lines(done.stdout, 3)
    if done.returncode == 0 or found != expected or done.stdout.count(message) != 2:
        failures.append("a refused picture: expected a failed build whose message is said again at its end %r, "
                        "found exit %d ending %r" % (expected, done.returncode, found))

    # 3. ornamentgen refusing the folder leaves its output folder unmade.
    out = os.path.join(scratch, "never-made")
    done = subprocess.run([os.path.join(tools, "ornamentgen"), "ornaments/Cane", out], cwd=repo,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 1 or done.stderr != message + "\n" or os.path.exists(out):
        failures.append("ornamentgen refusing: expected exit 1, %r and no %s, found exit %d, %r, %s"
                        % (message, out, done.returncode, done.stderr,
                           "the folder made" if os.path.exists(out) else "no folder"))

    # 4. The cross build's configure removes the toys of folders that are gone, and nothing else.
    dist = os.path.join(scratch, "dist")
    os.makedirs(dist)
    kept = ["Yulewood.toy", "Bauble.toy", "Star.toy", "Wumple.exe", "notes.txt"]
    for name in kept + ["Ghost.toy", "Cane.toy"]:
        open(os.path.join(dist, name), "w").close()
    shutil.rmtree(os.path.join(repo, "ornaments", "Cane"))
    done = subprocess.run(["cmake", "--preset", "cross", "-B", os.path.join(scratch, "cross"),
                           "-DYW_NATIVE_BUILD_DIR=" + native, "-DYW_DIST_DIR=" + dist], cwd=repo, capture_output=True,
                          text=True, timeout=600)
    left = sorted(os.listdir(dist))
    said = [line for line in done.stdout.splitlines() if line.startswith("-- Removed dist/")]
    if done.returncode != 0 or left != sorted(kept) or said != [
            "-- Removed dist/Cane.toy: no folder ornaments/Cane makes it",
            "-- Removed dist/Ghost.toy: no folder ornaments/Ghost makes it"]:
        failures.append("stale toys: expected dist/ to keep %s and say what it removed, found exit %d, %s, %r"
                        % (kept, done.returncode, left, said))

    for failure in failures:
        print("FAILED " + failure)
    if failures:
        print("kept %s for a look" % scratch)
        return 1
    print("%d folder rows, a refused picture, ornamentgen's output folder and stale toys checked"
          % len(FOLDER_ROWS))
    shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
