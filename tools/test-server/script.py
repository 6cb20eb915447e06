"""The test server's script format: what to send the client, and when.

    # a comment
    at world                  # a section: runs once, in order, when a character enters the world
      send C1 ** 0D "Hello"/10 "text"
      sleep 0.2
      expect C1 ?? D4         # waits (up to 5 s) until the client sends a matching packet
      await /tmp/gate 60      # waits (up to 60 s, 300 when not given) until the file exists
      close                   # closes the game connection
      chat-close              # ends every chat-room connection and stops listening for rooms
      chat-open               # listens for rooms again, on the same port
      helper-charge           # the helper state Paid: a minute of the settings the client stored last
      level Hero 400          # the character list's record of Hero says level 400 from now on
    when C1 ?? D4             # runs each time the client sends a matching packet
      send C1 ** 15 02 00 10 20

Sections: `at connect` (after the game server's greeting), `at login` (after a successful login),
`at world` (after the pick answer), `when PATTERN`. Lines of a section are indented or simply follow
its header. Byte syntax for `send`: hexadecimal bytes; `**` is the size (one byte for C1/C3, two for
C2/C4), filled in; `"text"` is the text's UTF-8 bytes; `"text"/N` is the text cut or zero-padded to N
bytes; `le16:N`, `be16:N`, `le32:N`, `be32:N` write a number. C3/C4 packets are enciphered on the way
out. Patterns: hexadecimal bytes with `??` for any byte, matched against the start of the client's
plain packet.
"""
import re
from dataclasses import dataclass, field


class ScriptError(Exception):
    pass


@dataclass
class Step:
    verb: str
    data: bytes = b""
    pattern: list = field(default_factory=list)
    seconds: float = 0.0
    path: str = ""
    number: int = 0
    line: int = 0


@dataclass
class Script:
    at: dict = field(default_factory=dict)        # name -> [Step]
    when: list = field(default_factory=list)      # [(pattern, [Step])]


def parse_bytes(tokens, line):
    out = bytearray()
    size_at = None
    for tok in tokens:
        if tok == "**":
            size_at = len(out)
            out.append(0)
            continue
        m = re.fullmatch(r"(le16|be16|le32|be32):(-?\w+)", tok)
        if m:
            kind, value = m.group(1), int(m.group(2), 0)
            width = 2 if kind.endswith("16") else 4
            out += (value & ((1 << (8 * width)) - 1)).to_bytes(width, "little" if kind.startswith("le") else "big")
            continue
        m = re.fullmatch(r'"(.*)"(?:/(\d+))?', tok, re.S)
        if m:
            text = m.group(1).encode("utf-8")
            if m.group(2):
                width = int(m.group(2))
                text = text[:width] + bytes(max(0, width - len(text)))
            out += text
            continue
        if re.fullmatch(r"[0-9A-Fa-f]{2}", tok):
            out.append(int(tok, 16))
            continue
        raise ScriptError(f"line {line}: cannot read {tok!r}")
    if size_at is not None:
        if not out:
            raise ScriptError(f"line {line}: no head")
        if out[0] in (0xC2, 0xC4):
            if size_at != 1:
                raise ScriptError(f"line {line}: ** must follow the head")
            out.insert(2, 0)
            n = len(out)
            out[1], out[2] = n >> 8, n & 0xFF
        else:
            if len(out) > 255:
                raise ScriptError(f"line {line}: {len(out)} bytes do not fit a C1/C3 size")
            out[size_at] = len(out)
    return bytes(out)


def parse_pattern(tokens, line):
    pattern = []
    for tok in tokens:
        if tok == "??":
            pattern.append(None)
        elif re.fullmatch(r"[0-9A-Fa-f]{2}", tok):
            pattern.append(int(tok, 16))
        else:
            raise ScriptError(f"line {line}: bad pattern byte {tok!r}")
    if not pattern:
        raise ScriptError(f"line {line}: empty pattern")
    return pattern


def matches(pattern, packet):
    return len(packet) >= len(pattern) and all(p is None or p == b for p, b in zip(pattern, packet))


def parse_script(text):
    script = Script()
    current = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0] if '"' not in raw else _strip_comment(raw)
        line = line.strip()
        if not line:
            continue
        tokens = _tokens(line, number)
        word = tokens[0]
        if word == "at":
            if len(tokens) != 2 or tokens[1] not in ("connect", "login", "world"):
                raise ScriptError(f"line {number}: want 'at connect|login|world'")
            current = script.at.setdefault(tokens[1], [])
        elif word == "when":
            steps = []
            script.when.append((parse_pattern(tokens[1:], number), steps))
            current = steps
        else:
            if current is None:
                raise ScriptError(f"line {number}: a step outside any section")
            if word == "send":
                current.append(Step("send", data=parse_bytes(tokens[1:], number), line=number))
            elif word == "sleep":
                current.append(Step("sleep", seconds=float(tokens[1]), line=number))
            elif word == "expect":
                current.append(Step("expect", pattern=parse_pattern(tokens[1:], number), line=number))
            elif word == "await":
                if len(tokens) not in (2, 3):
                    raise ScriptError(f"line {number}: want 'await PATH [SECONDS]'")
                seconds = float(tokens[2]) if len(tokens) == 3 else 300.0
                current.append(Step("await", path=tokens[1], seconds=seconds, line=number))
            elif word == "level":
                if len(tokens) != 3 or not tokens[2].isdigit():
                    raise ScriptError(f"line {number}: want 'level NAME LEVEL'")
                current.append(Step("level", path=tokens[1], number=int(tokens[2]), line=number))
            elif word in ("close", "mute", "chat-close", "chat-open", "helper-charge"):
                current.append(Step(word, line=number))
            else:
                raise ScriptError(f"line {number}: unknown step {word!r}")
    return script


def _strip_comment(raw):
    """Cuts a comment that starts outside quotes."""
    quoted = False
    for i, c in enumerate(raw):
        if c == '"':
            quoted = not quoted
        elif c == "#" and not quoted:
            return raw[:i]
    return raw


def _tokens(line, number):
    """Splits at white space; a double-quoted text (with an optional /N after it) is one token."""
    tokens, i = [], 0
    while i < len(line):
        if line[i].isspace():
            i += 1
            continue
        j = i
        if line[i] == '"':
            j = line.find('"', i + 1)
            if j < 0:
                raise ScriptError(f"line {number}: unclosed quote")
            j += 1
        while j < len(line) and not line[j].isspace():
            j += 1
        tokens.append(line[i:j])
        i = j
    return tokens
