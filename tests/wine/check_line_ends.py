#!/usr/bin/python3
"""Wumple.exe's report, piped, has LF line ends under Wine as natively: the Windows runtime
writes CR LF on a text-mode stream, which a pipe to grep, diff or a file keeps.

    check_line_ends.py RUN_IN_WINE WUMPLE.EXE TOY
"""
import subprocess
import sys


def main():
    wine, host, toy = sys.argv[1:4]
    done = subprocess.run([wine, host, "--check", toy], capture_output=True, timeout=240)
    out = done.stdout
    print(out.decode("ascii", "replace"))
    failures = []
    if done.returncode != 0:
        failures.append("expected exit status 0, found %d" % done.returncode)
    if b"\r" in out:
        failures.append("expected LF line ends, found %d CR bytes" % out.count(b"\r"))
    if not out.endswith(("%s: no problems\n" % toy).encode()):
        failures.append("expected the report to end with %r and a line end, found %r" % (toy + ": no problems", out[-60:]))
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
