#!/usr/bin/env python3
"""A stand-in of the service's web front for the client's end-to-end tests, over HTTPS on a
loopback port with a certificate it makes for 127.0.0.1 and localhost (the client is told to trust
that certificate through its settings; verification stays on).

Requests may come with or without the "/front" prefix of the secure base. Answers, an entry of
the --answers file first (see "other" below), else:
  POST /auth/status   {"status": "<--status>", "token": "<a session token for the body's account>"};
                      later requests may carry "token:<token>" in place of the password
  POST /seen          the id of the body's second line (the account's seen news)
  POST /register      201 "created"
  GET  /news          the text of --news (re-read on each request; none: empty)
  GET  /version       the text of --version (re-read on each request), when given
  other               the --answers file's entry "METHOD PATH" (JSON: {"METHOD PATH": [status, text]},
                      or [status, text, {"Header": "value"}] with headers such as a redirect's
                      Location, where "{port}" stands for this front's port; re-read on each
                      request), else what --upstream (a plain loopback front, such as the test
                      server's stand-in) answers, else 404
Every request is appended to --record as one JSON line {"method", "path", "body"}.
On start it prints "web=PORT cert=FILE" and a line feed."""
import argparse
import datetime
import http.server
import ipaddress
import json
import os
import ssl
import sys
import secrets
import threading
import urllib.error
import urllib.request


def make_certificate(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.now(datetime.timezone.utc)
    cert = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(minutes=5))
        .not_valid_after(now + datetime.timedelta(days=1))
        .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1")),
                                                    x509.DNSName("localhost")]), critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(key, hashes.SHA256())
    )
    cert_file = os.path.join(folder, "web-cert.pem")
    key_file = os.path.join(folder, "web-key.pem")
    with open(key_file, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8, serialization.NoEncryption()))
    with open(cert_file, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    return cert_file, key_file


def read_text(path):
    if not path:
        return ""
    try:
        with open(path, "r", encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--folder", default=".", help="where the certificate and its key are written")
    p.add_argument("--status", default="prereg", help="the account status word")
    p.add_argument("--news", default=None, help="file whose text answers GET /news")
    p.add_argument("--version", default=None, help="file whose text answers GET /version")
    p.add_argument("--answers", default=None, help="JSON file of further answers")
    p.add_argument("--record", default=None)
    p.add_argument("--timeout", type=float, default=300.0)
    p.add_argument("--plain", action="store_true", help="plain HTTP instead (a recorder of what reaches it)")
    p.add_argument("--upstream", default=None, help="plain loopback front that answers the other requests")
    args = p.parse_args()
    lock = threading.Lock()
    tokens = {}  # account -> its session token

    class Front(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def answer(self, status, text="", headers=None):
            body = text.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            for name, value in (headers or {}).items():
                self.send_header(name, value.replace("{port}", str(self.server.server_address[1])))
            self.end_headers()
            self.wfile.write(body)

        def route(self, method):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
            path = self.path[len("/front"):] if self.path.startswith("/front/") else self.path
            if args.record:
                with lock, open(args.record, "a", encoding="utf-8") as f:
                    f.write(json.dumps({"method": method, "path": path, "body": body}) + "\n")
            # An entry of the answers file comes first: a test may make any path answer as it
            # likes (a redirect of a password-carrying post, say).
            if args.answers:
                try:
                    table = json.loads(read_text(args.answers) or "{}")
                except ValueError:
                    table = {}
                got = table.get(f"{method} {path}")
                if got:
                    return self.answer(int(got[0]), got[1], got[2] if len(got) > 2 else None)
            if method == "POST" and path == "/auth/status":
                account = body.split("\n", 1)[0]
                with lock:
                    token = tokens.setdefault(account, secrets.token_urlsafe(24))
                return self.answer(200, json.dumps({"status": args.status, "token": token}))
            if method == "POST" and path == "/seen":
                lines = body.split("\n")
                return self.answer(200, lines[1] if len(lines) > 1 else "0")
            if method == "POST" and path == "/register":
                return self.answer(201, "created\n")
            if method == "GET" and path == "/news":
                return self.answer(200, read_text(args.news))
            if method == "GET" and path == "/version" and args.version:
                return self.answer(200, read_text(args.version))
            if args.upstream:
                return self.forward(method, body)
            self.answer(404, "not here")

        def forward(self, method, body):
            request = urllib.request.Request(args.upstream + self.path, method=method,
                                             data=body.encode("utf-8") if method == "POST" else None)
            if method == "POST":
                request.add_header("Content-Type", "text/plain")
            try:
                with urllib.request.urlopen(request, timeout=10) as got:
                    return self.answer(got.status, got.read().decode("utf-8", "replace"))
            except urllib.error.HTTPError as e:
                return self.answer(e.code, e.read().decode("utf-8", "replace"))
            except OSError:
                return self.answer(502, "upstream unreachable")

        def do_GET(self):
            self.route("GET")

        def do_POST(self):
            self.route("POST")

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Front)
    server.daemon_threads = True
    cert_file = "-"
    if not args.plain:
        cert_file, key_file = make_certificate(args.folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert_file, key_file)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"web={server.server_address[1]} cert={cert_file}", flush=True)
    stopper = threading.Timer(args.timeout, server.shutdown)
    stopper.daemon = True
    stopper.start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
