#!/usr/bin/python3
"""Plays flow scripts in the web build, in headless Chromium.

  tools/web/play.py [options] SCRIPT [--then SCRIPT2]
  tools/web/play.py --all          every flow script, as ctest plays them natively

Each script plays on a fresh data folder of the page's own (IndexedDB);
--then reloads the page on the same folder and plays SCRIPT2 (what a
player finds after closing the tab). A failing line prints as natively
(FILE:LINE: expected ..., found ...) and the exit status is the game's.
The pictures the script saved are copied to --out.

A script can ask for a real touch: after `locate A` and `locate B` lines,
`outside touch-drag` makes the driver drag a finger from A to B (and rub it
across B) through the DevTools protocol's touch events and press Escape
(the back key); then it tells the script, which waits for that (the page's
frames keep real time meanwhile).
"""
import argparse
import base64
import json
import os
import pathlib
import re
import signal
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cdp  # noqa: E402
import serve  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
TESTS = ROOT / "tests"
SCRIPTS = TESTS / "scripts"
WEB = TESTS / "web"


def page_url(base, script, lang, data, fresh, extra):
    q = ["data=" + data]
    if script:
        q.append("script=/" + script.resolve().relative_to(ROOT).as_posix())
    if lang:
        q.append("lang=" + lang)
    if fresh:
        q.append("fresh=1")
    q.extend(extra)
    return base + "index.html?" + "&".join(q)


def fails_as_expected(run, status, case):
    """A case meant to fail passes when it fails with its status and line."""
    want = case.get("status", 0)
    if want and status == want and not re.search(case["output"], "\n".join(run.output)):
        run.say("play: the output does not match \"%s\"" % case["output"])
        return False
    return status == want


class Run:
    def __init__(self, browser, size, scale, out, verbose, say=None):
        self.b = browser
        self.w, self.h = size
        self.scale = scale
        self.out = out
        self.verbose = verbose
        self.output = []
        self.say = say or (lambda text: print(text, flush=True))

    def viewport(self):
        self.b.call("Emulation.setDeviceMetricsOverride", width=round(self.w / self.scale),
                    height=round(self.h / self.scale), deviceScaleFactor=self.scale, mobile=True)
        self.b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def to_css(self, x, y):
        # Screen pixels (bottom-left origin) to the page's CSS pixels.
        return x / self.scale, (self.h - y) / self.scale

    def touch_drag(self, a, b, steps=16):
        """One finger from a to b, then rubbed across b (a twentieth of the
        screen's width either side)."""
        rub = self.w / 20
        path = [a, b, (b[0] - rub, b[1]), (b[0] + rub, b[1]), (b[0] - rub, b[1] + rub / 3), (b[0] + rub, b[1])]
        x, y = self.to_css(*path[0])
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
        for p, q in zip(path, path[1:]):
            for i in range(1, steps + 1):
                t = i / steps
                x, y = self.to_css(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
                self.b.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
                time.sleep(0.02)
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, name, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.b.call("Input.dispatchKeyEvent", type=kind, key=name, code=name, windowsVirtualKeyCode=code,
                        nativeVirtualKeyCode=code)

    def outside(self, action, located):
        """Does what a script's `outside ACTION` line asks, then tells the
        script; an action it does not know is left undone (the line fails)."""
        if action == "touch-drag" and len(located) >= 2:
            t0 = time.time()
            self.touch_drag(located[-2], located[-1])
            self.key("Escape", 27)
            self.say("play: touch-drag done in %.1f s" % (time.time() - t0))
        else:
            self.say("play: cannot do \"%s\" here" % action)
            return
        self.b.evaluate("Module.ccall('makeover_outside_done', null, ['string'], [%s])" % json.dumps(action))

    def play(self, url, timeout, before=None):
        """Loads the page and waits for the run's end; returns its status.
        `before` is a script file the page runs before its own (a page's
        host, as an embedding page defines it)."""
        self.viewport()
        added = None
        if before:
            added = self.b.call("Page.addScriptToEvaluateOnNewDocument",
                                source=before.read_text(encoding="utf-8"))["identifier"]
        try:
            self.b.call("Page.navigate", url=url)
            return self.wait_end(timeout)
        finally:
            if added:
                self.b.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added)

    def wait_end(self, timeout):
        located = []
        deadline = time.time() + timeout
        while time.time() < deadline:
            for ev in self.b.pump(0.5):
                line = None
                if ev["method"] == "Runtime.consoleAPICalled":
                    line = " ".join(str(a.get("value", a.get("description", ""))) for a in ev["params"]["args"])
                elif ev["method"] == "Runtime.exceptionThrown":
                    d = ev["params"]["exceptionDetails"]
                    line = "page error: " + d.get("exception", {}).get("description", d.get("text", ""))
                if line is None:
                    continue
                self.output.append(line)
                if self.verbose or not line.startswith("script: locate"):
                    self.say(line)
                m = re.match(r"script: locate \S+ (-?[0-9.]+),(-?[0-9.]+)", line)
                if m:
                    located.append((float(m.group(1)), float(m.group(2))))
                m = re.match(r"script: outside (\S+)$", line.strip())
                if m:
                    self.outside(m.group(1), located)
                m = re.match(r"makeover: ended with status (\d+)", line)
                if m:
                    return int(m.group(1))
                if line.startswith("page error:"):
                    return 3
        self.say("play: the page did not end the run within %d s" % timeout)
        return 4

    def wait_kept(self, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.b.evaluate("Module.dataKept === true"):
                return True
            self.b.pump(0.1)
        return False

    def collect(self, data, prefix):
        if not self.out:
            return
        files = self.b.evaluate("""(() => {
          const FS = Module.FS, out = {};
          const walk = (dir, rel) => FS.readdir(dir).forEach(n => {
            if (n === '.' || n === '..') return;
            const p = dir + '/' + n, st = FS.stat(p);
            if (FS.isDir(st.mode)) walk(p, rel + n + '/');
            else if (n.endsWith('.png')) {
              const b = FS.readFile(p); let s = '';
              for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
              out[rel + n] = btoa(s);
            }
          });
          walk('/data/%s', '');
          return out;
        })()""" % data)
        self.out.mkdir(parents=True, exist_ok=True)
        for name, b64 in (files or {}).items():
            target = self.out / (prefix + name.replace("/", "_"))
            target.write_bytes(base64.b64decode(b64))


def all_cases():
    """The flow scripts with the arguments ctest gives them natively, and the
    web's own (tests/web)."""
    cases = []
    consent = ["consent=yes"]

    def case(name, first, then=None, lang="en", query=None, **more):
        cases.append(dict(name=name, first=first, then=then, lang=lang,
                          query=consent if query is None else query, **more))

    for s in sorted(SCRIPTS.glob("*.txt")):
        if s.name == "CMakeLists.txt":
            continue
        if s.name.startswith("demo_"):
            continue  # the demo scene is a test build's, not the page's
        case(s.stem, s, lang="zh" if s.stem.endswith("_zh") else "en")
    for lang in ("en", "zh"):
        case("progress_kept_after_reload_" + lang, SCRIPTS / "restart/progress.txt",
             SCRIPTS / "restart/after_restart.txt", lang)
        for flow in ("strokes", "finish"):
            case("makeover_%s_%s" % (flow, lang), SCRIPTS / ("makeover/%s_%s.txt" % (flow, lang)), lang=lang)
        case("consent_ok_" + lang, SCRIPTS / ("consent/ok_%s.txt" % lang), SCRIPTS / "consent/second_launch.txt",
             lang, [])
    case("consent_privacy", SCRIPTS / "consent/privacy.txt", SCRIPTS / "consent/after_privacy.txt", query=[])
    case("shell_settings_restart", SCRIPTS / "shell_settings.txt", SCRIPTS / "shell/settings_after_restart.txt")
    for kind in ("all_true", "all_false", "unreadable"):
        case("channel_" + kind, SCRIPTS / ("channel/%s.txt" % kind),
             query=consent + ["channel=/tests/scripts/channel/%s.json" % kind])
    case("unsaved_notice_zh", SCRIPTS / "unsaved/notice_zh.txt", lang="zh", skip="needs a broken data folder")
    case("web_reload_keeps_progress", WEB / "reload_play.txt", WEB / "reload_check.txt")
    case("web_touch_paints_the_lips", WEB / "touch_lips.txt")
    case("web_page_host_pays_a_watched_video", WEB / "page_host.txt", before=WEB / "page_host.js")
    case("web_failing_line", WEB / "fails.txt", status=1,
         output=r"fails\.txt:3: expected text \"12345\" on MainPanel\.coins, found \"0\"")
    case("web_malformed_line", SCRIPTS / "broken/malformed.txt", status=2,
         output=r"malformed\.txt:4: tap takes 1 argument, got 0")
    return [c for c in cases if not c.get("skip")]


def play_case(page, base, c, args, size, say):
    """Plays one case of --all on `page`; true when it passed."""
    run = Run(page, size, args.scale, args.out and args.out / c["name"], args.verbose, say)
    if c.get("page"):
        return run.play(base + c["page"], 120) == 0
    data = re.sub(r"[^A-Za-z0-9_-]", "_", c["name"])[:60]
    status = run.play(page_url(base, c["first"], c["lang"], data, True, c["query"]), args.timeout, c.get("before"))
    run.collect(data, "")
    if status == 0 and c["then"]:
        status = run.play(page_url(base, c["then"], c["lang"], data, False, c["query"]), args.timeout) \
            if run.wait_kept() else 5
        run.collect(data, "then_")
    ok = fails_as_expected(run, status, c)
    if not ok:
        say("play: status %d" % status)
    return ok


def play_all(browser, base, cases, args, size):
    """Every case, on --jobs pages of the one browser at once; each case's
    output is printed in one piece when it ends."""
    start = time.time()
    # The longest first (by lines, screenshots weighing most), so that no
    # page is left with a long one at the end while the others stand idle.
    def weight(c):
        text = "".join(f.read_text(encoding="utf-8") for f in (c.get("first"), c.get("then")) if f)
        return len(text.splitlines()) + 20 * text.count("\nscreenshot ")
    todo = sorted(cases, key=weight, reverse=True)
    failed = []
    lock = threading.Lock()
    jobs = max(1, min(args.jobs, len(todo)))
    pages = [browser.page] + [browser.new_page() for _ in range(jobs - 1)]

    def worker(page):
        while True:
            with lock:
                if not todo:
                    return
                c = todo.pop(0)
            t0 = time.time()
            lines = []
            say = (lambda text: print(text, flush=True)) if jobs == 1 else lines.append
            try:
                ok = play_case(page, base, c, args, size, say)
            except Exception as e:  # a broken page connection fails the case, not the run
                lines.append("play: %s" % e)
                ok = False
            with lock:
                for line in lines:
                    print(line)
                print("play: %-40s %s (%.0f s)" % (c["name"], "ok" if ok else "FAILED", time.time() - t0),
                      flush=True)
                if not ok:
                    failed.append(c["name"])

    threads = [threading.Thread(target=worker, args=(p,)) for p in pages]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for p in pages[1:]:
        p.close()
    print("play: %d of %d flow scripts passed in the browser (%.0f s, %d pages at once)%s"
          % (len(cases) - len(failed), len(cases), time.time() - start, jobs,
             "; failed: " + ", ".join(sorted(failed)) if failed else ""), flush=True)
    return 1 if failed else 0


def default_jobs():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return os.cpu_count() or 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("script", nargs="?", type=pathlib.Path)
    ap.add_argument("--then", type=pathlib.Path)
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--only", help="with --all: the cases whose names match this regex")
    ap.add_argument("-j", "--jobs", type=int, default=default_jobs(),
                    help="with --all: pages played at once (default: the cores this may use)")
    ap.add_argument("--build", default=str(ROOT / "build-web"))
    ap.add_argument("--size", default="1080x1920", help="screen pixels (the page is this / --scale)")
    ap.add_argument("--scale", type=float, default=2.0, help="device pixel ratio")
    ap.add_argument("--lang")
    ap.add_argument("--consent", choices=("yes", "no"))
    ap.add_argument("--query", action="append", default=[], help="more of the page address (name=value)")
    ap.add_argument("--before", type=pathlib.Path, help="a script the page runs before its own (a page's host)")
    ap.add_argument("--expect-status", type=int, default=0)
    ap.add_argument("--expect-output", help="a regex the output must match")
    ap.add_argument("--out", type=pathlib.Path, help="where the saved pictures go")
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--page-shot", type=pathlib.Path,
                    help="a PNG of the whole browser page (letterbox included) when the first run ends")
    ap.add_argument("--measure", action="store_true",
                    help="print the seconds from loading the page to the run's end (bench/run)")
    args = ap.parse_args()
    # Stopped from outside: the browser still goes with it (finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    size = tuple(int(v) for v in args.size.split("x"))

    server = serve.start(args.build, ROOT)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = cdp.Browser()
    try:
        if not args.all:
            if not args.script:
                ap.error("a script, or --all")
            run = Run(browser, size, args.scale, args.out, args.verbose)
            extra = list(args.query) + (["consent=" + args.consent] if args.consent else [])
            t0 = time.time()
            status = run.play(page_url(base, args.script, args.lang, "play", True, extra), args.timeout, args.before)
            if args.measure:
                print("play: seconds %.2f" % (time.time() - t0), flush=True)
            if args.page_shot:
                shot = browser.call("Page.captureScreenshot", format="png")
                args.page_shot.write_bytes(base64.b64decode(shot["data"]))
            run.collect("play", "")
            if status == 0 and args.then:
                if not run.wait_kept():
                    print("play: the progress was not kept in the browser's storage", flush=True)
                    return 5
                t0 = time.time()
                status = run.play(page_url(base, args.then, args.lang, "play", False, extra), args.timeout)
                if args.measure:
                    print("play: seconds then %.2f" % (time.time() - t0), flush=True)
                run.collect("play", "then_")
            if args.expect_output and not re.search(args.expect_output, "\n".join(run.output)):
                print("play: the output does not match \"%s\"" % args.expect_output, flush=True)
                return 6
            if status != args.expect_status:
                print("play: status %d, expected %d" % (status, args.expect_status), flush=True)
                return status or 1
            return 0
        cases = [c for c in all_cases() if not args.only or re.search(args.only, c["name"])]
        # The HTTP status table, through the browser's fetch.
        if not args.only or re.search(args.only, "http_status_table"):
            cases.append(dict(name="http_status_table", page="http_table.html"))
        return play_all(browser, base, cases, args, size)
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
