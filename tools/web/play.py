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
`log touch-drag` makes the driver drag a finger from A to B through the
DevTools protocol's touch events.
"""
import argparse
import base64
import pathlib
import re
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cdp  # noqa: E402
import serve  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCRIPTS = ROOT / "tests" / "scripts"


def page_url(base, script, lang, data, fresh, extra):
    q = ["data=" + data]
    if script:
        q.append("script=/scripts/" + script.resolve().relative_to(SCRIPTS).as_posix())
    if lang:
        q.append("lang=" + lang)
    if fresh:
        q.append("fresh=1")
    q.extend(extra)
    return base + "index.html?" + "&".join(q)


class Run:
    def __init__(self, browser, size, scale, out, verbose):
        self.b = browser
        self.w, self.h = size
        self.scale = scale
        self.out = out
        self.verbose = verbose
        self.output = []

    def viewport(self):
        self.b.call("Emulation.setDeviceMetricsOverride", width=round(self.w / self.scale),
                    height=round(self.h / self.scale), deviceScaleFactor=self.scale, mobile=True)
        self.b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def to_css(self, x, y):
        # Screen pixels (bottom-left origin) to the page's CSS pixels.
        return x / self.scale, (self.h - y) / self.scale

    def touch_drag(self, a, b, steps=24):
        (ax, ay), (bx, by) = self.to_css(*a), self.to_css(*b)
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": ax, "y": ay, "id": 1}])
        for i in range(1, steps + 1):
            t = i / steps
            self.b.call("Input.dispatchTouchEvent", type="touchMove",
                        touchPoints=[{"x": ax + (bx - ax) * t, "y": ay + (by - ay) * t, "id": 1}])
            time.sleep(0.03)
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def play(self, url, timeout):
        """Loads the page and waits for the run's end; returns its status."""
        self.viewport()
        self.b.call("Page.navigate", url=url)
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
                    print(line, flush=True)
                m = re.match(r"script: locate \S+ (-?[0-9.]+),(-?[0-9.]+)", line)
                if m:
                    located.append((float(m.group(1)), float(m.group(2))))
                if line.strip() == "script: touch-drag" and len(located) >= 2:
                    self.touch_drag(located[-2], located[-1])
                m = re.match(r"makeover: ended with status (\d+)", line)
                if m:
                    return int(m.group(1))
                if line.startswith("page error:"):
                    return 3
        print("play: the page did not end the run within %d s" % timeout, flush=True)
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
    """The flow scripts with the arguments ctest gives them natively."""
    cases = []
    consent = ["consent=yes"]
    for s in sorted(SCRIPTS.glob("*.txt")):
        if s.name.startswith("demo_"):
            continue  # the demo scene is a test build's, not the page's
        cases.append((s.stem, s, None, "zh" if s.stem.endswith("_zh") else "en", consent))
    for lang in ("en", "zh"):
        cases.append(("progress_kept_after_reload_" + lang, SCRIPTS / "restart/progress.txt",
                      SCRIPTS / "restart/after_restart.txt", lang, consent))
        for flow in ("strokes", "finish"):
            cases.append(("makeover_%s_%s" % (flow, lang), SCRIPTS / ("makeover/%s_%s.txt" % (flow, lang)),
                          None, lang, consent))
        cases.append(("consent_ok_" + lang, SCRIPTS / ("consent/ok_%s.txt" % lang),
                      SCRIPTS / "consent/second_launch.txt", lang, []))
    cases.append(("shell_settings_restart", SCRIPTS / "shell_settings.txt",
                  SCRIPTS / "shell/settings_after_restart.txt", "en", consent))
    for kind in ("all_true", "all_false", "unreadable"):
        cases.append(("channel_" + kind, SCRIPTS / ("channel/%s.txt" % kind), None, "en",
                      consent + ["channel=/scripts/channel/%s.json" % kind]))
    return cases


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("script", nargs="?", type=pathlib.Path)
    ap.add_argument("--then", type=pathlib.Path)
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--only", help="with --all: the cases whose names match this regex")
    ap.add_argument("--build", default=str(ROOT / "build-web"))
    ap.add_argument("--size", default="1080x1920", help="screen pixels (the page is this / --scale)")
    ap.add_argument("--scale", type=float, default=2.0, help="device pixel ratio")
    ap.add_argument("--lang")
    ap.add_argument("--consent", choices=("yes", "no"))
    ap.add_argument("--query", action="append", default=[], help="more of the page address (name=value)")
    ap.add_argument("--expect-status", type=int, default=0)
    ap.add_argument("--expect-output", help="a regex the output must match")
    ap.add_argument("--out", type=pathlib.Path, help="where the saved pictures go")
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))

    server = serve.start(args.build, SCRIPTS)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = cdp.Browser()
    try:
        if not args.all:
            if not args.script:
                ap.error("a script, or --all")
            run = Run(browser, size, args.scale, args.out, args.verbose)
            extra = list(args.query) + (["consent=" + args.consent] if args.consent else [])
            status = run.play(page_url(base, args.script, args.lang, "play", True, extra), args.timeout)
            run.collect("play", "")
            if status == 0 and args.then:
                if not run.wait_kept():
                    print("play: the progress was not kept in the browser's storage", flush=True)
                    return 5
                status = run.play(page_url(base, args.then, args.lang, "play", False, extra), args.timeout)
                run.collect("play", "then_")
            if args.expect_output and not re.search(args.expect_output, "\n".join(run.output)):
                print("play: the output does not match \"%s\"" % args.expect_output, flush=True)
                return 6
            if status != args.expect_status:
                print("play: status %d, expected %d" % (status, args.expect_status), flush=True)
                return status or 1
            return 0
        failed = []
        start = time.time()
        cases = [c for c in all_cases() if not args.only or re.search(args.only, c[0])]
        for name, first, then, lang, extra in cases:
            t0 = time.time()
            run = Run(browser, size, args.scale, args.out and args.out / name, args.verbose)
            data = re.sub(r"[^A-Za-z0-9_-]", "_", name)[:60]
            status = run.play(page_url(base, first, lang, data, True, extra), args.timeout)
            run.collect(data, "")
            if status == 0 and then:
                status = run.play(page_url(base, then, lang, data, False, extra), args.timeout) \
                    if run.wait_kept() else 5
            print("play: %-40s %s (%.0f s)" % (name, "ok" if status == 0 else "FAILED, status %d" % status,
                                                time.time() - t0), flush=True)
            if status != 0:
                failed.append(name)
        print("play: %d of %d flow scripts passed in the browser (%.0f s)%s"
              % (len(cases) - len(failed), len(cases), time.time() - start,
                 "; failed: " + ", ".join(failed) if failed else ""), flush=True)
        return 1 if failed else 0
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
