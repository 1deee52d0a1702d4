#!/usr/bin/python3
"""Makes a new ornament folder from the template: a manifest and a starter picture.

    scripts/new-ornament.py NAME KIND        (what "make new-ornament NAME=... KIND=..." runs)

NAME names the folder ornaments/NAME and the toy dist/NAME.toy: an ASCII letter, then ASCII
letters and digits, at most 16. KIND is 62 (one variant value) or 64 (two). A name that is taken (in any
case: a Windows folder does not tell Cane from cane) is refused. The folder is written under
another name and renamed when complete, so a failed run leaves nothing behind. Exit status 0
when made, 1 when refused, 2 on a bad command line; --help (or -h) prints this text.
"""
import os
import re
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATE = os.path.join(ROOT, "scripts", "ornament-template")
KINDS = {
    "62": ("one variant value: variant A picks the colour.", ""),
    "64": ("two variant values: variant A picks the colour, variant B a picture.",
           "# Variant B picks a picture in place of the hung one; add your own after hung.png,\n"
           "# each the same size, for example:  variant B pictures hung.png other.png\n"
           "variant B pictures hung.png\n"),
}


def refuse(text):
    print("new-ornament: " + text, file=sys.stderr)
    return 1


USAGE = "usage: scripts/new-ornament.py NAME KIND   (KIND 62 or 64)"


def main(argv):
    if len(argv) == 2 and argv[1] in ("--help", "-h"):
        print(USAGE + "\n" + __doc__.split("\n", 3)[3].rstrip())
        return 0
    if len(argv) != 3:
        print(USAGE, file=sys.stderr)
        return 2
    name, kind = argv[1], argv[2]
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]{0,15}", name):
        return refuse("expected NAME to be an ASCII letter, then ASCII letters and digits, at most 16 (it names "
                      "ornaments/NAME, dist/NAME.toy and the class Sprite_NAME_X1), found %r" % name)
    if kind not in KINDS:
        return refuse("expected KIND 62 (one variant value) or 64 (two): the tree hangs only these, "
                      "found %r" % kind)
    ornaments = os.path.join(ROOT, "ornaments")
    taken = [entry for entry in os.listdir(ornaments) if entry.lower() == name.lower()]
    if taken or name.lower() in ("common",):
        return refuse("ornaments/%s is taken%s: choose another name"
                      % (name, " (by ornaments/%s)" % taken[0] if taken and taken[0] != name else ""))

    text, variant_b = KINDS[kind]
    with open(os.path.join(TEMPLATE, "ornament.txt"), encoding="ascii") as f:
        manifest = (f.read().replace("@NAME@", name).replace("@KIND@", kind)
                    .replace("@KINDTEXT@", text).replace("@VARIANTB@\n", variant_b))
    folder = os.path.join(ornaments, name)
    partial = os.path.join(ornaments, ".%s.partial" % name)
    shutil.rmtree(partial, ignore_errors=True)
    os.makedirs(partial)
    try:
        with open(os.path.join(partial, "ornament.txt"), "w", encoding="ascii") as f:
            f.write(manifest)
            f.flush()
            os.fsync(f.fileno())
        shutil.copyfile(os.path.join(TEMPLATE, "hung.png"), os.path.join(partial, "hung.png"))
        os.rename(partial, folder)
    except OSError as error:
        shutil.rmtree(partial, ignore_errors=True)
        return refuse("cannot write %s: %s" % (folder, error))

    print("Made ornaments/%s/ (kind %s, %s)" % (name, kind, text.rstrip(".")))
    print("  ornament.txt  the manifest: names, kind, banner, groups, colours")
    print("  hung.png      a starter picture, 25 x 31: a ball under a cap, in the red shades")
    print("Next:")
    print("  1. Repaint ornaments/%s/hung.png in any paint program (transparent around it)." % name)
    print("  2. make              # builds dist/%s.toy; a wrong picture or line stops it with FILE:LINE" % name)
    print("  3. scripts/wumple.sh --check dist/%s.toy    # what the tree will do with it" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
