#!/usr/bin/python3
"""The scene runner's own checks: each "#!" directive must fail a test when what it asks for
does not hold, and pass it when it does. The runner is given a fake host (a few lines of Python
standing in for Wumple.exe) that obeys tiny scripts:

    write FILE TEXT     writes TEXT into FILE
    need FILE           exits 1 unless FILE exists
    gone FILE           exits 1 if FILE exists
    say TEXT            prints TEXT
    fail TEXT           prints TEXT to the error output and exits 1

Each row names a test, the stages it is made of, the exit status the runner must give and,
for a row the runner must refuse before it runs anything, the message it must give.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

FAKE_HOST = r'''#!/usr/bin/python3
import os, sys
assert sys.argv[1] == "--script"
for line in open(sys.argv[2]):
    words = line.split(None, 1)
    if not words or words[0].startswith("#"):
        continue
    what, rest = words[0], (words[1].strip() if len(words) > 1 else "")
    if what == "write":
        name, _, text = rest.partition(" ")
        open(name, "w").write(text)
    elif what == "need" and not os.path.exists(rest):
        sys.exit(1)
    elif what == "gone" and os.path.exists(rest):
        sys.exit(1)
    elif what == "say":
        print(rest)
    elif what == "fail":
        print(rest, file=sys.stderr)
        sys.exit(1)
'''

# (name, {stage file: text}, exit status the runner must give[, text its error output must hold])
ROWS = [
    ("plain pass", {"t.scene": "say hello\n"}, 0),
    ("non-zero exit without fails", {"t.scene": "fail broken\n"}, 1),
    ("fails with its text", {"t.scene": "#! fails: t.scene:3: expected\nfail t.scene:3: expected x, found y\n"}, 0),
    ("fails without its text", {"t.scene": "#! fails: other words\nfail t.scene:3: expected x\n"}, 1),
    ("fails but exit 0", {"t.scene": "#! fails: anything\nsay fine\n"}, 1),
    ("prints present", {"t.scene": "#! prints: 3 sprites drawn\nsay rendered: 3 sprites drawn\n"}, 0),
    ("prints absent", {"t.scene": "#! prints: 3 sprites drawn\nsay rendered: 2 sprites drawn\n"}, 1),
    ("later stage shares the folder", {"t.scene": "write a.saved one\n", "t.2.scene": "need a.saved\n"}, 0),
    ("a failing stage stops the test", {"t.scene": "fail no\n", "t.2.scene": "say never\n"}, 1),
    ("unchanged kept", {"t.scene": "write a.saved one\n", "t.2.scene": "#! unchanged: a.saved\nsay hi\n"}, 0),
    ("unchanged rewritten", {"t.scene": "write a.saved one\n",
                             "t.2.scene": "#! unchanged: a.saved\nwrite a.saved two\n"}, 1),
    ("unchanged rewritten with the same bytes", {"t.scene": "write a.saved one\n",
                                                 "t.2.scene": "#! unchanged: a.saved\nwrite a.saved one\n"}, 0),
    ("same bytes", {"t.scene": "#! same: a b\nwrite a x\nwrite b x\n"}, 0),
    ("different bytes", {"t.scene": "#! same: a b\nwrite a x\nwrite b y\n"}, 1),
    ("toys are copied in", {"t.scene": "need toys/Fake.toy\n"}, 0),
    ("remove takes a toy away", {"t.scene": "#! remove: toys/Fake.toy\ngone toys/Fake.toy\n"}, 0),
    ("restore puts it back", {"t.scene": "#! remove: toys/Fake.toy\ngone toys/Fake.toy\n",
                              "t.2.scene": "#! restore: toys/Fake.toy\nneed toys/Fake.toy\n"}, 0),
    ("flip changes a byte", {"t.scene": "write a.saved abc\n",
                             "t.2.scene": "#! flip: a.saved 1\n#! same: a.saved b.saved\nwrite b.saved acc\n"}, 0),
    ("flip counts a negative offset from the end", {"t.scene": "write a.saved abcd\n",
                                                   "t.2.scene": "#! flip: a.saved -2\n#! same: a.saved b.saved\nwrite b.saved abbd\n"}, 0),
    ("unknown directive", {"t.scene": "#! expect: something\nsay hi\n"}, 1,
     "t.scene:1: expected a directive (remove, restore, flip, unchanged, fails, prints, same, "
     "windows) with a value, found '#! expect: something'"),
    ("directive without a value", {"t.scene": "say hi\n#! fails:\n"}, 1,
     "t.scene:2: expected a directive (remove, restore, flip, unchanged, fails, prints, same, "
     "windows) with a value, found '#! fails:'"),
]


def run_in(folder, host, toys, scenes):
    return subprocess.run([sys.executable, os.path.join(HERE, "run_scene.py"), "--host", host, "--toys", toys,
                           "--scenes", scenes, "--folder", folder, "t"], capture_output=True, text=True)


def folder_checks(work, host, toys):
    """--folder: a folder holding a file the runner did not make is refused and left as it was;
    one made by an earlier run is emptied of what that run made, and only of that."""
    failures = []
    scenes = os.path.join(work, "folder-scenes")
    os.makedirs(scenes)

    def stage(text):
        with open(os.path.join(scenes, "t.scene"), "w") as f:
            f.write(text)

    mine = os.path.join(work, "mine")
    os.makedirs(mine)
    with open(os.path.join(mine, "letter.txt"), "w") as f:
        f.write("keep me")
    stage("write a.saved one\n")
    done = run_in(mine, host, toys, scenes)
    if done.returncode == 0 or "found files it did not make (letter.txt)" not in done.stderr:
        failures.append("folder with a user's file: expected a refusal naming letter.txt, found status %d, %r"
                        % (done.returncode, done.stderr.strip()))
    if sorted(os.listdir(mine)) != ["letter.txt"] or open(os.path.join(mine, "letter.txt")).read() != "keep me":
        failures.append("folder with a user's file: expected it untouched, found %s" % sorted(os.listdir(mine)))

    again = os.path.join(work, "again")
    stage("write a.saved one\n")
    first = run_in(again, host, toys, scenes)
    stage("need toys/Fake.toy\ngone a.saved\nwrite b.saved two\n")
    second = run_in(again, host, toys, scenes)
    if first.returncode != 0 or second.returncode != 0:
        failures.append("folder of an earlier run: expected both runs to pass, found %d and %d: %s"
                        % (first.returncode, second.returncode, second.stderr.strip()))
    with open(os.path.join(again, "letter.txt"), "w") as f:
        f.write("keep me too")
    third = run_in(again, host, toys, scenes)
    if third.returncode == 0 or not os.path.exists(os.path.join(again, "b.saved")):
        failures.append("folder of an earlier run with a user's file added: expected a refusal and nothing "
                        "removed, found status %d, %s" % (third.returncode, sorted(os.listdir(again))))
    for f in failures:
        print("FAILED " + f)
    return failures


def main():
    work = tempfile.mkdtemp(prefix="yw-runner-test.")
    failures = []
    rows_failed = 0
    try:
        host = os.path.join(work, "fakehost")
        with open(host, "w") as f:
            f.write(FAKE_HOST)
        os.chmod(host, 0o755)
        toys = os.path.join(work, "toys")
        os.makedirs(toys)
        with open(os.path.join(toys, "Fake.toy"), "w") as f:
            f.write("MZ")
        for number, (name, stages, wanted, *message) in enumerate(ROWS, 1):
            scenes = os.path.join(work, "scenes%d" % number)
            os.makedirs(scenes)
            for file, text in stages.items():
                with open(os.path.join(scenes, file), "w") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, os.path.join(HERE, "run_scene.py"), "--host", host,
                                   "--toys", toys, "--scenes", scenes,
                                   "--folder", os.path.join(work, "run%d" % number), "t"], capture_output=True, text=True)
            status = 0 if done.returncode == 0 else 1
            if status != wanted:
                failures.append("#%d %s: expected exit status %d, found %d\n%s%s"
                                % (number, name, wanted, done.returncode, done.stdout, done.stderr))
            elif message and message[0] not in done.stderr:
                failures.append("#%d %s: expected %r in the error output, found %r"
                                % (number, name, message[0], done.stderr.strip()))
        rows_failed = len(failures)
        failures += folder_checks(work, host, toys)
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAILED " + f)
    print("%d of %d rows held" % (len(ROWS) - rows_failed, len(ROWS)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
