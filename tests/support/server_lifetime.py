"""What the tests' loopback servers share: they end when the test closes their standard input."""

import os
import sys
import threading


def end_when_stdin_closes():
    def wait():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=wait, daemon=True).start()
