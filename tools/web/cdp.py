"""A small DevTools-protocol client over a WebSocket (standard library only):
starts headless Chromium, sends commands, collects events."""
import base64
import json
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request


class WebSocket:
    def __init__(self, url, timeout=60):
        u = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((u.hostname, u.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           % (u.path, u.hostname, u.port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools closed the connection during the handshake")
            head += chunk
        head, self.buf = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("DevTools refused the WebSocket: %r" % head[:100])

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        if n < 126:
            hdr = struct.pack("!BB", 0x81, 0x80 | n)
        elif n < 65536:
            hdr = struct.pack("!BBH", 0x81, 0x80 | 126, n)
        else:
            hdr = struct.pack("!BBQ", 0x81, 0x80 | 127, n)
        self.sock.sendall(hdr + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buf) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack("!H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack("!Q", self._read(8))[0]
            payload = self._read(n)
            op = b0 & 0x0F
            if op == 0x8:
                raise ConnectionError("DevTools closed the WebSocket")
            if op in (0x9, 0xA):
                continue  # ping/pong
            message += payload
            if b0 & 0x80:
                return message.decode("utf-8", "replace")


class Page:
    """One tab of the browser, driven over a WebSocket of its own (so pages
    can be driven from threads of their own)."""

    def __init__(self, url, enable=True):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []
        if enable:
            self.call("Runtime.enable")
            self.call("Page.enable")

    def send(self, method, **params):
        """Sends a command without waiting for its answer (a finger's moves
        go at their own pace, whatever the page's frames take); the answer
        is skipped when it comes."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def call(self, method, **params):
        my = self.send(method, **params)
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"].get("message")))
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def pump(self, seconds):
        """Collects events for up to `seconds`; returns the ones that came
        (at once when some are already waiting)."""
        if not self.events:
            self.ws.sock.settimeout(max(0.01, seconds))
            try:
                msg = json.loads(self.ws.recv())
                if "method" in msg:
                    self.events.append(msg)
            except (socket.timeout, TimeoutError):
                pass
            finally:
                self.ws.sock.settimeout(60)
        out, self.events = self.events, []
        return out

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + r["exceptionDetails"].get("text", "exception"))
        return r.get("result", {}).get("value")

    def close(self):
        try:
            self.ws.sock.close()
        except OSError:
            pass


class Browser:
    """Headless Chromium, driven through the DevTools protocol: its first
    tab is `page` (and call/pump/evaluate go to it); new_page opens more."""

    def __init__(self, chromium=None):
        self.profile = tempfile.mkdtemp(prefix="makeover-chromium-")
        exe = chromium or shutil.which("chromium") or "/usr/bin/chromium"
        # Software WebGL (SwiftShader): a CI machine has no GPU.
        self.proc = subprocess.Popen(
            [exe, "--headless=new", "--no-sandbox", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
             "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
             "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
             "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.time() + 30
        while not port_file.exists() or len(port_file.read_text().split()) < 2:
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        self.port = int(port_file.read_text().split()[0])
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10) as r:
            targets = json.load(r)
        page = next(t for t in targets if t.get("type") == "page")
        self.page = Page(page["webSocketDebuggerUrl"])

    def new_page(self):
        """A tab in a window of its own: a tab behind another is hidden, and
        a hidden page gets no animation frames (the game would stand still)."""
        with urllib.request.urlopen("http://127.0.0.1:%d/json/version" % self.port, timeout=10) as r:
            browser = Page(json.load(r)["webSocketDebuggerUrl"], enable=False)
        try:
            target = browser.call("Target.createTarget", url="about:blank", newWindow=True)["targetId"]
        finally:
            browser.close()
        return Page("ws://127.0.0.1:%d/devtools/page/%s" % (self.port, target))

    def call(self, method, **params):
        return self.page.call(method, **params)

    def send(self, method, **params):
        return self.page.send(method, **params)

    def pump(self, seconds):
        return self.page.pump(seconds)

    def evaluate(self, expression):
        return self.page.evaluate(expression)

    def close(self):
        if getattr(self, "proc", None) and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
