#!/usr/bin/env python3
"""Serves a built page folder on 127.0.0.1 as a static web host does:
gzip-compressed for browsers that accept it (HTML, scripts, WebAssembly).

Usage: web_serve.py FOLDER PORT (0 for a free one; the first line printed
names the address)
"""
import functools
import gzip
import http.server
import os
import sys

COMPRESSED_TYPES = {".html", ".js", ".wasm", ".css", ".json", ".svg", ".txt"}


class GzipHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    # Each file compressed once per version of it on the disk.
    compressed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.splitext(path)[1] not in COMPRESSED_TYPES or not os.path.isfile(path):
            return super().send_head()
        key = (path, os.stat(path).st_mtime_ns)
        if key not in self.compressed:
            with open(path, "rb") as file:
                self.compressed[key] = gzip.compress(file.read(), compresslevel=9, mtime=0)
        body = self.compressed[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Body(body)


class _Body:
    """The compressed bytes as the file object send_head hands back."""

    def __init__(self, body):
        self.body = body

    def read(self, *_):
        body, self.body = self.body, b""
        return body

    def close(self):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(GzipHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        port = server.server_address[1]
        print(f"Serving {folder} on http://127.0.0.1:{port}/ (gzip)", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
