#!/usr/bin/env python3
"""The game in a real window, under Xvfb with a window manager (openbox),
driven by real X input (xdotool).

usage: window_test.py --game PATH --work DIR
       window_test.py --game PATH --work DIR --play SCRIPT [--lang en|zh] [--runs N]

The session: the Play button and the panel buttons are clicked with X
events; X screenshots (xwd) are compared with the game's own headless
pictures of the same screens; the window is resized to a landscape shape
(the game keeps its aspect in the middle, black bars beside it, and clicks
still land on the buttons) and back; the stamina video is watched on the
desktop host; the window is closed the way a desktop user closes it, Alt+F4
through the window manager, and the game must end cleanly with its
progress saved. The session was recorded (--record): the recording is
replayed headless and must reach the same progress and the same last screen.

--play plays a flow script in the window instead, N times in a row.

Exit 77 (skipped) only when Xvfb cannot start at all; with
MAKEOVER_REQUIRE_WINDOW=1 (CI) that is a failure too.
"""

import argparse
import json
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 540, 960          # the window the session starts in
WIDE_W, WIDE_H = 900, 600  # the landscape shape it is resized to
SMALL_W, SMALL_H = 450, 600  # what the game shows inside it (3:4 at most)
SAME = 9.0               # cell distance below which two pictures show the same screen
STEP_SECONDS = 90        # the longest any one screen may take to come, on a loaded machine


class Failure(Exception):
    pass


def log(text):
    print("window: " + text, flush=True)


class Display:
    """Xvfb on a free display, with openbox managing its windows."""

    def __init__(self, work):
        self.procs = []
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise SystemExit(skip("Xvfb is not installed (tools/install-deps installs it)"))
        # A display of our own: tests run side by side, so a number is ours
        # only when its lock file names our server.
        number, rng = None, random.Random(os.getpid())
        for _ in range(30):
            n = rng.randint(100, 899)
            if os.path.exists("/tmp/.X%d-lock" % n):
                continue
            proc = subprocess.Popen([xvfb, ":%d" % n, "-screen", "0", "1280x1200x24", "-nolisten", "tcp", "-noreset"],
                                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "xvfb.log"), "w"))
            deadline = time.monotonic() + 30
            while proc.poll() is None and time.monotonic() < deadline:
                try:
                    with open("/tmp/.X%d-lock" % n) as f:
                        mine = int(f.read().strip() or 0) == proc.pid
                except (OSError, ValueError):
                    mine = False
                if mine and os.path.exists("/tmp/.X11-unix/X%d" % n):
                    number = str(n)
                    break
                time.sleep(0.05)
            if number:
                self.xvfb = proc
                self.procs.append(proc)
                break
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if not number:
            raise SystemExit(skip("Xvfb did not start (see %s)" % os.path.join(work, "xvfb.log")))
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("SDL_VIDEODRIVER", None)  # a real X window, not offscreen
        self.env["SDL_AUDIODRIVER"] = "dummy"
        self.env.setdefault("MAKEOVER_LOG", "warning")
        # Openbox names itself on the root window early in its start-up, but
        # a window mapped before its event loop runs is never managed: it
        # stays unmapped and SDL waits for it forever. Its start-up command
        # runs once the windows already there are managed.
        ready = os.path.join(work, "openbox-ready")
        if os.path.exists(ready):
            os.remove(ready)
        wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(ready)], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "openbox.log"), "w"))
        self.procs.append(wm)
        until(lambda: os.path.exists(ready) and
              "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
              20, "openbox to manage the display")
        # The first key typed through xdotool's keyboard makes the server send
        # every client a new keyboard map, and openbox then lets go of all its
        # key bindings and takes them back one by one: an Alt+F4 typed in that
        # moment reaches the game as two plain keys and closes nothing (3 in
        # ~190 sanitizer sessions on 2 cores). One harmless key now, before any
        # window is open, leaves no switch for later keys.
        self.run(["xdotool", "key", "shift"])
        log("display %s with openbox" % self.env["DISPLAY"])

    def run(self, cmd, check=True):
        r = subprocess.run(cmd, env=self.env, capture_output=True, text=True, timeout=60)
        if check and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(cmd), r.stderr.strip()))
        return r.stdout

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()


def skip(why):
    if os.environ.get("MAKEOVER_REQUIRE_WINDOW") == "1":
        print("window: FAILED: %s, and a window is required here" % why, flush=True)
        return 1
    print("window: SKIPPED: %s" % why, flush=True)
    return 77


def until(check, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise Failure("waited %g s for %s" % (seconds, what))


def headless(game, work, name, size, lang="en"):
    """Plays tests/window/NAME.txt headless; its pictures and the points it located."""
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", MAKEOVER_LOG="warning")
    r = subprocess.run([game, "--headless", "--size", size, "--lang", lang, "--consent", "yes", "--data-dir", data,
                        "--script", os.path.join(HERE, name + ".txt")], capture_output=True, text=True, env=env,
                       timeout=600)
    if r.returncode != 0:
        raise Failure("headless %s failed:\n%s%s" % (name, r.stdout, r.stderr))
    points = {m[0]: (float(m[1]), float(m[2])) for m in re.findall(r"script: locate (\S+) ([-\d.]+),([-\d.]+)", r.stdout)}
    return data, points


class Game:
    def __init__(self, display, game, args, work):
        self.display = display
        self.out = open(os.path.join(work, "game.log"), "w")
        self.proc = subprocess.Popen([game] + args, env=display.env, stdout=self.out, stderr=subprocess.STDOUT)
        self.window = None

        def found():
            if self.proc.poll() is not None:
                raise Failure("the game ended before its window showed (status %s)" % self.proc.returncode)
            ids = display.run(["xdotool", "search", "--onlyvisible", "--name", "^Makeover$"], check=False).split()
            self.window = ids[0] if ids else None
            return self.window is not None

        until(found, STEP_SECONDS, "the game's window")
        # The keys that reach the game's window itself: a key the window
        # manager should have taken shows up here.
        self.keys_log = os.path.join(work, "keys.log")
        self.keys = subprocess.Popen(["xev", "-id", self.window, "-event", "keyboard"], env=display.env,
                                     stdout=open(self.keys_log, "w"), stderr=subprocess.STDOUT)
        display.procs.append(self.keys)
        self.work = work
        self.shots = 0

    def geometry(self):
        info = self.display.run(["xwininfo", "-id", self.window])
        w = int(re.search(r"Width: (\d+)", info).group(1))
        h = int(re.search(r"Height: (\d+)", info).group(1))
        return w, h

    def shot(self):
        """The window's picture, or None when xwd took none (once in ~300
        sessions, while the game started): a wait goes on until its time."""
        r = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.display.env, capture_output=True,
                           timeout=60)
        if r.returncode != 0 or len(r.stdout) < 100:
            log("xwd took no picture (status %d: %s)" % (r.returncode, r.stderr.decode(errors="replace").strip()))
            return None
        return pictures.read_xwd(r.stdout)

    def wait_for(self, reference, what, area=None, same=SAME):
        """X screenshots until (the area of) the window shows `reference`."""
        deadline = time.monotonic() + STEP_SECONDS
        best = None
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the game ended while waiting for %s" % what)
            shot = self.shot()
            if shot is None:
                time.sleep(0.3)
                continue
            seen = shot.crop(*area) if area else shot
            d = pictures.distance(seen, reference)
            best = d if best is None else min(best, d)
            if d < same:
                log("the window shows %s (distance %.1f)" % (what, d))
                return shot
            time.sleep(0.3)
        if best is None:
            raise Failure("xwd took no picture of the window while waiting for %s" % what)
        raise Failure("the window never showed %s (closest distance %.1f, %.1f needed)" % (what, best, same))

    def wait_any(self, choices):
        """X screenshots until one of (name, reference, area) shows; its name."""
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the game ended while waiting")
            shot = self.shot()
            if shot is None:
                time.sleep(0.3)
                continue
            for name, reference, area in choices:
                if pictures.distance(shot.crop(*area) if area else shot, reference) < SAME:
                    log("the window shows %s" % name)
                    return name
            time.sleep(0.3)
        raise Failure("the window showed none of %s" % ", ".join(c[0] for c in choices))

    def click(self, x, y):
        """A real pointer click at window pixel (x, y), top-left origin."""
        self.display.run(["xdotool", "mousemove", "--window", self.window, str(int(round(x))), str(int(round(y)))])
        time.sleep(0.15)
        self.display.run(["xdotool", "click", "1"])

    def click_screen(self, point, screen_h, off_x=0, off_y=0):
        # The game's screen points have their origin at the bottom left.
        self.click(off_x + point[0], off_y + screen_h - point[1])

    def resize(self, w, h):
        self.display.run(["xdotool", "windowsize", self.window, str(w), str(h)])
        until(lambda: self.geometry() == (w, h), 30, "the window to be %dx%d" % (w, h))

    def close_through_window_manager(self):
        # The window manager closes the window it has active; --sync gives up
        # silently after 15 s, so look.
        self.display.run(["xdotool", "windowactivate", "--sync", self.window])
        active = self.display.run(["xdotool", "getactivewindow"], check=False).strip()
        if active != self.window:
            raise Failure("openbox did not make the game's window active (active: %s)" % (active or "none"))
        self.display.run(["xdotool", "key", "--clearmodifiers", "alt+F4"])
        try:
            return self.proc.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            seen = self.state()
            # A second Alt+F4 tells a key the window manager lost from a game
            # that got the close and ignored it.
            self.display.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], check=False)
            try:
                self.proc.wait(timeout=30)
                seen += "\na second Alt+F4 ended the game: the first one was lost on the way"
            except subprocess.TimeoutExpired:
                seen += "\na second Alt+F4 did not end the game either"
                self.proc.kill()
            raise Failure("Alt+F4 did not end the game\n" + seen)

    def state(self):
        """What the window system and the game were doing: tells a close that
        never arrived from a game that got it and hung."""
        lines = []
        with open(self.keys_log, errors="replace") as f:
            keys = re.findall(r"^KeyPress event.*\n.*\n.*keysym 0x[0-9a-f]+, (\w+)\)", f.read(), re.M)
        lines.append("keys pressed in the game's window: %s" % (" ".join(keys) or "none"))
        for cmd in (["xdotool", "getactivewindow"], ["xdotool", "getwindowfocus"],
                    ["xprop", "-id", self.window, "WM_STATE", "_NET_WM_STATE"]):
            lines.append("%s: %s" % (" ".join(cmd[:2]), self.display.run(cmd, check=False).strip()))
        if shutil.which("gdb"):
            r = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex", "thread apply all bt 12"],
                               capture_output=True, text=True, timeout=120)
            lines += [l for l in r.stdout.splitlines() if l.startswith(("#", "Thread"))]
        return "\n".join(lines)


def prefs(folder):
    with open(os.path.join(folder, "prefs.json"), encoding="utf-8") as f:
        return json.load(f)


def stored(p, key):
    """A stored value (prefs.json keeps ints, floats and strings apart)."""
    for kind in ("ints", "floats", "strings"):
        if key in p.get(kind, {}):
            return p[kind][key]
    return None


def session(game, work):
    ref, at = headless(game, work, "reference", "%dx%d" % (W, H))
    small, at_small = headless(game, work, "reference_small", "%dx%d" % (SMALL_W, SMALL_H))
    refs = {n: pictures.read_png(os.path.join(ref, "ref-%s.png" % n))
            for n in ("main", "interstitial", "level", "pause", "home", "stamina", "end")}
    modal = (60, 220, 420, 520)  # the host's dialog, whatever is behind it
    refs["interstitial"] = refs["interstitial"].crop(*modal)
    refs["pause-small"] = pictures.read_png(os.path.join(small, "ref-pause-small.png"))
    refs["home-small"] = pictures.read_png(os.path.join(small, "ref-home-small.png"))
    # The screens must tell apart, or matching them proves nothing.
    for a, b in (("main", "level"), ("level", "pause"), ("pause", "home"), ("home", "stamina"), ("stamina", "end")):
        d = pictures.distance(refs[a], refs[b])
        if d < 1.5 * SAME:
            raise Failure("the reference screens %s and %s are too alike (%.1f)" % (a, b, d))

    display = Display(work)
    data = os.path.join(work, "window-data")
    recording = os.path.join(work, "session.txt")
    shutil.rmtree(data, ignore_errors=True)
    try:
        g = Game(display, game, ["--size", "%dx%d" % (W, H), "--lang", "en", "--consent", "yes", "--data-dir", data,
                                 "--record", recording], work)
        if g.geometry() != (W, H):
            raise Failure("the window opened at %dx%d, not %dx%d" % (g.geometry() + (W, H)))
        g.wait_for(refs["main"], "the main panel")
        g.click_screen(at["MainPanel.playBtn"], H)
        g.wait_for(refs["level"], "the level scene")
        g.click_screen(at["GamePanel.pauseBtn"], H)
        # The desktop host answers the pause placement with its interstitial,
        # which the player closes; a recording leaves that to the host.
        if g.wait_any([("the pause panel", refs["pause"], None),
                       ("the host's interstitial", refs["interstitial"], modal)]) != "the pause panel":
            g.click_screen(at["DesktopOverlay.closeScreen"], H)
        shot = g.wait_for(refs["pause"], "the pause panel over the level")
        if pictures.distance(shot, refs["level"]) < 1.5 * SAME:
            raise Failure("the pause panel's screenshot also passes for the level scene")

        # Landscape: the game keeps its 3:4 in the middle, black bars beside.
        g.resize(WIDE_W, WIDE_H)
        off = (WIDE_W - SMALL_W) // 2
        shot = g.wait_for(refs["pause-small"], "the pause panel letterboxed", area=(off, 0, SMALL_W, SMALL_H))
        for x in (5, off // 2, off - 3, WIDE_W - off + 3, WIDE_W - 5):
            for y in (5, WIDE_H // 2, WIDE_H - 5):
                if max(shot.pixel(x, y)) > 8:
                    raise Failure("the bar at %d,%d is %s, not black" % (x, y, shot.pixel(x, y)))
        log("letterboxed: %d px black bars on both sides" % off)
        g.click_screen(at_small["PausePanel.homeBtn"], SMALL_H, off_x=off)
        g.wait_for(refs["home-small"], "the main panel letterboxed", area=(off, 0, SMALL_W, SMALL_H))
        g.resize(W, H)
        g.wait_for(refs["home"], "the main panel at its first size")

        # The desktop host's video, watched to its end, pays two stamina.
        g.click_screen(at["MainPanel.brawnBtn"], H)
        g.wait_for(refs["stamina"], "the stamina panel")
        g.click_screen(at["BrawnPanel.freeBtn"], H)
        g.wait_for(refs["end"], "the main panel with the reward")
        # The desktop host's own stand-ins (a native advertisement's banner)
        # are not the game's: a replay's host does not show them. Close once
        # the banner has gone, so both last screens show the game alone.
        g.wait_for(refs["end"].crop(0, 0, W, 80), "the top of the main panel without the host's banner",
                   area=(0, 0, W, 80), same=2.0)
        # The reward's notice fades in game time, which a loaded machine's
        # window runs behind the clock (a long frame counts as a short one);
        # close once it has gone, so both last screens show the panel alone.
        g.wait_for(refs["home"].crop(0, 760, W, 100), "the main panel without the reward's notice",
                   area=(0, 760, W, 100))

        status = g.close_through_window_manager()
        if status != 0:
            raise Failure("closed through the window manager, the game ended with status %s" % status)
        log("closed with Alt+F4 through openbox: status 0")
    finally:
        display.close()

    window_prefs = prefs(data)
    if stored(window_prefs, "Brawns") != 11:
        raise Failure("progress after closing: Brawns %r, expected 11 (10 - 1 played + 2 watched)" %
                      stored(window_prefs, "Brawns"))
    log("progress saved: Brawns 11 (one spent on play, two from the video)")

    # The recorded session, replayed headless.
    replay = os.path.join(work, "replay-data")
    shutil.rmtree(replay, ignore_errors=True)
    with open(recording, encoding="utf-8") as f:
        text = f.read()
    r = subprocess.run([game, "--headless", "--size", "%dx%d" % (W, H), "--lang", "en", "--seed", "1", "--consent",
                        "yes", "--data-dir", replay, "--script", recording], capture_output=True, text=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy", MAKEOVER_LOG="warning"), timeout=600)
    if r.returncode != 0:
        raise Failure("the recording did not replay:\n%s%s\n%s" % (r.stdout, r.stderr, text))
    for key in ("Brawns", "ZoripCoins", "ZoripLevel"):
        if stored(prefs(replay), key) != stored(window_prefs, key):
            raise Failure("replayed %s is %r, the window left %r" % (key, stored(prefs(replay), key),
                                                                      stored(window_prefs, key)))
    a = pictures.read_png(os.path.join(data, "session-end.png"))
    b = pictures.read_png(os.path.join(replay, "session-end.png"))
    same = a.rgb == b.rgb
    d = pictures.distance(a, b)
    if d > 1.0:
        raise Failure("the replay's last screen differs from the window's (distance %.2f)" % d)
    log("replayed headless: same progress, last screen %s" % ("identical" if same else "the same (%.2f)" % d))
    log("recording:\n" + text)


def play(game, work, script, lang, runs):
    display = Display(work)
    try:
        for i in range(1, runs + 1):
            data = os.path.join(work, "play-%d" % i)
            shutil.rmtree(data, ignore_errors=True)
            start = time.monotonic()
            r = subprocess.run([game, "--size", "%dx%d" % (W, H), "--lang", lang, "--consent", "yes", "--data-dir", data,
                                "--script", script], env=display.env, capture_output=True, text=True, timeout=900)
            if r.returncode != 0:
                raise Failure("run %d of %s in a window failed:\n%s%s" % (i, os.path.basename(script), r.stdout,
                                                                          r.stderr))
            log("run %d of %s in a window passed (%.1f s)" % (i, os.path.basename(script), time.monotonic() - start))
    finally:
        display.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--play")
    p.add_argument("--lang", default="en")
    p.add_argument("--runs", type=int, default=1)
    args = p.parse_args()
    for tool in ("xdotool", "xwd", "xwininfo", "xprop", "openbox"):
        if not shutil.which(tool):
            print("window: FAILED: %s is not installed (tools/install-deps installs it)" % tool, flush=True)
            return 1
    os.makedirs(args.work, exist_ok=True)
    try:
        if args.play:
            play(args.game, args.work, args.play, args.lang, args.runs)
        else:
            session(args.game, args.work)
    except Failure as e:
        print("window: FAILED: %s" % e, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
