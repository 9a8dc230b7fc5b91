#!/usr/bin/python3
"""Serves the web build on 127.0.0.1 (standard library only).

  /            the page: build-web/index.html, .js, .wasm, .data
  /tests/      the repository's tests/ and bench/ (flow scripts for
  /bench/      tools/web/play.py)
  /http/...    answers for the HTTP status table (tests/web/http_table.txt):
               /http/status/N, text, big, endless, slow, redirect, loop,
               to-file, picture, nocors (tests/web/http_table.cpp)

Bodies go out gzip-compressed when the browser takes them, as a real host
would serve them, so the transfer sizes printed are what a visitor loads.
"""
import argparse
import gzip
import http.server
import os
import pathlib
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
import zlib

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8", ".json": "application/json",
         ".png": "image/png"}


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "makeover-serve"
    roots = {}
    compressed = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("SERVE_LOG"):
            sys.stderr.write("serve: " + fmt % args + "\n")

    def send_body(self, code, body, ctype, extra=None):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Cache-Control", "no-cache")
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        if path.startswith("/http/"):
            return self.http_case(path[len("/http/"):], urllib.parse.parse_qs(url.query))
        if path == "/":
            path = "/index.html"
        for prefix, root in self.roots.items():
            if not path.startswith(prefix):
                continue
            rel = path[len(prefix):]
            file = (root / rel).resolve()
            # Nothing outside the served folders, whatever the address says.
            if root not in file.parents or not file.is_file():
                break
            return self.send_file(file)
        self.send_body(404, b"not found\n", "text/plain")

    def send_file(self, file):
        # The browser asks again each time (no-cache), and an unchanged file
        # is answered with 304: the page's .wasm and .data come from the
        # browser's cache, and the compiled .wasm from its code cache.
        st = file.stat()
        tag = '"%x-%x"' % (st.st_mtime_ns, st.st_size)
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        body = file.read_bytes()
        extra = {"ETag": tag, "Vary": "Accept-Encoding"}
        if "gzip" in self.headers.get("Accept-Encoding", "") and file.suffix in (".js", ".wasm", ".data", ".html"):
            key = (str(file), file.stat().st_mtime)
            with self.lock:
                packed = self.compressed.get(key)
                if packed is None:
                    packed = gzip.compress(body, 6)
                    self.compressed[key] = packed
            body = packed
            extra["Content-Encoding"] = "gzip"
        self.send_body(200, body, TYPES.get(file.suffix, "application/octet-stream"), extra)

    def http_case(self, case, query):
        cors = {"Access-Control-Allow-Origin": "*"}
        if case.startswith("status/"):
            code = int(case.split("/")[1])
            return self.send_body(code, b"status %d\n" % code, "text/plain", cors)
        if case == "text":
            return self.send_body(200, b"hello from the server\n", "text/plain", cors)
        if case == "big":
            return self.send_body(200, b"x" * (300 * 1024), "text/plain", cors)
        if case == "slow":
            time.sleep(float(query.get("s", ["3"])[0]))
            return self.send_body(200, b"late\n", "text/plain", cors)
        if case == "redirect":
            return self.send_body(302, b"", "text/plain", dict(cors, Location="/http/text"))
        if case == "endless":
            # No length: only the reader's own cap stops it.
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            try:
                for _ in range(512):
                    self.wfile.write(b"y" * 16384)
            except OSError:
                pass
            return
        if case == "loop":
            return self.send_body(302, b"", "text/plain", dict(cors, Location="/http/loop"))
        if case == "to-file":
            return self.send_body(302, b"", "text/plain", dict(cors, Location="file:///etc/passwd"))
        if case == "picture":
            return self.send_body(200, tiny_png(), "image/png", cors)
        if case == "nocors":
            return self.send_body(200, b"no cors\n", "text/plain")
        self.send_body(404, b"no such case\n", "text/plain", cors)


def tiny_png(w=7, h=3):
    def chunk(kind, data):
        return struct.pack("!I", len(data)) + kind + data + struct.pack("!I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes([10, 20, 30, 255]) * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack("!IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def start(build, root, port=0):
    root = pathlib.Path(root).resolve()
    Handler.roots = {"/tests/": root / "tests", "/bench/": root / "bench", "/": pathlib.Path(build).resolve()}
    server = Server(("127.0.0.1", port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    here = pathlib.Path(__file__).resolve().parent
    root = here.parent.parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=str(root / "build-web"))
    ap.add_argument("--port", type=int, default=8080)
    args = ap.parse_args()
    if not (pathlib.Path(args.build) / "index.html").is_file():
        sys.exit("serve-web: no %s/index.html (run tools/build-web first)" % args.build)
    server = start(args.build, root, args.port)
    print("serve-web: the game is at http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
