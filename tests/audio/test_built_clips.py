"""The seven generated clip files: headers byte for byte, decoded by ffmpeg and sox, and the
very bytes recorded in clips.sha256 (the build is repeatable, and any change shows in review).

usage: test_built_clips.py CLIP_DIR
"""
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clipcheck  # noqa: E402


def main():
    clip_dir = sys.argv[1]
    failures = []
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "clips.sha256")) as f:
        recorded = dict(reversed(line.split()) for line in f if line.strip() and not line.startswith("#"))
    for name, *_ in clipcheck.CLIPS:
        path = os.path.join(clip_dir, name + ".wav")
        if not os.path.exists(path):
            failures.append("%s: %s not built" % (name, path))
            continue
        with open(path, "rb") as f:
            data = f.read()
        clipcheck.check_clip(name, data, failures)
        digest = hashlib.sha256(data).hexdigest()
        if recorded.get(name + ".wav") != digest:
            failures.append("%s: expected SHA-256 %s (tests/audio/clips.sha256), found %s" %
                            (name, recorded.get(name + ".wav"), digest))
        print("checked", name)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
