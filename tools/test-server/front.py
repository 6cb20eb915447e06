"""A small stand-in of the service's web front for the client's tests, on a loopback port only
(plain HTTP: the client sends its purge-list and report requests over plain HTTP only to this
computer). GET /chat-purge answers the text of the purge file (re-read on each request; no file
answers an empty list); POST /report and POST /crash append the body to the report file and answer
201; POST /telemetry and POST /census (the session line and the run's census) are taken and
answered 200, so a demo's log carries no warning of a front that is not there; any other request
gets 404; GET /npcs answers the demo map's marks (demo/map_marks.tsv); GET /shop answers the cash
shop's catalogue (demo/cash_shop_catalogue.txt); GET /version answers the demo's version text
(DEMO_VERSION); the player card's paths and the wiki sync are front_cards.py's, the market's
(its showcase listings, a player's showcase, a kind's week of prices) front_market.py's."""
import http.server
import os
import threading

import front_cards
import front_market
from demo import cash_shop


MAP_MARKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo", "map_marks.tsv")

# Demo rule: the version answer the client asks on every visit to the login screen. Its world
# lines name the release stage of each kind of server (kind, stage); the demo opens every land on
# both, the last stage. It announces no maintenance and no platform build.
DEMO_VERSION = b"world\t500x\tENH\nworld\t1x\tENH\n"


def map_marks():
    """GET /npcs?map=&world=: the NPC and gate marks of the demo world's map, one TAB line each."""
    try:
        with open(MAP_MARKS, "rb") as f:
            return f.read()
    except OSError:
        return b""


def start_front(host, port, purge_file=None, report_file=None, log=print):
    class Front(http.server.BaseHTTPRequestHandler):
        def answer(self, status, body=b""):
            self.send_response(status)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            card = front_cards.answer_get(self.path)
            if card is None:
                card = front_market.answer_get(self.path)
            if card is not None:
                if self.path.startswith(("/market", "/stall/")):
                    log(f"front: {self.path.split('?', 1)[0]}, {len(card[1])} bytes")
                return self.answer(*card)
            if self.path.startswith("/npcs?"):
                return self.answer(200, map_marks())
            if self.path == "/version":
                return self.answer(200, DEMO_VERSION)
            if self.path == "/shop":
                text = cash_shop.catalogue_text()
                log(f"front: /shop, {len(text)} bytes")
                return self.answer(200, text)
            if self.path != "/chat-purge":
                return self.answer(404)
            text = b""
            if purge_file:
                try:
                    with open(purge_file, "rb") as f:
                        text = f.read()
                except OSError:
                    pass
            log(f"front: /chat-purge, {len(text)} bytes")
            self.answer(200, text)

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length)
            card = front_cards.answer_post(self.path, body)
            if card is not None:
                return self.answer(*card)
            if self.path in ("/telemetry", "/census"):
                log(f"front: {self.path}, {len(body)} bytes")
                return self.answer(200, b"ok")
            if self.path not in ("/report", "/crash"):
                return self.answer(404)
            if report_file:
                with open(report_file, "ab") as f:
                    f.write(body + b"\n")
            log(f"front: {self.path}, {len(body)} bytes")
            self.answer(201, b"thanks")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer((host, port), Front)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
