#!/usr/bin/env python3
"""A scriptable connect server, game server and chat-room server on loopback ports.

It speaks the connect dialogue with a signed server proof, login with result codes, the character
list with create, delete and pick, world entry, logout, and sends scripted packets (see script.py
and README.md), or plays the demo world (--demo, see demo/). Every packet the client sends is
written, deciphered, to the --record file.

Prints "ready connect=PORT game=PORT chat=PORT" on standard output once it listens, and stops by
itself after --timeout seconds.
"""
import argparse
import os
import socket
import sys
import threading
import time

import demo
import letterbox
from character_file import CharacterFile
from demo import keep as demo_keep
import orvproto
import script as scripting
import front_cards
from front import start_front

HERE = os.path.dirname(os.path.abspath(__file__))


class Recorder:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None

    def write(self, line, packet):
        if self.file:
            with self.lock:
                self.file.write(f"{line} {packet.hex(' ')}\n")
                self.file.flush()


def log(text):
    print(f"test-server: {text}", file=sys.stderr, flush=True)


def recv_some(conn):
    try:
        return conn.recv(65536)
    except (ConnectionResetError, OSError):
        return b""


def load_signing_key(path):
    from cryptography.hazmat.primitives import serialization
    with open(path, "rb") as f:
        return serialization.load_pem_private_key(f.read(), password=None)


def sign(key, message):
    from cryptography.hazmat.primitives import hashes
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature
    r, s = decode_dss_signature(key.sign(message, ec.ECDSA(hashes.SHA256())))
    return r.to_bytes(32, "big") + s.to_bytes(32, "big")


class Character:
    def __init__(self, name, class_number, level, kept=None):
        self.name, self.class_number, self.level = name, class_number, level
        self.kept = kept  # what the demo world keeps of its last visit (demo/keep.py), or None

    def record(self):
        """The 44-byte record of the character list (gear block at byte 15: the class byte, then
        the worn gear the character kept)."""
        r = bytearray(44)
        name = self.name.encode("utf-8")[:10]
        r[1:1 + len(name)] = name
        r[12:14] = (self.level & 0xFFFF).to_bytes(2, "little")
        r[15:42] = demo.packets.gear_block((self.class_number << 2) & 0xFF, **demo_keep.worn(self.kept))
        return bytes(r)


class World:
    """What every game connection shares: accounts and characters (with --keep, the characters
    of the file, once it holds any, in place of --character's)."""

    def __init__(self, args):
        self.lock = threading.Lock()
        self.accounts = dict(a.split(":", 1) for a in args.account)
        self.characters = []
        for c in args.character:
            name, cls, level = (c.split(":") + ["0", "1"])[:3]
            self.characters.append(Character(name, int(cls), int(level)))
        self.file = CharacterFile(args.keep, log) if args.keep else None
        kept = self.file.load() if self.file else None
        if kept is not None:
            self.characters = [Character(*row) for row in kept]

    def save(self):
        """The characters into the --keep file (the caller holds the lock)."""
        if self.file:
            self.file.save(self.characters)

    def keep(self, character, record):
        """What the character kept of a visit (demo/keep.py), in the list and the file."""
        with self.lock:
            character.kept, character.level = record, record["level"]
            self.save()


# ---------------------------------------------------------------------------------------------

def connect_session(conn, args, proto, recorder, key):
    """One connect-server conversation: greeting, version, list, proof or info."""
    pending = b""

    def read_packet():
        nonlocal pending
        while True:
            packets, rest = orvproto.read_plain_packets(pending)
            if packets:
                pending = rest + b"".join(packets[1:])
                recorder.write("connect", packets[0])
                return packets[0]
            data = recv_some(conn)
            if not data:
                return None
            pending += data

    conn.sendall(bytes.fromhex("c1 04 00 01"))
    if read_packet() is None:
        return
    if args.too_old is not None:
        conn.sendall(bytes([0xC1, 0x05, 0x05, 0x01, args.too_old & 0xFF]) if args.too_old >= 0
                     else bytes([0xC1, 0x04, 0x05, 0x01]))
    elif args.no_brand:
        conn.sendall(bytes.fromhex("c1 05 02 00 00"))
    else:
        conn.sendall(orvproto.with_size(0xC1, bytes([0x02, 0x00]) + proto.brand_mark.encode()[:3]))
    if read_packet() is None:
        return
    conn.sendall(orvproto.with_size(0xC2, bytes([0xF4, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00])))
    request = read_packet()
    if request is None:
        return
    port = args.game_port_announced or args.game_port
    port_bytes = port.to_bytes(2, "little")
    if request[2:4] == b"\xf4\x4d":
        nonce, host = request[6:22], request[22:]
        signature = sign(key, proto.label.encode() + nonce + port_bytes + host)
        if args.bad_signature:
            signature = bytes([signature[0] ^ 1]) + signature[1:]
        answer = orvproto.with_size(0xC1, b"\xf4\x4d" + port_bytes + signature)
        if args.short_proof:
            answer = bytes([0xC1, len(answer) - 1]) + answer[2:-1]
        log(f"proof for host {host.decode(errors='replace')!r}")
        conn.sendall(answer)
    elif request[2:4] == b"\xf4\x03":
        conn.sendall(orvproto.with_size(0xC1, b"\xf4\x03" + bytes(16) + port_bytes))
    # Stay open and idle until the client goes.
    while recv_some(conn):
        pass


class GameSession:
    def __init__(self, conn, args, proto, recorder, world, scr, chat_rooms=None):
        self.conn, self.args, self.proto, self.recorder = conn, args, proto, recorder
        self.world, self.script = world, scr
        self.chat_rooms = chat_rooms
        # The messenger's friend list and letter box (--mailbox), once a character is in the world.
        self.letters = None
        self.cash_shop = demo.cash_shop.Shop(log=log) if args.cash_shop else None  # --cash-shop
        self.reader = orvproto.ClientReader(proto, proto.client_send_keys(1))
        self.writer = orvproto.ServerWriter(proto, proto.client_receive_keys(1))
        self.open = True
        self.muted = False
        self.name = None
        self.demo = None  # the demo world (--demo) once a character is in it
        self.helper_block = None  # the helper settings the client stored last (script runs)

    # -- plumbing
    def send(self, packet):
        if self.muted or not self.open:
            return
        try:
            self.conn.sendall(self.writer.encode(packet))
        except OSError:
            self.open = False

    def next_packet(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.open:
            packet = self.reader.next_packet()
            if packet is not None:
                self.recorder.write("game", packet)
                return packet
            if deadline is not None:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.conn.settimeout(left)
            else:
                self.conn.settimeout(None)
            try:
                data = self.conn.recv(65536)
            except socket.timeout:
                return None
            except OSError:
                data = b""
            if not data:
                self.open = False
                return None
            self.reader.feed(data)
        return None

    def close(self):
        if self.open:
            self.open = False
            try:
                self.conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def run_steps(self, steps):
        for step in steps:
            if not self.open:
                return
            if step.verb == "send":
                self.send(step.data)
            elif step.verb == "sleep":
                time.sleep(step.seconds)
            elif step.verb == "expect":
                deadline = time.monotonic() + 5
                while self.open:
                    packet = self.next_packet(timeout=max(0.0, deadline - time.monotonic()))
                    if packet is None:
                        log(f"script line {step.line}: expected packet did not come")
                        break
                    self.handle(packet)
                    if scripting.matches(step.pattern, packet):
                        break
            elif step.verb == "await":
                # The client's packets are answered while the script waits for the test's gate file.
                deadline = time.monotonic() + step.seconds
                gate = os.path.join(self.args.gate, step.path)
                while self.open and not os.path.exists(gate):
                    if time.monotonic() > deadline:
                        log(f"script line {step.line}: {gate} did not appear")
                        break
                    packet = self.next_packet(timeout=0.1)
                    if packet is not None:
                        self.handle(packet)
            elif step.verb == "close":
                self.close()
            elif step.verb == "mute":
                self.muted = True
            elif step.verb == "chat-close" and self.chat_rooms:
                self.chat_rooms.close()
            elif step.verb == "chat-open" and self.chat_rooms:
                self.chat_rooms.open()
            elif step.verb == "level":
                # What the character list says of a character from now on (progress kept).
                with self.world.lock:
                    for c in self.world.characters:
                        if c.name == step.path:
                            c.level = step.number
            elif step.verb == "helper-charge":
                # What the demo's helper charges for a minute of the settings the client stored.
                with self.world.lock:
                    picked = next((c for c in self.world.characters if c.name == self.name), None)
                block = self.helper_block or demo.helper.fresh_block()
                paid = demo.helper.minute_charge(block, picked.level if picked else 0)
                log(f"script: helper charge {paid} pelk, price {demo.helper.price_percent(block)} %")
                self.send(demo.helper.state(paid=paid))

    # -- the game
    def run(self):
        self.send(bytes.fromhex("c1 0c f1 00 01 00 00") + b"20404")
        self.run_steps(self.script.at.get("connect", []))
        while self.open:
            packet = self.next_packet(timeout=self.demo.seconds_to_tick() if self.demo else None)
            if packet is not None:
                self.handle(packet)
            elif not self.open:
                break
            if self.demo:
                self.demo.tick()
        self.leave_demo()

    def leave_demo(self):
        """The way out of the demo world (a logout, or the line gone): what the character keeps."""
        if self.demo:
            self.world.keep(self.demo.character, demo_keep.snapshot(self.demo))
            self.demo = None

    def handle(self, p):
        code = (p[2], p[3]) if p[0] in (0xC1, 0xC3) and len(p) >= 4 else \
               (p[3], p[4]) if len(p) >= 5 else (None, None)
        if code == (0xF1, 0x01):
            self.login(p)
        elif code == (0xF3, 0x00):
            self.character_list()
        elif code == (0xF3, 0x01):
            self.create(p)
        elif code == (0xF3, 0x02):
            self.delete(p)
        elif code == (0xF3, 0x03):
            self.pick(p)
        elif code == (0xF1, 0x02):
            kind = p[4] if len(p) > 4 else 0
            self.leave_demo()
            self.send(bytes([0xC3, 0x05, 0xF1, 0x02, kind]))
            if kind != 1:
                time.sleep(0.05)
                self.close()
        elif self.demo:
            self.demo.on_packet(p)
        if p[0] == 0xC2 and len(p) >= 4 + 249 and p[3] == 0xAE:
            self.helper_block = bytes(p[4:4 + 257]).ljust(257, b"\x00")
        elif self.letters:
            for answer in self.letters.on_packet(p):
                self.send(answer)
        if self.cash_shop and not self.demo:
            for answer in self.cash_shop.on_packet(p):
                self.send(answer)
        for pattern, steps in self.script.when:
            if scripting.matches(pattern, p):
                self.run_steps(steps)

    def login(self, p):
        key = self.proto.login_key
        account = orvproto.unscramble_text(p[4:14], key).decode("utf-8", "replace")
        password = orvproto.unscramble_text(p[14:34], key).decode("utf-8", "replace")
        version, serial = p[38:43], p[43:59]
        if self.args.login_code is not None:
            result = self.args.login_code
        elif version != b"20404" or serial.decode(errors="replace") != self.proto.client_serial:
            result = 6
        elif account not in self.world.accounts:
            result = 2
        elif self.world.accounts[account] != password:
            result = 0
        else:
            result = 1
        log(f"login {account!r}: {result}")
        if self.args.short_login_reply:
            self.send(bytes([0xC1, 0x04, 0xF1, 0x01]))
            return
        self.send(bytes([0xC1, 0x05, 0xF1, 0x01, result]))
        if result == 1:
            self.run_steps(self.script.at.get("login", []))

    def character_list(self):
        if self.args.gates is not None:
            self.send(orvproto.with_size(0xC1, b"\x0d\x00" + bytes(10) + b"[gates] " +
                                         self.args.gates.encode() + b"\x00"))
        with self.world.lock:
            records = [c.record() for c in self.world.characters[:5]]
        body = bytes([0xF3, 0x00, self.args.list_flags, 0x00, len(records), 0x00]) + b"".join(records)
        self.send(orvproto.with_size(0xC1, body))

    def create(self, p):
        name = orvproto.field_text(p, 4, 10)
        # The request carries the class byte (the class in bits 2..7) shifted left by 2 once more.
        class_number = p[14] >> 4 if len(p) > 14 else 0
        with self.world.lock:
            # The answer carries the class in three bits (byte 18, class << 5): a larger one is refused.
            taken = (not name or class_number > 7 or any(c.name == name for c in self.world.characters)
                     or self.args.refuse_create or len(self.world.characters) >= demo.rules.MAX_CHARACTERS)
            if not taken:
                self.world.characters.append(Character(name, class_number, 1))
                self.world.save()
        if taken:
            self.send(bytes([0xC1, 0x05, 0xF3, 0x01, 0x00]))
            return
        raw_name = name.encode()[:10]
        answer = bytearray(19)
        answer[0:5] = bytes([0xC1, 19, 0xF3, 0x01, 0x01])
        answer[5:5 + len(raw_name)] = raw_name
        answer[16:18] = (1).to_bytes(2, "little")
        answer[18] = (class_number << 5) & 0xFF
        self.send(bytes(answer))

    def delete(self, p):
        name = orvproto.field_text(p, 4, 10)
        phrase = p[14:].split(b"\0", 1)[0].decode(errors="replace")
        with self.world.lock:
            ok = phrase == self.args.delete_phrase and any(c.name == name for c in self.world.characters)
            if ok:
                self.world.characters = [c for c in self.world.characters if c.name != name]
                self.world.save()
        self.send(bytes([0xC1, 0x05, 0xF3, 0x02, 1 if ok else 0]))

    def pick(self, p):
        self.name = orvproto.field_text(p, 4, 10)
        if self.args.demo:
            with self.world.lock:
                picked = next((c for c in self.world.characters if c.name == self.name), None)
            if picked is None:
                return
            self.leave_demo()
            self.send(demo.pick_answer(picked))
            self.demo = demo.World(send=self.send, log=log, character=picked, chat_rooms=self.chat_rooms,
                                   room_after=self.args.demo_room_after, rng=demo.dice(self.args.seed),
                                   on_keep=lambda record, c=picked: self.world.keep(c, record))
            self.demo.enter()
            return
        x, y, map_number = self.args.spawn
        a = bytearray(86)
        a[0:4] = bytes([0xC3, 86, 0xF3, 0x03])
        a[4], a[5] = x, y
        a[6:8] = map_number.to_bytes(2, "little")
        a[8:16] = (123456).to_bytes(8, "big")                   # experience
        a[24:26] = (5).to_bytes(2, "little")                     # points left
        for k, v in enumerate((25, 26, 27, 28, 29)):             # five stats
            a[26 + 2 * k:28 + 2 * k] = v.to_bytes(2, "little")
        a[36:40] = (100).to_bytes(4, "little")                   # life
        a[40:44] = (110).to_bytes(4, "little")                   # max life
        a[44:48] = (50).to_bytes(4, "little")                    # mana
        a[48:52] = (60).to_bytes(4, "little")                    # max mana
        a[60:64] = (30).to_bytes(4, "little")                    # gauge
        a[64:68] = (40).to_bytes(4, "little")                    # gauge max
        a[68:72] = (9999).to_bytes(4, "little")                  # money
        a[82:84] = (12).to_bytes(2, "little")                    # attack speed
        a[84:86] = (13).to_bytes(2, "little")                    # magic speed
        self.send(bytes(a))
        if self.args.mailbox:
            self.letters = letterbox.LetterBox.from_file(self.args.mailbox, log)
            for packet in self.letters.entry_packets():
                self.send(packet)
        self.run_steps(self.script.at.get("world", []))


class ChatRooms:
    """The chat-room server: answers a join with the room's member list and echoes every line as
    said by the last member (the client's own place); with a reply set, the first member answers.
    A room the demo world opened (`rooms`, by room id) has its own members and answers. The
    scripts' chat-close ends every room connection and stops listening; chat-open listens again on
    the same port, so a client can come back to its rooms."""

    def __init__(self, args, proto, recorder, stop):
        self.args, self.proto, self.recorder, self.stop = args, proto, recorder, stop
        self.lock = threading.Lock()
        self.listener = None
        self.server = None
        self.more = []  # (listener, thread) of the other server groups (--world-offset)
        self.port = args.chat_port
        self.conns = set()
        self.rooms = {}  # room id -> dict(members=[names], reply=callable(text) -> text or None)

    def open(self):
        with self.lock:
            if self.listener:
                return
            try:
                self.listener = listen(self.args.host, self.port)
            except OSError as e:
                if self.port == 0 or not self.args.chat_port_fallback:
                    raise
                log(f"chat: port {self.port} taken ({e}); chat rooms on a free port, which the client will not find")
                self.listener = listen(self.args.host, 0)
            self.port = self.listener.getsockname()[1]
            listener = self.listener
            self.server = threading.Thread(target=serve, args=(listener, self.session, self.stop), daemon=True)
            self.server.start()
            for offset in (o for o in self.args.world_offset if o != 0):
                try:
                    more = listen(self.args.host, (self.port + offset) & 0xFFFF)
                except OSError as e:
                    log(f"chat: port {self.port} plus {offset} taken ({e}); that server group has no chat rooms")
                    continue
                thread = threading.Thread(target=serve, args=(more, self.session, self.stop), daemon=True)
                thread.start()
                self.more.append((more, thread))
        log(f"chat: listening on {self.port}" + "".join(f", {m.getsockname()[1]}" for m, _ in self.more))

    def close(self):
        with self.lock:
            listener, self.listener = self.listener, None
            server, self.server = self.server, None
            more, self.more = self.more, []
            conns, self.conns = list(self.conns), set()
        if listener:
            listener.close()
        for other, _ in more:
            other.close()
        if server:
            # The port is free only once the accepting thread has let go of the closed socket.
            server.join()
        for _, thread in more:
            thread.join()
        for c in conns:
            try:
                c.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        log(f"chat: closed ({len(conns)} connections)")

    def say(self, conn, index, text):
        key = self.proto.chat_line_key
        raw = text.encode("utf-8")[:250]
        conn.sendall(bytes([0xC1, len(raw) + 5, 0x04, index, len(raw)]) +
                     bytes(b ^ key[i % 3] for i, b in enumerate(raw)))

    def session(self, conn):
        with self.lock:
            self.conns.add(conn)
        try:
            self._session(conn)
        finally:
            with self.lock:
                self.conns.discard(conn)

    def _session(self, conn):
        reader = orvproto.ClientReader(self.proto, self.proto.client_send_keys(self.args.chat_set))
        room = None
        while True:
            try:
                packet = reader.next_packet()
            except orvproto.ProtocolError as e:
                log(f"chat: {e}")
                return
            if packet is None:
                data = recv_some(conn)
                if not data:
                    return
                reader.feed(data)
                continue
            self.recorder.write("chat", packet)
            if room is None and packet[:4] == b"\xc1\x10\x00\x00" and len(packet) >= 16:
                number = packet[4] | packet[5] << 8
                ticket = orvproto.unscramble_text(packet[6:16], self.proto.chat_ticket_key).decode(errors="replace")
                room = self.rooms.get(number) or dict(members=self.args.chat_member or ["Friend"], reply=None)
                log(f"chat: room {number} joined with ticket {ticket}")
                members = b"".join(bytes([i]) + letterbox.field(name, 10) for i, name in enumerate(room["members"]))
                conn.sendall(orvproto.with_size(0xC2, bytes([0x02, 0x00, 0x00, len(room["members"]), 0x00]) + members))
                greeting = room.get("greeting")
                if greeting:
                    self.say(conn, 0, greeting)
            elif packet[:3] == b"\xc1\x03\x01":
                return
            elif len(packet) >= 5 and packet[2] == 0x04 and room is not None:
                own = len(room["members"]) - 1
                conn.sendall(packet[:3] + bytes([own]) + packet[4:])
                key = self.proto.chat_line_key
                text = bytes(b ^ key[i % 3] for i, b in enumerate(packet[5:5 + packet[4]])).decode("utf-8", "replace")
                answer = room["reply"](text) if room.get("reply") else self.args.chat_reply
                if answer:
                    self.say(conn, 0, answer)


# ---------------------------------------------------------------------------------------------

def serve(listener, handler, stop):
    listener.settimeout(0.2)
    while not stop.is_set():
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        except OSError:
            return
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

        def run(c=conn):
            try:
                handler(c)
            except (orvproto.ProtocolError, OSError) as e:
                log(f"connection ended: {e}")
            finally:
                c.close()
        threading.Thread(target=run, daemon=True).start()


def listen(host, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((host, port))
    s.listen(8)
    return s


def listen_at_offsets(host, port, offsets, tries=64):
    """Listeners at the port and at the port plus each offset (the client dials its server group's
    world offset on top of the port it was given). Port 0 takes a free port whose offsets are free
    too, trying afresh when one of them is taken."""
    for _ in range(tries if port == 0 else 1):
        first = listen(host, port)
        taken = [first]
        try:
            base = first.getsockname()[1]
            for offset in offsets:
                if base + offset > 65535:
                    raise OSError(f"port {base} plus {offset} is past 65535")
                taken.append(listen(host, base + offset))
            return taken
        except OSError:
            for t in taken:
                t.close()
            if port != 0:
                raise
    raise OSError(f"no free port with its offsets {offsets} free too")


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--host", default="127.0.0.1", help="loopback address to listen on")
    p.add_argument("--connect-port", type=int, default=44406)
    p.add_argument("--world-offset", type=int, action="append", default=[],
                   help="also serve the server group of this world offset: the connect server at the connect port "
                        "plus it, the chat rooms at the chat port plus it (the client's groups: 0 and 1000)")
    p.add_argument("--game-port", type=int, default=55901)
    p.add_argument("--game-port-announced", type=int, default=0, help="port put in the proof answer")
    p.add_argument("--chat-port", type=int, default=-1, help="chat-room port (-1: none, 0: any)")
    p.add_argument("--chat-set", type=int, default=1, choices=[0, 1], help="key set of the chat line")
    p.add_argument("--chat-port-fallback", action="store_true",
                   help="a taken --chat-port is replaced by a free one instead of stopping the server")
    p.add_argument("--chat-member", action="append", default=[],
                   help="a member of every chat room, in order (default: Friend); the last stands for the client")
    p.add_argument("--chat-reply", default=None, help="what the first member answers each line said in a room")
    p.add_argument("--cash-shop", action="store_true",
                   help="answer the cash shop's requests (C1 D2) with the shop of demo/cash_shop.py")
    p.add_argument("--mailbox", default=None, help="the messenger's friend list and letter box, a JSON file (letterbox.py)")
    p.add_argument("--settings", default=None, help="settings file (default: ORV_SETTINGS)")
    p.add_argument("--key", default=os.path.join(HERE, "test_service_key.pem"), help="P-256 signing key (PEM)")
    p.add_argument("--script", default=None, help="script file (see README.md)")
    p.add_argument("--gate", default=".", help="folder that relative 'await' paths are looked for in")
    p.add_argument("--record", default=None, help="append every client packet to this file")
    p.add_argument("--account", action="append", default=[], help="NAME:PASSWORD (default tester:secret)")
    p.add_argument("--account-stdin", action="store_true",
                   help="read one more NAME:PASSWORD line from standard input (kept off the command line), "
                        "and stop once standard input closes")
    p.add_argument("--character", action="append", default=[], help="NAME:CLASS:LEVEL (default Hero:0:10)")
    p.add_argument("--login-code", type=int, default=None, help="answer every login with this code")
    p.add_argument("--short-login-reply", action="store_true")
    p.add_argument("--too-old", type=int, default=None, help="refuse the version with this patch (-1: no patch byte)")
    p.add_argument("--no-brand", action="store_true", help="answer the version check without the brand mark")
    p.add_argument("--bad-signature", action="store_true")
    p.add_argument("--short-proof", action="store_true", help="send a 69-byte proof answer")
    p.add_argument("--gates", default=None, help="send a '[gates] TEXT' notice before the list")
    p.add_argument("--list-flags", type=int, default=0)
    p.add_argument("--refuse-create", action="store_true")
    p.add_argument("--delete-phrase", default="1234567890")
    p.add_argument("--spawn", default="130,140,0", help="X,Y,MAP of the world entry")
    p.add_argument("--timeout", type=float, default=120.0, help="stop after this many seconds")
    p.add_argument("--front-port", type=int, default=-1, help="also serve the web front's stand-in (front.py) on this port")
    p.add_argument("--purge-file", default=None, help="the front's answer to GET /chat-purge")
    p.add_argument("--report-file", default=None, help="where the front appends the reports posted to it")
    p.add_argument("--demo", action="store_true",
                   help="play the demo world (demo/) instead of a script once a character is picked")
    room_after = os.environ.get("ORV_DEMO_ROOM_AFTER")
    p.add_argument("--demo-room-after", type=float, default=float(room_after) if room_after else None,
                   help="seconds after the entry until the demo's bot asks the hero into a chat room "
                        "(default: ORV_DEMO_ROOM_AFTER, else the demo's own)")
    p.add_argument("--keep", default=None,
                   help="the demo world's characters and what each kept of its last visit, kept in this file "
                        "across restarts (written whole and renamed; one that cannot be read is set aside)")
    p.add_argument("--seed", type=int, default=None,
                   help="the demo world's dice: the same choices every run (tests); default a fresh draw")
    args = p.parse_args(argv)
    args.account = args.account or ([] if args.account_stdin else ["tester:secret"])
    args.character = args.character or ["Hero:0:10"]
    args.spawn = tuple(int(v) for v in args.spawn.split(","))
    return args


def main(argv=None):
    args = parse_args(argv)
    if not (args.host.startswith("127.") or args.host in ("localhost", "::1")):
        print("test-server: listens on loopback addresses only", file=sys.stderr)
        return 2
    if args.account_stdin:
        line = sys.stdin.readline().rstrip("\r\n")
        if ":" not in line:
            print("test-server: --account-stdin wants a NAME:PASSWORD line", file=sys.stderr)
            return 2
        args.account.append(line)
    proto = orvproto.settings_protocol(args.settings)
    key = load_signing_key(args.key)
    scr = scripting.Script()
    if args.script:
        with open(args.script, encoding="utf-8") as f:
            scr = scripting.parse_script(f.read())
    recorder = Recorder(args.record)
    world = World(args)
    stop = threading.Event()

    game = listen(args.host, args.game_port)
    args.game_port = game.getsockname()[1]
    # Every server group the client lists reaches the same connect server, game and characters.
    connects = listen_at_offsets(args.host, args.connect_port, [o for o in args.world_offset if o != 0])
    connect = connects[0]
    chat = ChatRooms(args, proto, recorder, stop) if args.chat_port >= 0 else None
    if chat:
        chat.open()
    threads = [threading.Thread(target=serve, args=(c, lambda c: connect_session(c, args, proto, recorder, key), stop), daemon=True)
               for c in connects]
    threads.append(threading.Thread(target=serve, args=(game, lambda c: GameSession(c, args, proto, recorder, world, scr, chat).run(), stop),
                                    daemon=True))
    for t in threads:
        t.start()
    chat_port = chat.port if chat else 0
    front = None
    if args.front_port >= 0:
        front_cards.RECORD = args.record
        front_cards.ACCOUNTS = dict(a.split(":", 1) for a in args.account if ":" in a)
        front = start_front(args.host, args.front_port, args.purge_file, args.report_file, log)
    front_ready = f" front={front.server_address[1]}" if front else ""
    print(f"ready connect={connect.getsockname()[1]} game={args.game_port} chat={chat_port}{front_ready}", flush=True)
    if args.account_stdin:
        # The one who started the server holds its standard input: when that closes (it ended, or
        # died), the server ends too.
        def watch_stdin():
            while sys.stdin.readline():
                pass
            log("standard input closed, stopping")
            stop.set()
        threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        stop.wait(args.timeout)
    except KeyboardInterrupt:
        pass
    stop.set()
    return 0


if __name__ == "__main__":
    sys.exit(main())
