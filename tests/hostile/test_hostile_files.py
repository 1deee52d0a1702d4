#!/usr/bin/python3
"""The stand-in host against the files a careful user or an attacker hands it: a table of
hostile files and paths, each with the exact message it gets and what must be left on the disk.

    test_hostile_files.py --host wumple                      natively
    test_hostile_files.py --host Wumple.exe --toys DIR --wine    under Wine

Each row runs one scene script in a folder of its own (with the toys in toys/ under Wine; the
native wumple has them linked in) and checks the exit status, the exact line of the error
output or a line of the standard output, and the files afterwards. A row may differ under
Wine, where the Unix side's pipes and devices are neither files nor folders and a file-size
limit comes back as an unnamed failure; a row that cannot be made there (a mode, an owner) is
native only. Every run is bounded in time, so a reader that waits on a pipe fails the row
instead of hanging the suite.

Under Wine the rows share one prefix, whose server is started before any row limits the
file size, so that only Wumple.exe meets the limit.
"""
import argparse
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import zlib

TREE = "toys/Yulewood.toy"
CREATE = "create fir %s 0 at 240 116\n" % TREE


def data_file(entries):
    """The instance-data bytes of (key, kind, bytes) entries, in key order, as a store saves them."""
    out = b"YWDF" + struct.pack("<II", 1, len(entries))
    for key, kind, data in sorted(entries):
        out += struct.pack("<H", len(key)) + key.encode() + struct.pack("<iI", kind, len(data)) + data
    return out + struct.pack("<I", zlib.crc32(out) & 0xFFFFFFFF)


def scene_file(data):
    """A saved scene of one tree, #1, with `data` as its instance data."""
    text = "yulewood-scene 2\nshown Play\n"
    text += "sprite 1 Play 240 116 0 0x00000000 yes yes yes no 2=63 fir %s\n" % TREE
    text += "data %d\n" % len(data)
    for at in range(0, len(data), 32):
        text += data[at:at + 32].hex() + "\n"
    return text + "end 1 %08x\n" % (zlib.crc32(text.encode()) & 0xFFFFFFFF)


def tree_entries(version, count, records):
    header = struct.pack("<iii", version, count, 0)
    entries = [("Yulewood 1", 3, header)]
    for i in range(records):
        record = struct.pack("<iiiiii", 0, i, 0, -60 - 20 * i, -100, 0) + TREE.replace("Yulewood", "Bauble").encode()
        entries.append(("Yulewood 1 Ornament %d" % i, 3, record.ljust(288, b"\0")))
    return entries


def write(path, data, mode=None):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    if mode is not None:
        os.chmod(path, mode)


# Each row: name, set-up (folder -> None), script (or the program's arguments), exit status, what the output must hold
# ("err:" an exact line of the error output, "out:" one of the standard output; a pair gives
# the native and the Wine text), the check of the folder afterwards, and where it runs.
def rows():
    old = scene_file(data_file(tree_entries(1, 0, 0)))
    return [
        # 1: a file the user protected stays as it is.
        ("read-only scene", lambda d: write(d + "/ro.saved", old, 0o444),
         CREATE + "save ro.saved\n", 1,
         "err:s.scene:2: expected the scene saved to \"ro.saved\", found cannot save ro.saved: "
         "the file is read-only; the scene is still open",
         lambda d: open(d + "/ro.saved").read() == old and not os.path.exists(d + "/ro.saved.tmp"), "both"),
        # 2: a link is followed: the file it names is saved, the link stays.
        ("link to the scene", lambda d: (write(d + "/real.saved", old, 0o640), os.symlink("real.saved", d + "/link.saved")),
         CREATE + "save link.saved\n", 0, "out:s.scene: every line ran",
         lambda d: os.path.islink(d + "/link.saved") and open(d + "/real.saved").read() != old, "both"),
        # 2: the saved file keeps the mode the user gave the old one (Wine cannot set one).
        ("mode 0600 kept", lambda d: write(d + "/private.saved", old, 0o600),
         CREATE + "save private.saved\n", 0, "out:s.scene: every line ran",
         lambda d: stat.S_IMODE(os.stat(d + "/private.saved").st_mode) == 0o600, "native"),
        # 6: a folder where a scene is opened.
        ("open a folder", lambda d: os.mkdir(d + "/saves"), "open saves\n", 1,
         "err:s.scene:1: expected a readable scene file saves, found saves is a folder, not a scene file", None, "both"),
        # 6: a named pipe must not be waited on.
        ("open a named pipe", lambda d: os.mkfifo(d + "/pipe.saved"), "open pipe.saved\n", 1,
         ("err:s.scene:1: expected a readable scene file pipe.saved, found pipe.saved is a named pipe (FIFO), "
          "not a scene file",
          "err:s.scene:1: expected a readable scene file pipe.saved, found pipe.saved is neither a file nor a "
          "folder (a pipe or a device), not a scene file"), None, "both"),
        # 6: a link to /dev/zero must not be read.
        ("open /dev/zero", lambda d: os.symlink("/dev/zero", d + "/zero.saved"), "open zero.saved\n", 1,
         ("err:s.scene:1: expected a readable scene file zero.saved, found zero.saved is a device, not a scene file",
          "err:s.scene:1: expected a readable scene file zero.saved, found zero.saved is neither a file nor a "
          "folder (a pipe or a device), not a scene file"), None, "both"),
        # 6: a scene file larger than any scene.
        ("open a huge file", lambda d: (open(d + "/huge.saved", "wb").truncate(64 * 1024 * 1024 + 1)),
         "open huge.saved\n", 1,
         "err:s.scene:1: expected a readable scene file huge.saved, found huge.saved is 67108865 bytes, more than "
         "a scene file may have (67108864)", None, "both"),
        # 10: a folder where a scene is saved.
        ("save over a folder", lambda d: os.mkdir(d + "/out.saved"), CREATE + "save out.saved\n", 1,
         "err:s.scene:2: expected the scene saved to \"out.saved\", found cannot save out.saved: it is a folder, "
         "not a file; the scene is still open", lambda d: os.path.isdir(d + "/out.saved"), "both"),
        # 10: what a killed save left is replaced by the next.
        ("a killed save's temporary", lambda d: write(d + "/k.saved.tmp", old[:40], 0o444), CREATE + "save k.saved\n",
         0, "out:s.scene: every line ran",
         lambda d: os.path.exists(d + "/k.saved") and not os.path.exists(d + "/k.saved.tmp"), "both"),
        # 10: a file-size limit is said in words.
        ("a file-size limit", None, CREATE * 0 + "".join("create b%d toys/Bauble.toy 0 at %d 500\n" % (i, i * 10)
                                                          for i in range(60)) + "save big.saved\n", 1,
         ("err:s.scene:61: expected the scene saved to \"big.saved\", found cannot save big.saved: the file is larger "
          "than the file-size limit allows (writing big.saved.tmp); the scene is still open",
          "err:s.scene:61: expected the scene saved to \"big.saved\", found cannot save big.saved: the system refused "
          "without naming why (a file-size limit or a failing disk) (writing big.saved.tmp); the scene is still open"),
         lambda d: not os.path.exists(d + "/big.saved") and not os.path.exists(d + "/big.saved.tmp"), "both"),
        # 7: paths with blanks, quoted.
        ("a path with a blank", None, CREATE + "save \"my scene.saved\"\nopen \"my scene.saved\"\nexpect sprites 1\n", 0,
         "out:s.scene: every line ran", lambda d: os.path.exists(d + "/my scene.saved"), "both"),
        # 10: a 5 MB line is quoted by its start, its control bytes escaped.
        ("a huge line of control bytes", None, "wait " + "\x1b[2J" * 1250000 + "\n", 1,
         "err:s.scene:1: expected an integer for FRAMES, found \"" + "\\x1B[2J" * 30 + "...\" (5000000 bytes)", None,
         "both"),
        # 9: a tree header of a version the tree cannot read: its ornaments are said to be unread.
        ("a header of version 2", lambda d: write(d + "/v2.saved", scene_file(data_file(tree_entries(2, 4, 4)))),
         "open v2.saved\nwait 5\n", 0, "out:frame 5: not read back: Yulewood 1 Ornament 0 to 3", None, "both"),
        # 9: a header of 11 bytes: the tree reads nothing.
        ("a header of 11 bytes",
         lambda d: write(d + "/short.saved", scene_file(data_file(
             [("Yulewood 1", 3, b"\1\0\0\0\4\0\0\0\0\0\0")] + tree_entries(1, 4, 4)[1:]))),
         "open short.saved\nwait 5\n", 0, "out:frame 5: not read back: Yulewood 1, Yulewood 1 Ornament 0 to 3", None,
         "both"),
        # 2: the toy check's first look at a toy file (natively the toys are linked in, not read).
        ("check a folder", lambda d: os.mkdir(d + "/folder.toy"), ["--check", "folder.toy"], 1,
         "out:folder.toy: cannot be loaded: it is a folder, not a file", None, "wine"),
        ("check a named pipe", lambda d: os.mkfifo(d + "/pipe.toy"), ["--check", "pipe.toy"], 1,
         "out:pipe.toy: cannot be loaded: it is a device or a pipe, not a file",
         None, "wine"),
    ]


def limit_file_size():
    # Ignored, so that the write is refused rather than the process killed.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (4096, resource.RLIM_INFINITY))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys")
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()
    host = os.path.abspath(args.host)
    base = tempfile.mkdtemp(prefix="yw-hostile.")
    env = dict(os.environ)
    if args.wine:
        env.update(WINEPREFIX=os.path.join(base, "prefix"), WINEDEBUG="-all", WINEARCH="win32",
                   WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY="")
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        # The server outlives each run and never meets a row's limit.
        subprocess.Popen(["wineserver", "-p"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
    failures = 0
    try:
        for number, (name, setup, script, status, wanted, check, where) in enumerate(rows(), 1):
            if where == "native" and args.wine or where == "wine" and not args.wine:
                print("#%d %s: %s only (skipped here)" % (number, name, where))
                continue
            folder = os.path.join(base, "row%d" % number)
            os.makedirs(folder)
            if args.wine:
                shutil.copytree(args.toys, os.path.join(folder, "toys"),
                                ignore=lambda d, names: [n for n in names if not n.endswith(".toy")])
            if setup:
                setup(folder)
            if isinstance(script, list):
                arguments = script
            else:
                write(os.path.join(folder, "s.scene"), script)
                arguments = ["--script", "s.scene"]
            command = (["wine", host] if args.wine else [host]) + arguments
            try:
                run = subprocess.run(command, cwd=folder, env=env, capture_output=True, timeout=120,
                                     preexec_fn=limit_file_size if "file-size" in name else None)
            except subprocess.TimeoutExpired:
                print("#%d %s: FAILED: no answer within 120 s" % (number, name))
                failures += 1
                continue
            out = run.stdout.decode("utf-8", "replace").replace("\r", "")
            err = run.stderr.decode("utf-8", "replace").replace("\r", "")
            text = wanted[1 if args.wine else 0] if isinstance(wanted, tuple) else wanted
            stream, line = (err, text[4:]) if text.startswith("err:") else (out, text[4:])
            problems = []
            if run.returncode != status:
                problems.append("exit status %d, expected %d" % (run.returncode, status))
            if line not in stream.splitlines():
                problems.append("no line %r in %s" % (line[:300], "the error output" if stream is err else "the output"))
            if "\x1b" in err or "\x1b" in out:
                problems.append("a raw control byte in the output")
            if check and not check(folder):
                problems.append("the files afterwards are not as expected")
            if problems:
                failures += 1
                print("#%d %s: FAILED: %s\n  output: %s\n  errors: %s" % (number, name, "; ".join(problems),
                                                                          out[-600:], err[-600:]))
            else:
                print("#%d %s: ok" % (number, name))
    finally:
        if args.wine:
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(base, ignore_errors=True)
    print("%d rows failed" % failures if failures else "every row held")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
