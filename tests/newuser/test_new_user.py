#!/usr/bin/python3
"""A new user makes two ornaments, as the README's "Make your own ornament" says, in a copy of
the repository: Cane (kind 62) and Tinsel (kind 64) from the scaffold, each with PNG art of
its own drawn here; builds their toys; checks them with toyinspect and Wumple.exe --check
under Wine; hangs both on the tree in a scene script, saves, and reopens the scene in a fresh
process (newuser.scene, newuser.2.scene); and finds no file outside the two new folders
touched.

    test_new_user.py --source SRC --native-build NATIVE --dist DIST --wine RUNNER

The copy's cross build runs the generators of the native build already made (NATIVE, which
brings them up to date) and builds only the two new toys, so that the test does not build the whole project again. Kept in a scratch folder
when it fails.
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RED = [(0x6E, 0x0A, 0x14), (0xAA, 0x14, 0x1E), (0xDC, 0x28, 0x32), (0xFA, 0x78, 0x78)]
WHITE = (0xF4, 0xF4, 0xEE)
STRING = (0x5A, 0x46, 0x32)


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b) or None for transparent."""
    rows = b""
    for y in range(height):
        rows += b"\0"
        for x in range(width):
            colour = pixel(x, y)
            rows += bytes(colour + (255,)) if colour else b"\0\0\0\0"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def cane(x, y):
    """A candy cane 15 x 40: a hook at the top, a shaft down, red and white stripes."""
    if y < 3:
        return STRING if x == 7 else None
    in_hook = 3 <= y < 13 and 2 <= x <= 12 and not (5 <= x <= 9 and y >= 6)
    in_shaft = y >= 9 and 9 <= x <= 12
    if not (in_hook or in_shaft):
        return None
    return RED[(x + y) % 4] if (x + y) // 3 % 2 else WHITE


def tinsel(hole):
    def paint(x, y):
        """Tinsel 21 x 21 on a string: a ring round a hole of radius squared `hole`, with a
        fringe of spikes; red shades from the inside out."""
        if y < 2:
            return STRING if x == 10 else None
        dx, dy = x - 10, y - 11
        r2 = dx * dx + dy * dy
        spike = dx == 0 or dy == 0 or abs(dx) == abs(dy)
        if r2 <= hole or r2 > (100 if spike else 64):
            return None
        return RED[min(3, r2 // 25)]
    return paint


def digests(root, skip):
    found = {}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if os.path.normpath(os.path.join(rel, d)) not in skip]
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return found


def run(command, cwd, failures, expect=0, says=()):
    print("$ (in %s) %s" % (cwd, " ".join(command)), flush=True)
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True, errors="replace", timeout=600)
    print(done.stdout + done.stderr)
    if done.returncode != expect:
        failures.append("%s: expected exit status %d, found %d" % (" ".join(command[:3]), expect, done.returncode))
    for text in says:
        if text not in done.stdout + done.stderr:
            failures.append("%s: expected %r in its output" % (" ".join(command[:3]), text))
    return done


def main():
    parser = argparse.ArgumentParser()
    for option in ("--source", "--native-build", "--dist", "--wine"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    source, native, dist, wine = (os.path.abspath(p) for p in (args.source, args.native_build, args.dist, args.wine))
    tools = os.path.join(native, "tools")

    scratch = tempfile.mkdtemp(prefix="yw-newuser.")
    repo = os.path.join(scratch, "repo")
    listed = subprocess.run(["git", "-C", source, "ls-files"], capture_output=True, text=True, check=True)
    for rel in listed.stdout.splitlines():
        if os.path.exists(os.path.join(source, rel)):
            os.makedirs(os.path.dirname(os.path.join(repo, rel)), exist_ok=True)
            shutil.copy2(os.path.join(source, rel), os.path.join(repo, rel))
    before = digests(repo, set())
    failures = []

    # 1. The scaffold, as the README shows it; a taken or wrong name is refused.
    run(["make", "new-ornament", "NAME=Cane", "KIND=62"], repo, failures, says=["Made ornaments/Cane/", "Next:"])
    run(["make", "new-ornament", "NAME=Tinsel", "KIND=64"], repo, failures, says=["Made ornaments/Tinsel/"])
    run(["make", "new-ornament", "NAME=Cane", "KIND=62"], repo, failures, expect=2, says=["ornaments/Cane is taken"])
    run(["make", "new-ornament", "NAME=9lives", "KIND=62"], repo, failures, expect=2, says=["expected NAME"])

    # 2. New art, painted in the red shades the colour variant replaces; Tinsel gets a second
    #    picture for variant B, named in its manifest.
    png(os.path.join(repo, "ornaments/Cane/hung.png"), 15, 40, cane)
    png(os.path.join(repo, "ornaments/Tinsel/hung.png"), 21, 21, tinsel(9))
    png(os.path.join(repo, "ornaments/Tinsel/spiky.png"), 21, 21, tinsel(30))
    manifest = os.path.join(repo, "ornaments/Tinsel/ornament.txt")
    with open(manifest) as f:
        text = f.read()
    with open(manifest, "w") as f:
        f.write(text.replace("variant B pictures hung.png\n", "variant B pictures hung.png spiky.png\n"))

    # 3. Their toys, built by the copy's cross build with the native tools already made.
    build = os.path.join(scratch, "build")
    out = os.path.join(scratch, "dist")
    run(["cmake", "--preset", "cross", "-B", build, "-DYW_NATIVE_BUILD_DIR=" + native, "-DYW_DIST_DIR=" + out],
        repo, failures)
    run(["cmake", "--build", build, "-j", "5", "--target", "Cane", "Tinsel"], repo, failures)
    toys = os.path.join(scratch, "toys")
    os.makedirs(toys)
    for name in ("Cane", "Tinsel"):
        if os.path.exists(os.path.join(out, name + ".toy")):
            shutil.copy(os.path.join(out, name + ".toy"), toys)
    shutil.copy(os.path.join(dist, "Yulewood.toy"), toys)

    # 4. Checked as toys and in the host.
    for name in ("Cane", "Tinsel"):
        run([os.path.join(tools, "toyinspect"), os.path.join(toys, name + ".toy")], scratch, failures)
    run([wine, os.path.join(dist, "Wumple.exe"), "--check", "toys/Cane.toy", "toys/Tinsel.toy"], scratch, failures,
        says=["toys/Cane.toy: no problems", "toys/Tinsel.toy: no problems",
              "kind 62: an ornament with one variant value", "variant A: 4 different looks",
              "variant B: 2 different looks"])

    # 5. Hung on the tree, saved, reopened in a fresh process.
    run([sys.executable, os.path.join(source, "tests/scenes/run_scene.py"), "--host", os.path.join(dist, "Wumple.exe"),
         "--toys", toys, "--scenes", HERE, "--wine", wine, "newuser"], scratch, failures)

    # 6. Nothing outside the new folders touched.
    after = digests(repo, {"build", "dist", "ornaments/Cane", "ornaments/Tinsel"})
    for rel in sorted(set(before) | set(after)):
        if before.get(rel) != after.get(rel):
            failures.append("%s: expected untouched, found it %s" % (
                rel, "changed" if rel in before and rel in after else "made" if rel in after else "removed"))

    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        print("kept %s for a look" % scratch)
        return 1
    shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
