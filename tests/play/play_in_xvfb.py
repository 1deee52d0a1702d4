#!/usr/bin/python3
"""Plays with the window by hand, under a virtual X display, and checks that the recorded play
replays to the very same picture.

    play_in_xvfb.py --host dist/Wumple.exe --toys dist [--extra-toys] [--screenshot OUT.png] [--folder DIR]

In a folder of its own (Wumple.exe beside a toys/ folder holding every .toy of --toys, and with
--extra-toys two more ornament toys, copies under other names, as a toy maker's own would be),
with a fresh Wine prefix, it starts Xvfb and "Wumple.exe --play play.saved --record
play.scene", finds the toy box's icons by name in the window's output, and drives the window
with real X mouse and key events (xdotool):
  1. the tree dragged out of the toy box onto the floor;
  2. a bauble dragged out of the toy box onto the branches (it hangs);
  3. another let go of with the cursor right over the hung one (it bounces off), and a star
     hung beside;
  4. a click on the tree (anchored, once: the window's log says so, as its status line does),
     a second (freed) and a third (anchored);
  5. the hung bauble dragged off the branches (released);
  6. Ctrl+S (saved and opened again), P (the frames pause), a screenshot (ImageMagick's
     import), Ctrl+R (the play saved as a script).
Then, in a fresh process in another folder, "Wumple.exe --script" replays the recorded script
(which must say it is complete) with a "render" line added, and the play area of the
screenshot must equal the rendered picture pixel for pixel. A fresh process opens the saved
scene and finds the ornaments the play left on the tree. Last, a second play starts from the
saved scene, frees the tree with a click and saves over the scene it began from; its
recording, moved with the copy of that scene it keeps beside it into a folder without the
saved scene, replays there. No "ALSA" line may reach the output. --screenshot keeps the
picture of the whole window.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

AREA = (800, 600)
# Extra ornament toys, as a toy maker's own: copies of the samples under other names, which
# sort before and between them, so that the toy box's order is not the samples' own.
EXTRA_TOYS = {"Aardvark.toy": "Star.toy", "Candycane.toy": "Bauble.toy"}


def toy_box(log_path):
    """The icons the window lists: {(name, module path): centre}."""
    with open(log_path, errors="replace") as f:
        found = re.findall(r"^toy box: (.+), object (\d+) of (\S+), at (-?\d+) (-?\d+) \((\d+) x (\d+)\)", f.read(), re.M)
    return {(name, path): (int(x) + int(w) // 2, int(y) + int(h) // 3) for name, _, path, x, y, w, h in found}


def icon(box, name, path):
    if (name, path) not in box:
        sys.exit("expected the toy box to list %s of %s, found %s" % (name, path, sorted(box)))
    return box[(name, path)]


class Display:
    def __init__(self, number):
        self.env = dict(os.environ, DISPLAY=":%d" % number)
        self.server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1024x800x24", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["xdotool", "getmouselocation"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        sys.exit("Xvfb did not start on :%d" % number)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def stop(self):
        self.server.terminate()
        self.server.wait()


def free_display():
    for n in range(90, 190):
        if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n):
            return n
    sys.exit("no free X display number")


def lay_out(folder, host, toys, extra):
    os.makedirs(os.path.join(folder, "toys"))
    shutil.copy(host, os.path.join(folder, "Wumple.exe"))
    for toy in sorted(glob.glob(os.path.join(toys, "*.toy"))):
        shutil.copy(toy, os.path.join(folder, "toys"))
    for name, sample in (EXTRA_TOYS.items() if extra else ()):
        shutil.copy(os.path.join(toys, sample), os.path.join(folder, "toys", name))


def wine_environment(prefix, display_env):
    # Without a sound device, Wine is given no sound driver, as scripts/wine-prefix.sh does: its
    # ALSA driver would print a dozen complaints and find nothing anyway. No crash debugger
    # either: a crash ends the program with its message.
    overrides = "mscoree,mshtml=;winedbg.exe=d" + ("" if os.path.isdir("/dev/snd") else ";winealsa.drv,winepulse.drv=d")
    env = dict(display_env, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES=overrides)
    return env


def wait_for(path, pattern, seconds, what, count=1):
    """Waits until `pattern` is found `count` times in the log; the last match."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                found = list(re.finditer(pattern, f.read()))
            if len(found) >= count:
                return found[-1]
        time.sleep(0.2)
    with open(path, errors="replace") as f:
        log = f.read()
    sys.exit("expected %s within %d s, found this log:\n%s" % (what, seconds, log))


class Window:
    """Real X events at scene coordinates."""

    def __init__(self, display, origin):
        self.display, self.origin = display, origin

    def move(self, x, y):
        self.display.xdotool("mousemove", self.origin[0] + x, self.origin[1] + y)
        time.sleep(0.05)

    def drag(self, start, end, steps=12):
        self.move(*start)
        self.display.xdotool("mousedown", 1)
        time.sleep(0.2)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.2)
        self.display.xdotool("mouseup", 1)
        time.sleep(0.5)

    def click(self, x, y):
        self.move(x, y)
        self.display.xdotool("click", 1)
        time.sleep(0.5)

    def key(self, name):
        self.display.xdotool("key", name)
        time.sleep(0.5)


def count(path, pattern):
    with open(path, errors="replace") as f:
        return len(re.findall(pattern, f.read()))


def expect_count(path, pattern, wanted, what):
    found = count(path, pattern)
    if found != wanted:
        sys.exit("expected %s: %d lines matching %r in the log, found %d" % (what, wanted, pattern, found))


def start_window(folder, env, log_path, arguments):
    with open(log_path, "w") as log:
        window = subprocess.Popen(["wine", "Wumple.exe"] + arguments, cwd=folder, env=env,
                                  stdout=log, stderr=subprocess.STDOUT)
    return window


def raw_pixels(png, crop):
    return subprocess.run(["convert", png, "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def finish(failed, display, env, work, keep):
    """Ends a play: a picture of the screen when it failed, Wine and the display stopped, and
    the work folder removed unless it failed or was asked to be kept."""
    if failed:
        subprocess.run(["import", "-window", "root", os.path.join(work, "failed.png")], env=display.env)
    subprocess.run(["wineserver", "-k"], env=env)
    display.stop()
    if not failed and not keep:
        shutil.rmtree(work, ignore_errors=True)
    elif failed:
        print("kept %s for a look" % work)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", required=True)
    parser.add_argument("--screenshot")
    parser.add_argument("--folder")
    parser.add_argument("--extra-toys", action="store_true", help="two more ornament toys in the toy box")
    args = parser.parse_args()

    work = args.folder or tempfile.mkdtemp(prefix="yw-play.")
    play, replay, moved = (os.path.join(work, name) for name in ("play", "replay", "moved"))
    for folder in (play, replay, moved):
        lay_out(folder, args.host, args.toys, args.extra_toys)
    display = Display(free_display())
    env = wine_environment(os.path.join(work, "prefix"), display.env)
    log_path = os.path.join(work, "window.log")
    failed = True
    try:
        window = start_window(play, env, log_path, ["--play", "play.saved", "--record", "play.scene"])
        found = wait_for(log_path, r"client area at (-?\d+) (-?\d+)", 120, "the window")
        w = Window(display, (int(found.group(1)), int(found.group(2))))
        box = toy_box(log_path)
        time.sleep(1)

        tree_box = icon(box, "Yulewood", "toys/Yulewood.toy")
        bauble_box = icon(box, "Bauble", "toys/Bauble.toy")
        star_box = icon(box, "Star", "toys/Star.toy")
        w.drag(tree_box, (400, 348))                               # the tree, centred there: at (240, 116)
        wait_for(log_path, r"added Yulewood #\d+", 10, "the tree out of the toy box")
        w.drag(bauble_box, (400, 260))                             # onto the branches
        wait_for(log_path, r"hung Bauble #\d+ on Yulewood #\d+", 10, "the bauble hung")
        w.drag(bauble_box, (404, 262))                             # let go of right over the hung one
        wait_for(log_path, r"bounced Bauble #\d+ off a hung ornament", 10, "the second bauble bounced")
        w.drag(star_box, (350, 380))                               # a star on the branches too
        wait_for(log_path, r"hung Star #\d+ on Yulewood #\d+", 10, "the star hung")
        anchored, freed = r"anchored Yulewood #\d+", r"freed Yulewood #\d+"
        w.click(330, 450)                                          # on the lower branches
        wait_for(log_path, anchored, 10, "the tree anchored")
        time.sleep(0.5)
        expect_count(log_path, freed, 0, "one click, one change")
        w.click(330, 450)
        wait_for(log_path, freed, 10, "the tree freed by a second click")
        w.click(330, 450)
        wait_for(log_path, anchored, 10, "the tree anchored by a third click", count=2)
        time.sleep(0.5)
        expect_count(log_path, anchored, 2, "three clicks, three changes")
        expect_count(log_path, freed, 1, "three clicks, three changes")
        w.drag((400, 260), (120, 400))                             # the hung bauble off the branches
        wait_for(log_path, r"released Bauble #\d+", 10, "the bauble released")
        time.sleep(1)
        w.key("ctrl+s")
        wait_for(log_path, r"saved play.saved", 20, "the scene saved")
        time.sleep(1)
        w.key("p")
        time.sleep(1.5)
        shot = os.path.join(work, "window.png")
        subprocess.run(["import", "-window", "root", shot], env=display.env, check=True)
        # Ctrl+S records the play too: wait for the recording of this Ctrl+R, not that one, or
        # the window is ended while it still writes the file.
        recorded = count(log_path, r"recorded the play in play.scene")
        w.key("ctrl+r")
        wait_for(log_path, r"recorded the play in play.scene", 10, "the recording", count=recorded + 1)
        window.terminate()
        subprocess.run(["wineserver", "-k"], env=env)
        window.wait()

        with open(os.path.join(play, "play.scene")) as f:
            recording = f.read()
        if not re.search(r"^recording complete \d+$", recording, re.M) or re.search(r"^click$", recording, re.M):
            sys.exit("expected a complete recording with no click line of its own, found:\n" + recording)
        with open(os.path.join(replay, "play.scene"), "w") as f:
            f.write(recording + "render replay.png\n")
        subprocess.run(["wine", "Wumple.exe", "--script", "play.scene"], cwd=replay, env=env, check=True)

        area = "%dx%d+%d+%d" % (AREA[0], AREA[1], w.origin[0], w.origin[1])
        shown = raw_pixels(shot, area)
        drawn = raw_pixels(os.path.join(replay, "replay.png"), "%dx%d+0+0" % AREA)
        if shown != drawn:
            differing = sum(1 for i in range(0, len(shown), 3) if shown[i:i + 3] != drawn[i:i + 3])
            sys.exit("FAILED: the play area differs from the replayed render in %d pixels (see %s)" % (differing, work))
        print("the play area equals the replayed render: %d x %d pixels" % AREA)

        checks = ["open play.saved", "wait 1"] + re.findall(r"^expect hung .*$", recording, re.M)
        with open(os.path.join(play, "reopen.scene"), "w") as f:
            f.write("\n".join(checks) + "\n")
        subprocess.run(["wine", "Wumple.exe", "--script", "reopen.scene"], cwd=play, env=env, check=True)
        print("the saved scene opens again in a fresh process: " + "; ".join(checks[2:]))
        if args.screenshot:
            subprocess.run(["convert", shot, "-crop", "800x722+%d+%d" % w.origin, "+repage", args.screenshot], check=True)
            print("kept the window's picture in " + args.screenshot)

        # A play that begins from the saved scene and saves over it: its recording keeps what it began from.
        second_log = os.path.join(work, "second.log")
        window = start_window(play, env, second_log, ["--play", "play.saved", "--record", "second.scene"])
        found = wait_for(second_log, r"client area at (-?\d+) (-?\d+)", 120, "the window again")
        w = Window(display, (int(found.group(1)), int(found.group(2))))
        time.sleep(1)
        w.click(330, 450)
        wait_for(second_log, freed, 10, "the reopened tree freed")
        w.key("ctrl+s")
        wait_for(second_log, r"saved play.saved", 20, "the scene saved over")
        recorded = count(second_log, r"recorded the play in second.scene")
        w.key("ctrl+r")
        wait_for(second_log, r"recorded the play in second.scene", 10, "the second recording",
                 count=recorded + 1)
        window.terminate()
        subprocess.run(["wineserver", "-k"], env=env)
        window.wait()
        for name in os.listdir(play):
            if name.startswith("second.scene"):
                shutil.copy(os.path.join(play, name), moved)
        subprocess.run(["wine", "Wumple.exe", "--script", "second.scene"], cwd=moved, env=env, check=True)
        print("the second recording replays where the scene it began from is not: " +
              ", ".join(sorted(n for n in os.listdir(moved) if n.startswith("second"))))
        for path in (log_path, second_log):
            expect_count(path, r"ALSA", 0, "no sound-library noise on the output")
            expect_count(path, r"has no key code", 0, "every key of the command table mapped")
        failed = False
    finally:
        finish(failed, display, env, work, keep=args.folder)


if __name__ == "__main__":
    main()
