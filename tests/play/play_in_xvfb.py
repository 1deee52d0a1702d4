#!/usr/bin/python3
"""Plays with the window by hand, under a virtual X display, and checks that the recorded play
replays to the very same picture.

    play_in_xvfb.py --host dist/Wumple.exe --toys dist [--screenshot OUT.png] [--folder DIR]

In a folder of its own (Wumple.exe beside a toys/ folder holding every .toy of --toys), with a
fresh Wine prefix, it starts Xvfb and "Wumple.exe --play play.saved --record play.scene", and
drives the window with real X mouse and key events (xdotool):
  1. the tree dragged out of the toy box onto the floor;
  2. a bauble dragged out of the toy box onto the branches (it hangs);
  3. another dropped overlapping it (it bounces off), and a star hung beside;
  4. a click on the tree (anchored; the window's log says so, as its status line does);
  5. the hung bauble dragged off the branches (released);
  6. Ctrl+S (saved and opened again), P (the frames pause), a screenshot (ImageMagick's
     import), Ctrl+R (the play saved as a script).
Then, in a fresh process in another folder, "Wumple.exe --script" replays the recorded script
with a "render" line added, and the play area of the screenshot must equal the rendered
picture pixel for pixel. Last, a fresh process opens the saved scene and finds the ornaments
the play left on the tree. --screenshot keeps the picture of the whole window.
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
BAND_TOP = 600
SLOT = 88          # the toy box's square slots, right to left from the band's right edge
SLOT_GAP = 6


def slot_centre(index):
    right = AREA[0] - SLOT_GAP - index * (SLOT + SLOT_GAP)
    return right - SLOT // 2, BAND_TOP + SLOT_GAP + SLOT // 2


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


def lay_out(folder, host, toys):
    os.makedirs(os.path.join(folder, "toys"))
    shutil.copy(host, os.path.join(folder, "Wumple.exe"))
    for toy in sorted(glob.glob(os.path.join(toys, "*.toy"))):
        shutil.copy(toy, os.path.join(folder, "toys"))


def wine_environment(prefix, display_env):
    env = dict(display_env, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d")
    return env


def wait_for(path, pattern, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                found = re.search(pattern, f.read())
            if found:
                return found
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


def raw_pixels(png, crop):
    return subprocess.run(["convert", png, "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--toys", required=True)
    parser.add_argument("--screenshot")
    parser.add_argument("--folder")
    args = parser.parse_args()

    work = args.folder or tempfile.mkdtemp(prefix="yw-play.")
    play, replay = os.path.join(work, "play"), os.path.join(work, "replay")
    for folder in (play, replay):
        lay_out(folder, args.host, args.toys)
    display = Display(free_display())
    env = wine_environment(os.path.join(work, "prefix"), display.env)
    log_path = os.path.join(work, "window.log")
    failed = True
    try:
        with open(log_path, "w") as log:
            window = subprocess.Popen(["wine", "Wumple.exe", "--play", "play.saved", "--record", "play.scene"],
                                      cwd=play, env=env, stdout=log, stderr=subprocess.STDOUT)
        found = wait_for(log_path, r"client area at (-?\d+) (-?\d+)", 120, "the window")
        w = Window(display, (int(found.group(1)), int(found.group(2))))
        time.sleep(1)

        bauble_box, star_box, tree_box = slot_centre(0), slot_centre(1), slot_centre(2)  # toys/ in name order
        w.drag(tree_box, (400, 348))                               # the tree, centred there: at (240, 116)
        wait_for(log_path, r"added Yulewood #\d+", 10, "the tree out of the toy box")
        w.drag(bauble_box, (400, 260))                             # onto the branches
        wait_for(log_path, r"hung Bauble #\d+ on Yulewood #\d+", 10, "the bauble hung")
        w.drag(bauble_box, (420, 270))                             # overlapping the hung one, the cursor beside it
        wait_for(log_path, r"bounced Bauble #\d+ off a hung ornament", 10, "the second bauble bounced")
        w.drag(star_box, (350, 380))                               # a star on the branches too
        wait_for(log_path, r"hung Star #\d+ on Yulewood #\d+", 10, "the star hung")
        w.click(330, 450)                                          # on the lower branches
        wait_for(log_path, r"anchored Yulewood #\d+", 10, "the tree anchored")
        w.drag((400, 260), (120, 400))                             # the hung bauble off the branches
        wait_for(log_path, r"released Bauble #\d+", 10, "the bauble released")
        time.sleep(1)
        w.key("ctrl+s")
        wait_for(log_path, r"restored \d+ ornaments? on Yulewood", 20, "the saved scene opened again")
        time.sleep(1)
        w.key("p")
        time.sleep(1.5)
        shot = os.path.join(work, "window.png")
        subprocess.run(["import", "-window", "root", shot], env=display.env, check=True)
        w.key("ctrl+r")
        wait_for(log_path, r"recorded the play in play.scene", 10, "the recording")
        window.terminate()
        subprocess.run(["wineserver", "-k"], env=env)
        window.wait()

        with open(os.path.join(play, "play.scene")) as f:
            recording = f.read()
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
        failed = False
    finally:
        if failed:
            subprocess.run(["import", "-window", "root", os.path.join(work, "failed.png")], env=display.env)
        subprocess.run(["wineserver", "-k"], env=env)
        display.stop()
        if not failed and not args.folder:
            shutil.rmtree(work, ignore_errors=True)
        elif failed:
            print("kept %s for a look" % work)


if __name__ == "__main__":
    main()
