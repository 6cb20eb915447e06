"""The player card's share of the web front stand-in: what players made public (GET
/wiki-sync/<kind>/<name>; their showcases, GET /stall/<kind>/<name>, are front_market.py's), kudos
and reports (POST /kudos, /report-player with the client's five-line body: account, password or
"token:" and the session token a front before this one gave, server kind, target, word), and the wiki sync of the hero entering the world (POST /wiki-sync:
account, password, server kind, hero, mode; answered "on" or "off", the hero's share state, which
the modes "on" and "off" set and "status" only reads). Kudos and share states are kept for the
run. Each post is appended to the --record file as "front POST <path> <account> <kind> <target>
<word>", the password left out."""
import json
import threading
import urllib.parse

RECORD = None          # set by server.py: the --record file
ACCOUNTS = {}          # set by server.py: account -> password

KUDOS_WORDS = ("helpful", "fair", "party", "fighter", "funny")
REPORT_WORDS = ("cheating", "scam", "harassment", "name")

# Players with a public profile, by lower-case name: gear in the front's slot words.
PROFILES = {
    "rowan": {
        "inGame": {"equipment": True, "profile": True, "stall": True},
        "equipped": [
            {"slot": "main", "g": 0, "n": 0, "level": 7},
            {"slot": "off", "g": 6, "n": 0, "level": 3},
            {"slot": "boots", "g": 11, "n": 5, "level": 0},
        ],
        "class": {"name": "Blade Knight"},
        "level": 87,
    },
    "wren": {
        "inGame": {"equipment": True, "profile": True, "stall": True},
        "equipped": [
            {"slot": "main", "g": 0, "n": 0, "level": 0},
            {"slot": "off", "g": 6, "n": 0, "level": 0},
            {"slot": "boots", "g": 11, "n": 5, "level": 0},
        ],
        "class": {"name": "Knight"},
        "level": 12,
    },
}

_lock = threading.Lock()
_kudos = {}  # target (lower case) -> {"counts": {word: n}, "mine": set of words}
_shared = set()  # (account, server kind, hero) shared with the wiki


def _record(line):
    if RECORD:
        with _lock, open(RECORD, "a") as f:
            f.write(line + "\n")


def _session_token(line):
    """Whether the credential line is a session token ("token:<token>") in place of the password:
    the token a front in front of this one handed out (tools/test-web/web.py, as scripts/run puts
    it before the demo's), which this stand-in takes as it comes."""
    token = line[len("token:"):] if line.startswith("token:") else ""
    return bool(token) and len(token) <= 256 and all(c.isascii() and (c.isalnum() or c in "-._~") for c in token)


def _json(status, value):
    return status, json.dumps(value).encode()


def _profile(parts):
    if len(parts) != 4:
        return None
    name = urllib.parse.unquote(parts[3]).lower()
    return PROFILES.get(name)


def answer_get(path):
    parts = path.split("?", 1)[0].split("/")
    if path.startswith("/wiki-sync/"):
        p = _profile(parts)
        if p is None:
            return _json(404, {"error": "no such player"})
        return _json(200, p)
    return None


def answer_post(path, body):
    if path not in ("/kudos", "/report-player", "/wiki-sync"):
        return None
    lines = body.decode("utf-8", "replace").split("\n")
    if len(lines) != 5:
        return 400, b"five lines, please"
    account, password, kind, target, word = lines
    if ACCOUNTS and ACCOUNTS.get(account) != password and not _session_token(password):
        return 403, b"Who are you?"
    _record(f"front POST {path} {account} {kind} {target} {word}")
    if path == "/wiki-sync":
        if word not in ("status", "on", "off"):
            return 400, b"no such mode"
        with _lock:
            if word == "on":
                _shared.add((account, kind, target))
            elif word == "off":
                _shared.discard((account, kind, target))
            return 200, b"on" if (account, kind, target) in _shared else b"off"
    if path == "/report-player":
        return (200, b"thanks") if word in REPORT_WORDS else (400, b"no such reason")
    if target.lower() not in PROFILES:
        return 404, b""
    with _lock:
        k = _kudos.setdefault(target.lower(), {"counts": {w: 0 for w in KUDOS_WORDS}, "mine": set()})
        given = word.lstrip("-")
        if word and given not in KUDOS_WORDS:
            return 400, b"no such kind"
        if word.startswith("-") and given in k["mine"]:
            k["mine"].discard(given)
            k["counts"][given] -= 1
        elif word and not word.startswith("-") and given not in k["mine"]:
            k["mine"].add(given)
            k["counts"][given] += 1
        return _json(200, {"counts": k["counts"], "mine": sorted(k["mine"])})
