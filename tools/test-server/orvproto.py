"""The game protocol as a server speaks it: settings, framing and the session cipher.

Written from the protocol description on its own, apart from the client's C++ code, so that a
mistake on one side shows up as a failed test instead of being mirrored on the other.

Directions, seen from the server:
  * packets from the client: C1/C2 carry a chained XOR over the bytes after the code; C3/C4 are in
    addition block-enciphered with the client's sending keys. `ClientReader` undoes both.
  * packets to the client: C1/C2 go plain; C3/C4 are block-enciphered so that the client's
    receiving keys decipher them. `ServerWriter` does that.
"""
import os
import re
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULTS = os.path.join(ROOT, "src", "settings", "defaults.inc")


# ---------------------------------------------------------------------------------------------
# Settings: the client's built-in defaults, replaced by the ORV_SETTINGS file like the client does.

def load_settings(defaults_path=DEFAULTS, override_path=None):
    values = {}
    with open(defaults_path, encoding="utf-8") as f:
        text = f.read()
    for m in re.finditer(r'ORV_SETTING\(\s*"([^"]+)"\s*,\s*"([^"]*)"', text):
        values[m.group(1)] = m.group(2)
    path = override_path if override_path is not None else os.environ.get("ORV_SETTINGS")
    if path:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#") or "=" not in line:
                    continue
                name, value = line.split("=", 1)
                name = name.strip()
                if name in values:
                    values[name] = value.strip()
    return values


def hex_bytes(text):
    return bytes.fromhex(text.replace(",", " ").replace(":", " "))


def numbers(text):
    return [int(w, 0) for w in text.replace(",", " ").split()]


@dataclass
class Keys:
    """One direction's block keys as used by whoever enciphers or deciphers with them."""
    moduli: list
    multipliers: list
    masks: list
    chain_key: bytes = b""


@dataclass
class Protocol:
    settings: dict
    check_f: int = 0
    check_g: int = 0
    login_key: bytes = b""
    chat_ticket_key: bytes = b""  # the chat-room format's two scramblings
    chat_line_key: bytes = b""
    client_serial: str = ""
    brand_mark: str = ""
    label: str = ""

    def __post_init__(self):
        s = self.settings
        self.check_f, self.check_g = hex_bytes(s["net.cipher.check_bytes"])
        self.login_key = hex_bytes(s["net.login.xor_key"])
        # The chat-room format scrambles with the login fields' key unless it has keys of its own.
        self.chat_ticket_key = hex_bytes(s["net.chat_room.ticket_key"]) or self.login_key
        self.chat_line_key = hex_bytes(s["net.chat_room.line_key"]) or self.login_key
        self.client_serial = s["net.login.client_serial"]
        self.brand_mark = s["net.proof.brand_mark"]
        self.label = s["net.proof.label"]

    def _set(self, direction, number):
        base = f"net.cipher.{direction}{number}"
        s = self.settings
        chain = hex_bytes(s[base + ".chain_key"]) if direction == "send" else b""
        return Keys(numbers(s[base + ".moduli"]), numbers(s[base + ".multipliers"]),
                    numbers(s[base + ".masks"]), chain)

    def client_send_keys(self, number):
        """What the server needs to read what the client sent with its set `number`."""
        k = self._set("send", number)
        inverse = [pow(m, -1, mod) for m, mod in zip(k.multipliers, k.moduli)]
        return Keys(k.moduli, inverse, k.masks, k.chain_key)

    def client_receive_keys(self, number):
        """What the server enciphers with so that the client's set `number` deciphers it."""
        k = self._set("recv", number)
        inverse = [pow(m, -1, mod) for m, mod in zip(k.multipliers, k.moduli)]
        return Keys(k.moduli, inverse, k.masks)


def settings_protocol(override_path=None):
    return Protocol(load_settings(override_path=override_path))


# ---------------------------------------------------------------------------------------------
# The 8 -> 11 byte block stage.

def _pack18(values):
    """Four 18-bit values into 9 bytes; each value goes low byte, second byte, bit 17, bit 16."""
    bits = ""
    for v in values:
        bits += format(v & 0xFF, "08b") + format((v >> 8) & 0xFF, "08b")
        bits += str((v >> 17) & 1) + str((v >> 16) & 1)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, 72, 8))


def _unpack18(nine):
    bits = "".join(format(b, "08b") for b in nine)
    values = []
    for k in range(4):
        chunk = bits[18 * k:18 * k + 18]
        low, second = int(chunk[0:8], 2), int(chunk[8:16], 2)
        b17, b16 = int(chunk[16]), int(chunk[17])
        values.append(low | (second << 8) | (b17 << 17) | (b16 << 16))
    return values


def encipher_block(keys, chunk, check_f, check_g):
    n = len(chunk)
    assert 1 <= n <= 8
    plain = bytes(chunk) + bytes(8 - n)
    words = [plain[2 * i] | (plain[2 * i + 1] << 8) for i in range(4)]
    M = 0xFFFFFFFF
    e = []
    prev = 0
    for i in range(4):
        x = words[i] ^ keys.masks[i]
        if i:
            x ^= prev & 0xFFFF
        val = ((x * keys.multipliers[i]) & M) % keys.moduli[i]
        e.append(val)
        prev = val
    f = [e[i] ^ keys.masks[i] ^ (e[i + 1] & 0xFFFF) for i in range(3)] + [e[3]]
    out = bytearray(_pack18(f))
    c = check_f
    for b in plain:
        c ^= b
    out.append(n ^ c ^ check_g)
    out.append(c)
    return bytes(out)


def decipher_block(keys, block, check_f, check_g):
    """Returns the plain bytes the block carries, or None when its check bytes are wrong."""
    d = _unpack18(block[:9])
    M = 0xFFFFFFFF
    for i in (2, 1, 0):
        d[i] ^= keys.masks[i] ^ (d[i + 1] & 0xFFFF)
    words = []
    for i in range(4):
        w = ((d[i] * keys.multipliers[i]) & M) % keys.moduli[i]
        w ^= keys.masks[i]
        if i:
            w ^= d[i - 1] & 0xFFFF
        words.append(w & 0xFFFF)
    plain = b"".join(bytes([w & 0xFF, w >> 8]) for w in words)
    n = block[9] ^ block[10] ^ check_g
    x = 0
    for b in plain:
        x ^= b
    if n > 8 or x ^ block[10] != check_f:
        return None
    return plain[:n]


# ---------------------------------------------------------------------------------------------
# Whole packets.

def header_length(head):
    return 2 if head in (0xC1, 0xC3) else 3


def with_size(head, body_from_code):
    """A packet of the given head around the bytes from its code on, with the size filled in."""
    if head in (0xC1, 0xC3):
        size = 2 + len(body_from_code)
        if size > 255:
            raise ValueError(f"{size} bytes do not fit a one-byte size")
        return bytes([head, size]) + bytes(body_from_code)
    size = 3 + len(body_from_code)
    return bytes([head, size >> 8, size & 0xFF]) + bytes(body_from_code)


class ProtocolError(Exception):
    pass


@dataclass
class ServerWriter:
    """Enciphers the server's C3/C4 packets for the client; C1/C2 pass as they are."""
    protocol: Protocol
    keys: Keys
    serial: int = 0

    def encode(self, packet):
        packet = bytes(packet)
        head = packet[0]
        if head not in (0xC3, 0xC4):
            return packet
        h = header_length(head)
        s = bytes([self.serial]) + packet[h:]
        self.serial = (self.serial + 1) & 0xFF
        blocks = b"".join(encipher_block(self.keys, s[i:i + 8], self.protocol.check_f, self.protocol.check_g)
                          for i in range(0, len(s), 8))
        total = h + len(blocks)
        if head == 0xC3:
            return bytes([head, total & 0xFF]) + blocks
        return bytes([head, total >> 8, total & 0xFF]) + blocks


@dataclass
class ClientReader:
    """Splits the client's byte stream into packets and undoes the cipher and the chained XOR."""
    protocol: Protocol
    keys: Keys
    serial: int = 0
    buffer: bytearray = field(default_factory=bytearray)

    def feed(self, data):
        self.buffer += data

    def next_packet(self):
        """The next whole plain packet, or None when more bytes are needed."""
        b = self.buffer
        if len(b) < 2:
            return None
        head = b[0]
        if head not in (0xC1, 0xC2, 0xC3, 0xC4):
            raise ProtocolError(f"bad head {head:#04x}")
        h = header_length(head)
        if len(b) < h:
            return None
        size = b[1] if h == 2 else (b[1] << 8) | b[2]
        size = max(size, h)
        if len(b) < size:
            return None
        wire = bytes(b[:size])
        del b[:size]
        return self.decode(wire)

    def decode(self, wire):
        head = wire[0]
        h = header_length(head)
        packet = bytearray(wire)
        if head in (0xC3, 0xC4):
            if (len(wire) - h) % 11:
                raise ProtocolError("enciphered part is not whole blocks")
            s = bytearray()
            for i in range(h, len(wire), 11):
                part = decipher_block(self.keys, wire[i:i + 11], self.protocol.check_f, self.protocol.check_g)
                if part is None:
                    raise ProtocolError("bad block check bytes")
                s += part
            if not s or s[0] != self.serial:
                raise ProtocolError(f"serial {s[0] if s else None} where {self.serial} was due")
            self.serial = (self.serial + 1) & 0xFF
            packet = bytearray(wire[:h]) + s[1:]
            if h == 2:
                packet[1] = len(packet) & 0xFF
            else:
                packet[1], packet[2] = len(packet) >> 8, len(packet) & 0xFF
        # Undo the chained XOR: each byte was XORed with the key and the previous wire byte.
        start = h + 1
        key = self.keys.chain_key
        plain = bytearray(packet)
        for i in range(start, len(packet)):
            plain[i] = packet[i] ^ key[i % 32] ^ packet[i - 1]
        return bytes(plain)


def read_plain_packets(data):
    """Splits plain server-style framing (no cipher) into packets; returns (packets, rest)."""
    packets = []
    b = bytearray(data)
    while len(b) >= 2:
        h = header_length(b[0])
        if len(b) < h:
            break
        size = max(b[1] if h == 2 else (b[1] << 8) | b[2], h)
        if len(b) < size:
            break
        packets.append(bytes(b[:size]))
        del b[:size]
    return packets, bytes(b)


def scrambled(text_bytes, width, key):
    field_bytes = bytes(text_bytes[:width]) + bytes(max(0, width - len(text_bytes)))
    return bytes(b ^ key[i % 3] for i, b in enumerate(field_bytes))


def unscramble_text(field_bytes, key):
    plain = bytes(b ^ key[i % 3] for i, b in enumerate(field_bytes))
    return plain.split(b"\0", 1)[0]


def field_text(data, start, width):
    return bytes(data[start:start + width]).split(b"\0", 1)[0].decode("utf-8", "replace")
