#!/usr/bin/python3
"""HTTP server on the loopback for the web-service tests (Python's standard library only).

Keeps every request whole, as received (request line, headers and body), as NNNN.req in the
folder. Answers from answers.json in the folder, read afresh for every request:

  {"/path": [{"status": 200, "body": "<base64>", "type": "text/xml", "delay_ms": 0,
              "silent": false, "location": ""}, ...]}

Each request to a path takes the next answer of its list and the last one repeats; a path
without answers gets 404. "silent" reads the request and never answers while the client stays.

A request whose target is an absolute address is a request to a proxy: with --proxy-user the
server demands those basic credentials (407 without them), then answers for the address's path
itself, whatever host the address names.

Prints "PORT <n>" once it listens. Ends when its standard input closes.
"""

import argparse
import base64
import json
import os
import socketserver
import threading
import time
import urllib.parse

from server_lifetime import end_when_stdin_closes

REASONS = {200: "OK", 301: "Moved Permanently", 302: "Found", 404: "Not Found",
           407: "Proxy Authentication Required", 500: "Internal Server Error"}


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, folder, proxy_user, proxy_password):
        super().__init__(("127.0.0.1", 0), Handler)
        self.folder = folder
        self.proxy_auth = None
        if proxy_user is not None:
            pair = ("%s:%s" % (proxy_user, proxy_password or "")).encode("utf-8")
            self.proxy_auth = b"Basic " + base64.b64encode(pair)
        self.lock = threading.Lock()
        self.count = 0
        self.taken = {}

    def record(self, raw):
        with self.lock:
            self.count += 1
            base = os.path.join(self.folder, "%04d" % self.count)
        with open(base + ".tmp", "wb") as f:
            f.write(raw)
        os.replace(base + ".tmp", base + ".req")

    def next_answer(self, path):
        try:
            with open(os.path.join(self.folder, "answers.json"), encoding="utf-8") as f:
                answers = json.load(f).get(path, [])
        except FileNotFoundError:
            answers = []
        if not answers:
            return {"status": 404, "body": ""}
        with self.lock:
            n = self.taken.get(path, 0)
            self.taken[path] = n + 1
        return answers[min(n, len(answers) - 1)]


class Handler(socketserver.BaseRequestHandler):
    def read_request(self):
        sock = self.request
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = sock.recv(65536)
            if not chunk:
                return None
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(body) < length:
            chunk = sock.recv(65536)
            if not chunk:
                break
            body += chunk
        return head, body

    def header(self, head, wanted):
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == wanted:
                return value.strip()
        return None

    def send(self, status, body=b"", ctype=b"text/xml", extra=()):
        lines = [b"HTTP/1.0 %d %s" % (status, REASONS.get(status, "Status").encode()),
                 b"Content-Type: " + ctype, b"Content-Length: %d" % len(body)]
        lines += list(extra)
        lines.append(b"Connection: close")
        self.request.sendall(b"\r\n".join(lines) + b"\r\n\r\n" + body)

    def handle(self):
        self.request.settimeout(120)
        try:
            got = self.read_request()
        except OSError:
            return
        if got is None:
            return
        head, body = got
        self.server.record(head + b"\r\n\r\n" + body)
        target = head.split(b"\r\n")[0].split(b" ")[1].decode("latin-1")
        if target.startswith("http://") or target.startswith("https://"):
            if (self.server.proxy_auth is not None and
                    self.header(head, b"proxy-authorization") != self.server.proxy_auth):
                self.send(407, b"", b"text/plain",
                          [b'Proxy-Authenticate: Basic realm="kdv"'])
                return
            target = urllib.parse.urlsplit(target).path
        path = target.split("?")[0]
        answer = self.server.next_answer(path)
        if answer.get("silent"):
            try:
                while self.request.recv(4096):
                    pass
            except OSError:
                pass
            return
        time.sleep(answer.get("delay_ms", 0) / 1000.0)
        extra = []
        if answer.get("location"):
            extra.append(b"Location: " + answer["location"].encode("latin-1"))
        self.send(answer.get("status", 200), base64.b64decode(answer.get("body", "")),
                  answer.get("type", "text/xml").encode("latin-1"), extra)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--proxy-user")
    p.add_argument("--proxy-password")
    a = p.parse_args()
    end_when_stdin_closes()
    server = Server(a.folder, a.proxy_user, a.proxy_password)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
