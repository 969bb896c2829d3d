#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 Cuebolt developers
# The product web site's stand-in, on 127.0.0.1, used as the HTTP proxy by the tests.
#   version_server.py <folder>
# Writes the port it listens on to <folder>/port, appends every request target to
# <folder>/requests and its Cache-Control header (an empty line for none) to
# <folder>/cache-control, and answers every GET from the folder:
#   <folder>/silent exists   -> never answers
#   <folder>/size holds N    -> N bytes of "9", with no length announced
#   otherwise                -> the bytes of <folder>/body (empty when there is none), with the
#                               status in <folder>/status (200 when there is none)
import http.server
import os
import sys
import time

folder = sys.argv[1]


def path(name):
    return os.path.join(folder, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        with open(path("cache-control"), "a") as headers:
            headers.write(self.headers.get("Cache-Control", "") + "\n")
        with open(path("requests"), "a") as requests:
            requests.write(self.path + "\n")
        if os.path.exists(path("silent")):
            time.sleep(3600)
            return
        status = 200
        if os.path.exists(path("status")):
            with open(path("status")) as f:
                status = int(f.read())
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        if os.path.exists(path("size")):
            with open(path("size")) as size:
                remaining = int(size.read())
            self.end_headers()
            chunk = b"9" * 65536
            try:
                while remaining > 0:
                    self.wfile.write(chunk[: min(remaining, len(chunk))])
                    remaining -= len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        body = b""
        if os.path.exists(path("body")):
            with open(path("body"), "rb") as f:
                body = f.read()
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(path("port.tmp"), "w") as port:
    port.write(str(server.server_address[1]))
os.rename(path("port.tmp"), path("port"))
server.serve_forever()
