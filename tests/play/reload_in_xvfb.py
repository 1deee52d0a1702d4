#!/usr/bin/python3
"""A toy rebuilt while the play window plays, under a virtual X display: the window reloads it
with the scene as it was, and keeps playing the last good version when a build is broken.

    reload_in_xvfb.py --root REPO --host dist/Wumple.exe --toys dist --crash brokentoys/crash.toy
                      [--rounds N --report FILE.json] [--folder DIR]

In a folder of its own: an ornament folder "Cane" made from ornaments/Bauble (a scratch copy,
renamed), built by the one-ornament build (scripts/ornament.sh) into the play folder's toys/,
beside the toys of --toys; Wumple.exe --play there, in a fresh Wine prefix, driven with real X
events (xdotool):
  1. the tree out of the toy box onto the floor, the cane out of the toy box onto its branches;
  2. the cane's PNG repainted in green, the one-ornament build run: within a few seconds the
     screenshot shows green at the cane's place, the window says "reloaded Cane.toy (version 2):
     2 sprites back", and the tree still holds one ornament (the recording's checks, Ctrl+R);
  3. a truncated Cane.toy: the window says it cannot be loaded and keeps playing version 2;
  4. a toy whose GetSprite crashes installed as Cane.toy: the window says so, keeps version 2,
     and the cane is still green at its place.
With --rounds N (make bench): after that, N more rounds of the toy maker's loop with make watch
running (scripts/watch.sh): the PNG saved in another colour, and the time until the screenshot
shows it on the tree, and the build step alone (from watch's output), written to --report.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_in_xvfb import Display, Window, finish, free_display, icon, toy_box, wait_for, wine_environment  # noqa: E402

CANE_DROP = (400, 260)       # where the cane is let go of, on the branches
LOOK = (370, 230, 60, 60)    # the square around it where its picture is looked for
COLOURS = ["#00C000", "#0040FF", "#FFC000", "#00C0C0", "#C000C0", "#804000"]


def make_cane(root, folder):
    """A scratch ornament folder named Cane: the sample bauble under another name."""
    shutil.copytree(os.path.join(root, "ornaments", "Bauble"), folder)
    manifest = os.path.join(folder, "ornament.txt")
    with open(manifest) as f:
        text = f.read()
    text = re.sub(r"^base .*$", "base Cane_X1", text, flags=re.M)
    text = re.sub(r"^name .*$", "name Cane", text, flags=re.M)
    text = re.sub(r"^banner .*$", "banner A cane for the tree, made by the reload test", text, flags=re.M)
    with open(manifest, "w") as f:
        f.write(text)


def repaint(png, colour):
    """A band across the lower half of the picture painted in one colour, which no ramp of the
    manifest has, so that it stays as painted (the red above it is what the variant recolours);
    written beside the picture and renamed over it, as paint programs save."""
    part = png + ".part.png"
    subprocess.run(["convert", png, "-fill", colour, "-draw", "rectangle 2,16 22,27", part], check=True)
    os.replace(part, png)


def ornament_env(folder, toys):
    """The one-ornament build's surroundings: its build folder beside the scratch folder."""
    return dict(os.environ, PLAY_TOYS=toys, ORNAMENT_BUILD=os.path.join(os.path.dirname(os.path.dirname(folder)), "build"))


def build(root, folder, toys):
    out = subprocess.run(["bash", os.path.join(root, "scripts", "ornament.sh"), "Cane", folder],
                         env=ornament_env(folder, toys), capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("FAILED: the one-ornament build:\n" + out.stdout + out.stderr)
    print(out.stdout.strip())
    return float(re.search(r"in (\d+\.\d+) s", out.stdout).group(1))


def screenshot(display, path):
    subprocess.run(["import", "-window", "root", path], env=display.env, check=True)


def count_colour(png, origin, colour):
    x, y, w, h = LOOK
    crop = "%dx%d+%d+%d" % (w, h, origin[0] + x, origin[1] + y)
    raw = subprocess.run(["convert", png, "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    want = bytes(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return sum(1 for i in range(0, len(raw), 3) if raw[i:i + 3] == want)


def log_text(path):
    with open(path, errors="replace") as f:
        return f.read()


def hung_on_tree(w, play, log_path, label):
    """The ornaments the tree holds, from the recording's checks (Ctrl+R)."""
    mark = len(re.findall(r"recorded the play in play.scene", log_text(log_path)))
    w.key("ctrl+r")
    deadline = time.time() + 10
    while len(re.findall(r"recorded the play in play.scene", log_text(log_path))) <= mark:
        if time.time() > deadline:
            sys.exit("FAILED: no recording after %s" % label)
        time.sleep(0.2)
    with open(os.path.join(play, "play.scene")) as f:
        found = re.findall(r"^expect hung #\d+ (\d+)$", f.read(), re.M)
    if len(found) != 1:
        sys.exit("FAILED: %s: expected one tree in the recording's checks, found %s" % (label, found))
    return int(found[0])


def green_stays(display, work, origin, colour, label):
    shot = os.path.join(work, label + ".png")
    screenshot(display, shot)
    found = count_colour(shot, origin, colour)
    if found < 50:
        sys.exit("FAILED: %s: expected the cane's %s picture on the tree, found %d such pixels (%s)" % (label, colour, found, shot))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", required=True)
    parser.add_argument("--crash", required=True, help="a toy whose GetSprite crashes")
    parser.add_argument("--rounds", type=int, default=0)
    parser.add_argument("--report")
    parser.add_argument("--folder")
    args = parser.parse_args()

    work = args.folder or tempfile.mkdtemp(prefix="yw-reload.")
    play = os.path.join(work, "play")
    toys = os.path.join(play, "toys")
    os.makedirs(toys)
    shutil.copy(args.host, os.path.join(play, "Wumple.exe"))
    for name in sorted(os.listdir(args.toys)):
        if name.endswith(".toy"):
            shutil.copy(os.path.join(args.toys, name), toys)
    cane = os.path.join(work, "ornament", "Cane")
    make_cane(args.root, cane)
    build(args.root, cane, toys)

    display = Display(free_display())
    env = wine_environment(os.path.join(work, "prefix"), display.env)
    log_path = os.path.join(work, "window.log")
    failed = True
    try:
        with open(log_path, "w") as log:
            subprocess.Popen(["wine", "Wumple.exe", "--play", "play.saved", "--record", "play.scene"],
                             cwd=play, env=env, stdout=log, stderr=subprocess.STDOUT)
        found = wait_for(log_path, r"client area at (-?\d+) (-?\d+)", 120, "the window")
        origin = (int(found.group(1)), int(found.group(2)))
        w = Window(display, origin)
        time.sleep(1)

        box = toy_box(log_path)
        cane_box, tree_box = icon(box, "Cane", "toys/Cane.toy"), icon(box, "Yulewood", "toys/Yulewood.toy")
        w.drag(tree_box, (400, 348))
        wait_for(log_path, r"added Yulewood #\d+", 10, "the tree out of the toy box")
        w.drag(cane_box, CANE_DROP)
        wait_for(log_path, r"hung Cane #\d+ on Yulewood #\d+", 10, "the cane hung")
        time.sleep(1.5)
        before = os.path.join(work, "before.png")
        screenshot(display, before)
        if count_colour(before, origin, COLOURS[0]):
            sys.exit("FAILED: the cane is green before it was repainted")
        hung = hung_on_tree(w, play, log_path, "the cane hung")

        # 2. Repainted and rebuilt: the new picture at the same place.
        repaint(os.path.join(cane, "hung.png"), COLOURS[0])
        saved = time.time()
        build(args.root, cane, toys)
        said = wait_for(log_path, r"reloaded Cane\.toy \(version 2\): (\d+) sprites back in (\d+) ms", 10, "the reload")
        print("the window said: " + said.group(0))
        if said.group(1) != "2":
            sys.exit("FAILED: expected the tree and the cane back, found %s sprites" % said.group(1))
        time.sleep(1.5)  # the re-hung cane's swing plays out
        pixels = green_stays(display, work, origin, COLOURS[0], "reloaded")
        print("%.1f s from the saved picture to the reloaded cane on the screen; %d green pixels where it hangs"
              % (time.time() - saved, pixels))
        if hung_on_tree(w, play, log_path, "the reload") != hung:
            sys.exit("FAILED: the tree holds another number of ornaments after the reload")

        # 3. A truncated file stays as it is: said once, the previous version plays on.
        with open(os.path.join(toys, "Cane.toy"), "rb") as f:
            head = f.read(4096)
        with open(os.path.join(toys, "Cane.toy"), "wb") as f:
            f.write(head)
        said = wait_for(log_path, r"Cane\.toy version 3 cannot be loaded: truncated[^\n]*; still playing version 2", 10,
                        "the truncated file refused")
        print("the window said: " + said.group(0))
        green_stays(display, work, origin, COLOURS[0], "truncated")

        # 4. A toy whose GetSprite crashes: rolled back to version 2 and the same scene.
        shutil.copy(args.crash, os.path.join(toys, ".Cane.toy.part"))
        os.replace(os.path.join(toys, ".Cane.toy.part"), os.path.join(toys, "Cane.toy"))
        said = wait_for(log_path, r"Cane\.toy version 4 crashed in GetSprite \([^)]*\); still playing version 2", 10,
                        "the crashing toy rolled back")
        print("the window said: " + said.group(0))
        time.sleep(1.5)
        green_stays(display, work, origin, COLOURS[0], "crashed")
        if hung_on_tree(w, play, log_path, "the rollback") != hung:
            sys.exit("FAILED: the tree holds another number of ornaments after the rollback")
        print("rolled back twice; the tree still holds %d ornament(s)" % hung)

        if args.rounds:
            loop(args, cane, toys, display, work, origin, log_path)
        failed = False
    finally:
        finish(failed, display, env, work, keep=args.folder)


def loop(args, cane, toys, display, work, origin, log_path):
    """The toy maker's loop, timed: save the PNG, make watch builds it, the window reloads it."""
    good = os.path.join(work, "Cane-good.toy")
    build(args.root, cane, toys)  # a good version again after the broken ones
    shutil.copy(os.path.join(toys, "Cane.toy"), good)
    wait_for(log_path, r"reloaded Cane\.toy \(version 5\)", 10, "the good version again")
    watch_log = os.path.join(work, "watch.log")
    with open(watch_log, "w") as out:
        watcher = subprocess.Popen(["bash", os.path.join(args.root, "scripts", "watch.sh"), "Cane", cane],
                                   env=ornament_env(cane, toys), stdout=out, stderr=subprocess.STDOUT)
    try:
        wait_for(watch_log, r"built Cane\.toy", 30, "make watch's first build")
        time.sleep(1)
        to_screen, build_step = [], []
        for n in range(args.rounds):
            colour = COLOURS[1 + n % (len(COLOURS) - 1)]
            builds = len(re.findall(r"built Cane\.toy in (\d+\.\d+) s", log_text(watch_log)))
            repaint(os.path.join(cane, "hung.png"), colour)
            saved = time.time()
            shot = os.path.join(work, "round.png")
            while True:
                screenshot(display, shot)
                if count_colour(shot, origin, colour) >= 50:
                    break
                if time.time() - saved > 20:
                    sys.exit("FAILED: round %d: the %s picture did not reach the screen in 20 s" % (n, colour))
            to_screen.append(time.time() - saved)
            times = re.findall(r"built Cane\.toy in (\d+\.\d+) s", log_text(watch_log))
            if len(times) <= builds:
                sys.exit("FAILED: round %d: make watch did not build" % n)
            build_step.append(float(times[-1]))
            print("round %d: %s on the tree %.2f s after the save; the build step %.2f s" % (n, colour, to_screen[-1], build_step[-1]))
            time.sleep(1)
    finally:
        watcher.terminate()
    report = {"rounds": args.rounds, "save_to_screen_s": statistics.median(to_screen),
              "build_step_s": statistics.median(build_step), "save_to_screen_all": to_screen, "build_step_all": build_step}
    print("median of %d rounds: %.2f s from the saved PNG to the picture on the tree, %.2f s of it the build step"
          % (args.rounds, report["save_to_screen_s"], report["build_step_s"]))
    if args.report:
        with open(args.report, "w") as f:
            json.dump(report, f, indent=1)


if __name__ == "__main__":
    main()
