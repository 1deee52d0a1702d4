"""The seven generated clip files: headers byte for byte, and decoded by ffmpeg and sox.

usage: test_built_clips.py CLIP_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clipcheck  # noqa: E402


def main():
    clip_dir = sys.argv[1]
    failures = []
    for name, *_ in clipcheck.CLIPS:
        path = os.path.join(clip_dir, name + ".wav")
        if not os.path.exists(path):
            failures.append("%s: %s not built" % (name, path))
            continue
        with open(path, "rb") as f:
            clipcheck.check_clip(name, f.read(), failures)
        print("checked", name)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
