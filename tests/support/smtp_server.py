#!/usr/bin/python3
"""SMTP server on the loopback for the mail tests (Debian's python3-aiosmtpd).

Writes each accepted message to the folder as NNNN.eml (the data, dot-stuffing undone),
NNNN.json (the message as Python's mail parser reads it: headers and body decoded) and NNNN.env
(first line the envelope sender, then one line per accepted recipient), the .env last.
Prints "PORT <n>" once it listens. Ends when its standard input closes.

  --refuse ADDR    refuse that recipient (550), case ignored; may be repeated
  --refuse-all     refuse every recipient
  --silent         accept connections and never answer
  --stall-data     take the envelope, then never answer the end of the message
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import socket

from aiosmtpd.smtp import SMTP

from server_lifetime import end_when_stdin_closes


class Handler:
    def __init__(self, folder, refuse, refuse_all, stall):
        self.folder = folder
        self.stall = stall
        self.refuse = {a.lower() for a in refuse}
        self.refuse_all = refuse_all
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse_all or address.lower() in self.refuse:
            return "550 5.1.1 <%s>: recipient refused" % address
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.stall:
            await asyncio.sleep(3600)
        self.count += 1
        base = os.path.join(self.folder, "%04d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(decoded(envelope.original_content), f, ensure_ascii=False)
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        os.replace(base + ".tmp", base + ".env")
        return "250 2.0.0 message %d accepted" % self.count


def decoded(data):
    try:
        m = email.message_from_bytes(data, policy=email.policy.default)
        return {
            "headers": {k: str(v) for k, v in m.items()},
            "charset": m.get_content_charset() or "",
            "body": m.get_content(),
        }
    except Exception as e:  # the test reports what the parser could not read
        return {"error": repr(e)}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--refuse-all", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--stall-data", action="store_true")
    a = p.parse_args()
    end_when_stdin_closes()

    if a.silent:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.0.1", 0))
        s.listen(16)
        print("PORT %d" % s.getsockname()[1], flush=True)
        held = []
        while True:
            conn, _ = s.accept()
            held.append(conn)  # kept open, never written to

    handler = Handler(a.folder, a.refuse, a.refuse_all, a.stall_data)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(
            lambda: SMTP(handler, decode_data=False, hostname="kdv-teste", loop=loop),
            "127.0.0.1",
            0,
        )
    )
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
