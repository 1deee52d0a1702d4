#!/usr/bin/python3
"""scripts/run-scene.sh as a new user runs it, from a folder of their own: it sets up toys/,
runs the script quietly under Wine in the kept prefix (or natively with --native), leaves what
the script wrote in that folder, and says what is wrong when it cannot run.

    test_run_scene_sh.py REPOSITORY
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    root = os.path.abspath(sys.argv[1])
    wrapper = os.path.join(root, "scripts", "run-scene.sh")
    first = os.path.join(root, "tests", "scenes", "first.scene")
    second = os.path.join(root, "tests", "scenes", "first.2.scene")
    work = tempfile.mkdtemp(prefix="yw-run-scene-sh.")
    failures = []
    try:
        with open(os.path.join(work, "bad.scene"), "w") as f:
            f.write("expect sprites 3\n")
        # (name, arguments, exit status, text the output must hold, files the folder must hold after)
        rows = [
            ("a scene", [first], 0, "every line ran", ["toys/Yulewood.toy", "toys/Bauble.toy", "toys/Star.toy",
                                                       "tree.png", "tree.saved"]),
            ("its second stage, in the same folder", [second], 0, "every line ran", ["reopened.png"]),
            ("a line that fails", ["bad.scene"], 1, "bad.scene:1: expected 3 live sprites, found 0", []),
            ("no such script", ["missing.scene"], 2, "run-scene.sh: no script missing.scene", []),
            ("no script at all", [], 2, "usage: scripts/run-scene.sh [--native] SCRIPT", []),
            ("help", ["--help"], 0, "usage: scripts/run-scene.sh [--native] SCRIPT", []),
        ]
        for number, (name, arguments, status, text, files) in enumerate(rows, 1):
            done = subprocess.run([wrapper, *arguments], cwd=work, capture_output=True, text=True, timeout=300)
            output = done.stdout + done.stderr
            if done.returncode != status:
                failures.append("#%d %s: expected exit status %d, found %d\n%s" % (number, name, status, done.returncode, output))
            if text not in output:
                failures.append("#%d %s: expected %r in the output, found %r" % (number, name, text, output))
            quiet = [line for line in output.splitlines() if line.split(":")[0] in ("err", "fixme", "warn")
                     or "wine:" in line]
            if quiet:
                failures.append("#%d %s: expected no Wine messages, found %r" % (number, name, quiet))
            for file in files:
                if not os.path.isfile(os.path.join(work, file)):
                    failures.append("#%d %s: expected %s in the folder, found none" % (number, name, file))
        # Natively the toys are linked in: the same scene runs with no toys/ folder.
        native = os.path.join(work, "native")
        os.makedirs(native)
        done = subprocess.run([wrapper, "--native", first], cwd=native, capture_output=True, text=True, timeout=60)
        if done.returncode != 0 or "every line ran" not in done.stdout:
            failures.append("--native: expected exit status 0 and every line run, found %d\n%s%s"
                            % (done.returncode, done.stdout, done.stderr))
        if sorted(os.listdir(native)) != ["tree.png", "tree.saved"]:
            failures.append("--native: expected only what the script wrote in the folder, found %s"
                            % sorted(os.listdir(native)))
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAILED " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
