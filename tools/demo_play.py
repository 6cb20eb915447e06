#!/usr/bin/env python3
"""Plays the demo through scripts/run, as a person would, under a virtual X server.

    tools/demo_play.py pictures [--out docs/screens] [--keep]
        a newcomer's run: scripts/run with no test switch, played with the mouse and the keys of
        the virtual X server only, through the README's demo paragraph (the front and its login,
        the selection, the world, the gear on the hero, a fight, a skill, the chat line's buttons
        with a tip, the merchant's shop, Dannoch's menu and his unpacking of the bag's bundle,
        Wren's store and its buy question, the trade window with Wren, Ardel's Wolf Hunt from its
        offer to its reward, the keep's timed event, the quest window after a switch of
        character, Xelvorn fought with a skill); a picture of each step (docs/screens/demo-*.png),
        and in the run's folder of the steps beyond them (the market with the players'
        showcases, Dannoch packing the jewels again, Wren's ping in the party, the clearing's east
        side, Xelvorn's fall, the Move window and its warp from his corner back to the entry). On
        the way it makes a character
        of a class it picks (a Lunethe, who must enter as one), answers Ardel's offer with a key
        while Wren's chat room is open, trades with Wren and asks him into the party through the
        command window, switches to the new character and back (Aldric's gear, pelk and quest as he
        left them, the quest window told at the entry), changes two options, ends with Exit game
        and starts the demo again (the character made and the options still there). It fails on a
        text the game data lacks (an empty box or label: the client logs "no game text N"), on a
        click that the client never took (a lost click), on a death of the hero by the merchants,
        on a bite taken while a window of the demo is open or within the foes' rest after it
        closed, on a freeze filed as a crash report, on a step whose outcome the player did not
        get, and on a warning or refusal of the demo's own making (a post or a request its web
        front refused, an effect picture its data lacks).
    tools/demo_play.py soak [--minutes 10]
        the client's memory and the server's work over a long visit, sampled every 10 s, with the
        chat window open and the hero whispering Wren every 6 s (she answers each); this one
        drives the client through its test switches (ORV_INPUT_FILE, ORV_ACTORS_DUMP, ...)

The newcomer's run reads what happens from the client's log on the terminal (scripts/run's
output), as a maintainer would, and knows where the demo world's NPCs stand from the demo world's
own rules (tools/test-server/demo). It needs python3-xlib (scripts/setup installs it) for the
pointer, the keys and the pictures of the virtual X server. Not part of CI.
"""
import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = (1024, 768)


def screen_of(dx, dy, lift=0.0, size=SIZE):
    """Where the orbit camera shows a ground point (dx, dy) tiles from the hero, `lift` units up:
    the camera's field of view, its distance and pitch as measured from ground clicks."""
    w, h = size
    f = (h / 2) / math.tan(0.53232545 / 2)
    pitch = math.radians(54.25)
    back = 970.0
    high = back * math.tan(pitch)
    forward, across = 100 * (dy - dx) / math.sqrt(2), 100 * (dx + dy) / math.sqrt(2)
    g, z0 = back + forward, lift - high
    z = g * math.cos(pitch) - z0 * math.sin(pitch)
    up = g * math.sin(pitch) + z0 * math.cos(pitch)
    return int(w / 2 + f * across / z), int(h / 2 - f * up / z)


class Demo:
    """scripts/run under xvfb-run with the client's test switches, its standard error in a file."""

    def __init__(self, work, login=True, extra_env=None):
        self.work = work
        self.shots = os.path.join(work, "shots")
        self.input = os.path.join(work, "input")
        self.dump = os.path.join(work, "actors.txt")
        self.log_path = os.path.join(work, "client.log")
        os.makedirs(self.shots, exist_ok=True)
        env = dict(os.environ, ORV_USER="demo", ORV_PASS="demo", ORV_CHAR="Aldric", ORV_SIZE="%dx%d" % SIZE,
                   ORV_SHOTS=self.shots, ORV_INPUT_FILE=self.input, ORV_ACTORS_DUMP=self.dump,
                   HOME=os.path.join(work, "home"), XDG_DATA_HOME=os.path.join(work, "home", "data"))
        env.update(extra_env or {})
        env.pop("ORV_SERVER", None)
        env.pop("ORV_DATA", None)
        if not login:  # the front waits with its server list
            for name in ("ORV_USER", "ORV_PASS", "ORV_CHAR"):
                env.pop(name)
        self.log_file = open(self.log_path, "w")
        self.run = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", os.path.join(ROOT, "scripts", "run")],
                                    env=env, stdout=self.log_file, stderr=subprocess.STDOUT, start_new_session=True)

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def wait_line(self, needle, seconds=600, after=0, required=True):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            text = self.log()
            at = text.find(needle, after)
            if at >= 0:
                return text[at:text.find("\n", at)]
            if self.run.poll() is not None:
                raise SystemExit("demo_play: scripts/run ended:\n" + text[-3000:])
            time.sleep(0.2)
        if required:
            raise SystemExit(f"demo_play: no {needle!r} in time")
        return ""

    def send(self, lines):
        for _ in range(100):
            if not os.path.exists(self.input):
                break
            time.sleep(0.1)
        with open(self.input + ".part", "w") as f:
            f.write(lines.rstrip("\n") + "\n")
        os.rename(self.input + ".part", self.input)
        for _ in range(100):
            if not os.path.exists(self.input):
                break
            time.sleep(0.1)

    def shot(self, name):
        after = len(self.log())
        self.send(f"shot {name}")
        self.wait_line(f"screenshot {name}.png saved", 60, after)
        return os.path.join(self.shots, name + ".png")

    def actors(self):
        out = {}
        try:
            with open(self.dump) as f:
                lines = f.readlines()
        except OSError:
            return out
        for line in lines:
            m = re.match(r"(\d+) (\w+) class (\d+) name (.+?) tile (\d+),(\d+) .* dying (\d) at (\d+),(\d+) (\w+)", line)
            if m:
                out[int(m[1])] = dict(kind=m[2], cls=int(m[3]), name=m[4], tile=(int(m[5]), int(m[6])),
                                      dying=m[7] == "1", at=(int(m[8]), int(m[9])), standing=m[10] == "standing")
        return out

    def click(self, x, y, hold=False, world=True):
        """A click; in the world, the log line it gives (the hero's tile, what it hit)."""
        after = len(self.log())
        self.send(f"cursor {x} {y}")
        time.sleep(0.4)
        self.send("press left" if hold else "press left\nrelease left")
        return self.wait_line("player: click at screen", 10, after, required=False) if world else ""

    def hero(self):
        """The hero's tile: a click on the middle of the screen (where the hero stands) says it;
        nothing when the click went to a window."""
        line = self.click(SIZE[0] // 2, SIZE[1] // 2)
        m = re.search(r"from \((\d+), (\d+)\)", line)
        time.sleep(0.5)
        return (int(m[1]), int(m[2])) if m else None

    def press_on(self, index, hold=True):
        """Points at the actor and presses; whether the click took it (else the button is let go)."""
        a = self.actors().get(index)
        hero = self.hero()
        if a is None or a["dying"] or hero is None:
            return False
        hx, hy = hero
        x, y = screen_of(a["at"][0] - hx, a["at"][1] - hy, 60.0)
        took = f"actor {index} " in self.click(x, y, hold=hold)
        if hold and not took:
            self.send("release left")
        return took

    def walk_toward(self, tile, reach=2):
        aside = None  # after a click that took someone standing in the way: a step along one axis
        for _ in range(12):
            hero = self.hero()
            if hero is None:
                return
            hx, hy = hero
            dx, dy = tile[0] - hx, tile[1] - hy
            n = max(abs(dx), abs(dy))
            if n <= reach:
                return
            if aside == "x" and dx:
                dx, dy, n = dx, 0, abs(dx)
            elif aside == "y" and dy:
                dx, dy, n = 0, dy, abs(dy)
            # At most three tiles a click, fewer where the point would fall on the main bar along
            # the bottom of the screen (a walk toward the camera), which takes the click itself.
            step = min(n, 3)
            at = screen_of(round(dx * step / n), round(dy * step / n))
            while at[1] > SIZE[1] * 429 / 480 - 12 and step > 1:
                step -= 1
                at = screen_of(round(dx * step / n), round(dy * step / n))
            after = len(self.log())
            line = self.click(*at)
            if re.search(r" actor \d+ ", line):
                # Someone stood there: a talk the click began is let go, and the next step goes
                # round along one axis.
                if self.wait_line("npc: talking to", 4, after, required=False):
                    self.send("key Escape")
                aside = "y" if aside == "x" else "x"
            else:
                aside = None
            time.sleep(2.5)

    def stop(self):
        if self.run.poll() is None:
            os.killpg(self.run.pid, signal.SIGTERM)
            try:
                self.run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(self.run.pid, signal.SIGKILL)
        self.log_file.close()


def nearest_monster(demo, open_ground=False):
    """The nearest living monster; with `open_ground`, only one in the middle of the clearing
    (nothing stands between it and the camera there)."""
    hero = demo.hero()
    if hero is None:
        return None
    hx, hy = hero
    monsters = [(max(abs(a["tile"][0] - hx), abs(a["tile"][1] - hy)), i) for i, a in demo.actors().items()
                if a["kind"] == "monster" and a["cls"] < 100 and not a["dying"]
                and (not open_ground or math.hypot(a["tile"][0] - 128, a["tile"][1] - 120) <= 8)]
    return min(monsters)[1] if monsters else None


def fight(demo, index, seconds=20):
    """Holds the button on the monster until it dies (or the time is up)."""
    for _ in range(4):
        if demo.press_on(index):
            break
        time.sleep(1)
    else:
        return False
    after = len(demo.log())
    demo.wait_line(f"actors: {index} dies", seconds, after, required=False)
    demo.send("release left")
    return True


# ---- the newcomer's run: no test switch, the mouse and the keys only ----------------------------

sys.path.insert(0, os.path.join(ROOT, "tools", "test-server"))
from demo import npc_stories, rules  # noqa: E402  (where the demo world's NPCs stand)


def png_bytes(width, height, rgb):
    """A PNG file of 8-bit RGB rows, each row filtered as it packs best (none, left or above), so
    the README's pictures stay small."""
    import struct
    import zlib
    stride, out, above = width * 3, [], bytes(width * 3)
    for y in range(height):
        row = rgb[y * stride:(y + 1) * stride]
        left = bytes((row[i] - row[i - 3]) & 255 for i in range(3, stride))
        choices = ((0, row), (1, row[:3] + left), (2, bytes((a - b) & 255 for a, b in zip(row, above))))
        kind, data = min(choices, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(bytes([kind]) + data)
        above = row
    rows = b"".join(out)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class XScreen:
    """The virtual X server as a person meets it: the client's window on it, the pointer and the
    keyboard (XTEST) and what the screen shows."""

    def __init__(self, name):
        try:
            from Xlib import X, XK, display
            from Xlib.ext import xtest
        except ImportError:
            raise SystemExit("demo_play: python3-xlib is missing (scripts/setup installs it for the system's "
                             "/usr/bin/python3: run this tool with that one)")
        self.X, self.XK, self.xtest = X, XK, xtest
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self.origin = (0, 0)

    def find_window(self, title="Tarnvale", seconds=600):
        """Waits for the client's window and notes where it lies on the screen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            todo = list(self.root.query_tree().children)
            while todo:
                w = todo.pop()
                try:
                    name = w.get_wm_name() or ""
                    attrs = w.get_attributes()
                    geometry = w.get_geometry()
                except Exception:  # a window that went meanwhile
                    continue
                if title in str(name) and attrs.map_state == self.X.IsViewable and (geometry.width, geometry.height) == SIZE:
                    at = self.root.translate_coords(w, 0, 0)
                    self.origin = (at.x, at.y)
                    self.window = w
                    return
                try:
                    todo += list(w.query_tree().children)
                except Exception:
                    pass
            time.sleep(1)
        raise SystemExit("demo_play: the client's window never showed")

    def move(self, x, y):
        self.xtest.fake_input(self.d, self.X.MotionNotify, x=self.origin[0] + x, y=self.origin[1] + y)
        self.d.sync()

    def button(self, down, number=1):
        self.xtest.fake_input(self.d, self.X.ButtonPress if down else self.X.ButtonRelease, number)
        self.d.sync()

    def click(self, x, y, number=1):
        self.move(x, y)
        time.sleep(0.4)
        self.button(True, number)
        time.sleep(0.15)
        self.button(False, number)

    def key(self, name, shift=False):
        code = self.d.keysym_to_keycode(self.XK.string_to_keysym(name))
        shift_code = self.d.keysym_to_keycode(self.XK.string_to_keysym("Shift_L"))
        if shift:
            self.xtest.fake_input(self.d, self.X.KeyPress, shift_code)
        self.xtest.fake_input(self.d, self.X.KeyPress, code)
        self.d.sync()
        time.sleep(0.12)
        self.xtest.fake_input(self.d, self.X.KeyRelease, code)
        if shift:
            self.xtest.fake_input(self.d, self.X.KeyRelease, shift_code)
        self.d.sync()
        time.sleep(0.12)

    def type(self, text):
        for c in text:
            self.key(c.lower(), shift=c.isupper())

    def picture(self, path):
        image = self.root.get_image(self.origin[0], self.origin[1], SIZE[0], SIZE[1], self.X.ZPixmap, 0xFFFFFFFF)
        data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
        rgb = bytearray(SIZE[0] * SIZE[1] * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        with open(path, "wb") as f:
            f.write(png_bytes(SIZE[0], SIZE[1], bytes(rgb)))
        return path


class Newcomer:
    """scripts/run on a fresh virtual X server, for a fresh user (a home folder of its own), with
    no ORV_ switch at all; its terminal output (the script's lines and the client's log) in a file."""

    def __init__(self, work, first_visit=True, name="terminal.txt"):
        self.work = work
        self.log_path = os.path.join(work, name)
        self.shots = os.path.join(work, "shots")
        os.makedirs(self.shots, exist_ok=True)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("demo_play: the virtual X server did not start")
        self.display = ":" + number
        # The pointer and the keys first: without python3-xlib nothing else is started.
        try:
            self.screen = XScreen(self.display)
        except BaseException:
            os.killpg(self.xvfb.pid, signal.SIGTERM)
            raise
        # No client switch; ORV_JOBS, the build's job count (scripts/common.sh), passes.
        env = {k: v for k, v in os.environ.items()
               if (not k.startswith("ORV_") or k == "ORV_JOBS") and k not in ("XDG_DATA_HOME", "WAYLAND_DISPLAY")}
        env.update(HOME=os.path.join(work, "home"), DISPLAY=self.display)
        # A first visit: the demo's own per-user folder (scripts/run keeps it in the release tree)
        # starts empty, with no options, layouts, chat history or kept characters of an earlier
        # run; a second visit finds what the first left.
        if first_visit:
            shutil.rmtree(os.path.join(ROOT, "build", "release", "demo", "user"), ignore_errors=True)
        os.makedirs(env["HOME"], exist_ok=True)
        self.log_file = open(self.log_path, "w")
        self.run = subprocess.Popen([os.path.join(ROOT, "scripts", "run")], env=env, stdin=subprocess.DEVNULL,
                                    stdout=self.log_file, stderr=subprocess.STDOUT, start_new_session=True)
        self.known = {}        # actor index -> its last tile, from the log
        self.read_upto = 0
        self.lost = []         # the clicks the client never took
        self.failed = []       # the steps whose outcome the player did not get

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def wait_line(self, needle, seconds=600, after=0, required=True):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            text = self.log()
            at = text.find(needle, after)
            if at >= 0:
                return text[at:text.find("\n", at)]
            if self.run.poll() is not None:
                raise SystemExit("demo_play: scripts/run ended:\n" + text[-3000:])
            time.sleep(0.2)
        if required:
            raise SystemExit(f"demo_play: no {needle!r} in time")
        return ""

    def shot(self, name):
        return self.screen.picture(os.path.join(self.shots, name))

    # -- what the log tells of the world
    def actors(self):
        """Where the actors stand as the client's log last said, and which of them fell since."""
        text = self.log()
        for m in re.finditer(r"actors: monster \d+ \((\d+)\) (?:at (\d+),(\d+) target (\d+),(\d+)|walks \[\d+, \d+\] -> \[(\d+), (\d+)\])"
                             r"|actors: (\d+) dies", text[self.read_upto:]):
            if m[8]:
                self.known.pop(int(m[8]), None)
            elif m[4]:
                self.known[int(m[1])] = (int(m[4]), int(m[5]))
            else:
                self.known[int(m[1])] = (int(m[6]), int(m[7]))
        self.read_upto = len(text)
        return self.known

    def world_click(self, x, y, number=1, hold=False):
        """A click on the world; the client's line for it (the hero's tile, what it hit), or a lost
        click noted."""
        after = len(self.log())
        self.screen.move(x, y)
        time.sleep(0.4)
        self.screen.button(True, number)
        if not hold:
            time.sleep(0.15)
            self.screen.button(False, number)
        # The click reaches the world, or a window over it took it.
        line = self.wait_line("player: click ", 20, after, required=False) if number == 1 else "-"
        if not line:
            self.lost.append(f"world click at {x},{y}")
        return line

    def hero(self):
        """The hero's tile, as the log last told it: the hero's light follows every tile the hero
        steps on, and each click on the world says where the hero stood. (A click on the hero's
        own tile would meet whoever stands there: Wren, who waits beside the hero, or an NPC.)"""
        return hero_tile_in(self.log())

    def click_for(self, x, y, needle, what, seconds=20):
        """A click (a press and a release 0.15 s apart, as a person's) that the client answers with
        `needle`; one it never took is noted as lost and tried again held for a second, so the run
        goes on to its later steps."""
        after = len(self.log())
        self.screen.click(x, y)
        if self.wait_line(needle, seconds, after, required=False):
            return True
        self.lost.append(what)
        after = len(self.log())
        self.screen.move(x, y)
        time.sleep(0.4)
        self.screen.button(True)
        time.sleep(1.0)
        self.screen.button(False)
        return bool(self.wait_line(needle, seconds, after, required=False))

    def key(self, name):
        """A key for the game: a chat room that came up meanwhile would take it into its line, so
        it is closed first."""
        if self.chat_room_open():
            self.leave_chat_room()
        self.screen.key(name)

    def chat_room_open(self):
        text = self.log()
        joined = [m.start() for m in re.finditer(r"friends: room \d+ with \S+: server says", text)]
        return bool(joined) and joined[-1] > text.rfind("friends: left room")

    def leave_chat_room(self):
        """The close button at the right end of the chat room's title bar (the first room opens
        with its corner at 100,100 of the 640 x 480 canvas, 250 wide)."""
        scale = SIZE[0] / 640
        after = len(self.log())
        self.screen.click(int((100 + 250 - 16 + 4.5) * scale), int((100 + 8 + 4.5) * scale))
        if not self.wait_line("friends: left room", 10, after, required=False):
            self.lost.append("the chat room's close button")

    def close_window(self):
        """Closes what came up over the world: the chat room with its close button, anything else
        (a store whose title a walk's click met, the bag) with Escape."""
        if self.chat_room_open():
            self.leave_chat_room()
        else:
            self.screen.key("Escape")
        time.sleep(1)

    def walk_toward(self, tile, reach=2):
        """Clicks a few tiles at a time toward the tile; where a window or a store's title stands
        on the ground to click, it is closed and the ground beside it clicked instead."""
        aside = 0
        for _ in range(16):
            hero = self.hero()
            if hero is None:
                return None
            dx, dy = tile[0] - hero[0], tile[1] - hero[1]
            n = max(abs(dx), abs(dy))
            if n <= reach:
                return hero
            # Three tiles at most, fewer where the spot would lie under the HUD's bar or off the
            # window's edge.
            for most in (3, 2, 1):
                sdx, sdy = (round(dx * most / n), round(dy * most / n)) if n > most else (dx, dy)
                if aside:  # a tile to one side of the way, then to the other
                    sx, sy = (sdx > 0) - (sdx < 0), (sdy > 0) - (sdy < 0)
                    sdx, sdy = sdx - sy * aside, sdy + sx * aside
                x, y = screen_of(sdx, sdy)
                if 20 <= x <= SIZE[0] - 60 and 60 <= y <= SIZE[1] - 110:
                    break
            else:
                # Even one tile to the side lies off the window: one tile straight on, which the
                # view always shows.
                aside = 0
                x, y = screen_of((dx > 0) - (dx < 0), (dy > 0) - (dy < 0))
            after = len(self.log())
            line = self.world_click(x, y)
            if "blocked by UI" in line:
                self.close_window()
                aside = {0: 1, 1: -1}.get(aside, 0)
                continue
            if re.search(r" actor \d+ ", line) and self.wait_line("npc: talking to", 4, after, required=False):
                # An NPC stood there (the guild master east of the entry): the talk the click began
                # is let go, and the next click goes beside him.
                self.key("Escape")
                aside = {0: 1, 1: -1}.get(aside, 0)
                continue
            aside = 0
            time.sleep(2.5)
        return self.hero()

    def press_on(self, index, number=1):
        """Points at the actor and presses (held); whether the click took it (else it is let go)."""
        tile = self.actors().get(index)
        hero = self.hero()
        if tile is None or hero is None:
            return False
        x, y = screen_of(tile[0] - hero[0], tile[1] - hero[1], 60.0)
        if not (0 <= x < SIZE[0] and 0 <= y < SIZE[1] - 90):
            # Off the window or under the HUD's bar: nearer first, as a player would walk up.
            hero = self.walk_toward(tile, 2)
            tile = self.actors().get(index)
            if tile is None or hero is None:
                return False
        # At its middle first; where a name plate or a store title over it takes the click (the
        # window it opened is closed again), lower on its figure, then higher.
        for lift in (60.0, 15.0, 110.0):
            x, y = screen_of(tile[0] - hero[0], tile[1] - hero[1], lift)
            line = self.world_click(x, y, hold=True)
            if took_actor(line, index):
                return True
            self.screen.button(False)
            if "blocked by UI" not in line:
                return False
            self.close_window()
        return False

    def talk_to(self, index, tile):
        """Walks near the NPC and clicks it; the log's length before the click that took it."""
        self.walk_toward(tile, 2)
        for _ in range(6):
            after = len(self.log())
            if self.press_on(index):
                self.screen.button(False)
                return after
            time.sleep(1)
        self.lost.append(f"the click on NPC {index}")
        raise SystemExit(f"demo_play: the click on NPC {index} never took")

    def fight(self, index, seconds=30):
        """Holds the button on the monster until it falls (or the time is up); the log's length
        before the blow."""
        after = len(self.log())
        for _ in range(4):
            if self.press_on(index):
                break
            time.sleep(1)
        else:
            return None
        self.wait_line(f"actors: {index} dies", seconds, after, required=False)
        self.screen.button(False)
        return after

    def nearest(self, classes, open_ground=False):
        """The nearest living monster of the classes, from the log (classes from the dens' rules)."""
        hero = self.hero()
        if hero is None:
            return None
        dens = {monster_index(n): cls for n, (cls, _) in enumerate(rules.DENS)}
        choices = [(max(abs(t[0] - hero[0]), abs(t[1] - hero[1])), i) for i, t in self.actors().items()
                   if dens.get(i) in classes and (not open_ground or math.hypot(t[0] - 128, t[1] - 120) <= 8)]
        return min(choices)[1] if choices else None

    def stop(self):
        for p in (self.run, self.xvfb):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(60)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
        self.log_file.close()


SERVER_LOG = os.path.join(ROOT, "build", "release", "demo", "server.log")
KEPT = os.path.join(ROOT, "build", "release", "demo", "user", "demo-characters.json")


def canvas(x, y):
    """A point of the 640 x 480 canvas on the screen (the canvas fills the 1024 x 768 window)."""
    return int(x * SIZE[0] / 640), int(y * SIZE[1] / 480)


def picture_rows(path, last_row):
    """The RGB rows 0..last_row of a screen picture (demo_play's own PNGs: 8-bit RGB rows, filters
    0 to 2), each a bytes of width x 3."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    at, idat, width = 8, b"", 0
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IHDR":
            width = struct.unpack(">I", data[at + 8:at + 12])[0]
        elif kind == b"IDAT":
            idat += data[at + 8:at + 8 + n]
        at += 12 + n
    raw, stride, above = zlib.decompress(idat), width * 3, bytes(width * 3)
    rows = []
    for row in range(last_row + 1):
        kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            if kind == 1 and i >= 3:
                line[i] = (line[i] + line[i - 3]) & 255
            elif kind == 2:
                line[i] = (line[i] + above[i]) & 255
        above = bytes(line)
        rows.append(above)
    return rows


def pixel(path, x, y):
    """The RGB of one pixel of a screen picture."""
    row = picture_rows(path, y)[y]
    return tuple(row[3 * x:3 * x + 3])


def yellow_text(path, x0, y0, x1, y1):
    """Which pixels of a screen rectangle are the options' yellow value text: two pictures of the
    same value give the same pattern, whatever shows through the window's back around it."""
    rows = picture_rows(path, y1)
    return tuple(r > 170 and g > 140 and b < 110 for y in range(y0, y1) for x in range(x0, x1)
                 for r, g, b in [tuple(rows[y][3 * x:3 * x + 3])])


def same_text(a, b):
    """Whether two yellow_text patterns show the same value: the window's back showing through
    tips a pixel or two of a glyph's soft edge either way; another digit differs in more than ten."""
    return sum(x != y for x, y in zip(a, b)) <= 3


def wren_tile():
    """Where Wren stands still for the hero, as the demo server's log last said; None once he
    walked on (the hero went off, or fell)."""
    try:
        with open(SERVER_LOG, errors="replace") as f:
            found = re.findall(r"demo: Wren (waits at|walks on from) (\d+),(\d+)", f.read())
    except OSError:
        return None
    return (int(found[-1][1]), int(found[-1][2])) if found and found[-1][0] == "waits at" else None


def monster_index(den):
    return rules.FIRST_INDEX + den


def took_actor(line, index):
    """Whether the client's line for a click says it took the actor: a click on it, or one queued
    on it while an attack action of the hero's still plays, as it does in a fight (the queued
    attack or talk acts when that ends, and goes on while the button is held)."""
    return f"actor {index} " in line or f"queued Attack({index})" in line or f"queued Talk({index})" in line


def npc_tile(role):
    for index, _, tile, _, r in rules.NPCS + npc_stories.NPCS:
        if r == role:
            return index, tile
    raise KeyError(role)


def hero_tile_in(text):
    """The hero's tile as the log text last told it: the hero's light follows every tile the hero
    steps on, and each click on the world says where the hero stood."""
    last = None
    for pattern in (r"assets: hero light [^\n]* at \[(\d+), (\d+)\]", r"player: click at screen \S+ from \((\d+), (\d+)\)"):
        found = list(re.finditer(pattern, text))
        if found and (last is None or found[-1].start() > last.start()):
            last = found[-1]
    return (int(last[1]), int(last[2])) if last else None


def shop_deaths(log):
    """The hero's deaths by the merchants: where the hero stood at each "we died"."""
    merchants = [tile for _, _, tile, _, role in rules.NPCS + npc_stories.NPCS if role in ("shop", "vault", "market", "mix", "jeweller")]
    out = []
    for m in re.finditer(r"combat: we died", log):
        at = hero_tile_in(log[:m.start()])
        if at and any(max(abs(at[0] - a), abs(at[1] - b)) <= 4 for a, b in merchants):
            out.append(at)
    return out


# The newcomer's steps, by their pictures (the README names them).
STEPS = ("demo-front.png", "demo-select.png", "demo-world.png", "demo-gear.png", "demo-fight.png", "demo-skill.png",
         "demo-chat-buttons.png", "demo-shop.png", "demo-choice.png", "demo-unpack.png", "demo-store-buy.png", "demo-trade.png",
         "demo-quest.png", "demo-quest-done.png", "demo-event.png", "demo-event-result.png",
         "demo-quest-after-switch.png", "demo-boss-skill.png")
# Where a tree's crown stood over the clearing's east side (the newcomer's picture of it).
TREE_SPOT = (137, 127)


# The centres of the front's group buttons on the 640 x 480 canvas (src/login/front/front_layout.cpp:
# 81 x 19.5 at the login box's left edge, "Tarnvale" first, 22.5 apart).
GROUP_BUTTONS = {"Tarnvale": (237, 229), "High XP Playground": (237, 251)}


def log_in(run, first_visit=True, group=None):
    """The front's server list (the server of `group`, when given, picked first: the demo answers
    every group the front lists), the account typed: the character selection."""
    password = run.wait_line("password:", 3600).split()[-1]  # scripts/run made a fresh one
    run.wait_line("boot: the loading picture is gone", 3600)
    run.screen.find_window()
    time.sleep(6)
    front = run.shot("front.png" if first_visit else "front-again.png")
    after = len(run.log())
    if group and not run.click_for(*canvas(*GROUP_BUTTONS[group]), f"login: group {group} picked", f"the group {group}", 30):
        run.failed.append(f"the front's group {group} could not be picked")
    if not run.click_for(593, 384, "login: login box up", "the server list's entry", 60):
        raise SystemExit("demo_play: the click on the server list never took")
    time.sleep(1)
    if first_visit:  # on a second visit the account name is kept and the password's field has the keys
        run.screen.type("demo")
        run.screen.key("Tab")
    run.screen.type(password)
    run.screen.key("Return")
    if not run.wait_line("login: select stage, camera", 120, after, required=False):
        raise SystemExit(f"demo_play: no character selection after the login{f' on the group {group}' if group else ''}")
    time.sleep(6)
    return front, after


def make_character(run, name, arrows_right):
    """New character: the name typed, the class arrow clicked `arrows_right` times, OK; whether the
    list came back with it."""
    after = len(run.log())
    if not run.click_for(*canvas(320, 148.5), "login: create window down", "the New character button"):
        run.failed.append("the create window never opened")
        return False
    time.sleep(1)
    run.screen.type(name)
    for _ in range(arrows_right):
        run.screen.click(*canvas(368, 278))
        time.sleep(0.8)
    run.screen.move(*canvas(560, 400))
    time.sleep(1)
    run.shot("create.png")
    run.screen.click(*canvas(351.5, 306))
    if not run.wait_line(f", {name}], unlocked", 30, after, required=False):
        run.failed.append(f"{name} was not made")
        return False
    return True


def enter(run, slot, what):
    """A click on the slot's character (looked for along the row), Enter: the log's length before
    it, once the world is there."""
    after = len(run.log())
    # From where the first slot stood with two characters, outward both ways.
    for x in [353 + 40 * ((k + 1) // 2) * (1 if k % 2 else -1) for k in range(24)]:
        if not 20 <= x <= SIZE[0] - 20:
            continue
        run.screen.click(x, 430)
        if run.wait_line(f"login: picked slot {slot}", 3, after, required=False):
            break
    else:
        run.lost.append(f"{what} on the selection")
    run.screen.key("Return")
    run.wait_line("world: loading screen lifted", 600, after)
    time.sleep(3)
    return after


def switch_character(run):
    """Escape, the system menu's Switch character: the selection again."""
    after = len(run.log())
    run.key("Escape")
    run.wait_line("windows: Esc opens the system menu", 10, after, required=False)
    time.sleep(1)
    run.click_for(*canvas(320, 197.5), "menu: leaving in ", "the menu's Switch character")
    run.wait_line("login: select stage, camera", 120, after)
    time.sleep(4)
    run.shot(f"select-{len(re.findall('menu: leaving in 1: ', run.log()))}.png")  # the plates as they stand now


def vault_pelk(run):
    """The hero's pelk as the vault keeper's window shows it beside the vault's."""
    index, tile = npc_tile("vault")
    after = run.talk_to(index, tile)
    line = run.wait_line("vault: pelk ", 30, after, required=False)
    run.key("Escape")
    time.sleep(1)
    m = re.search(r"\(inventory (\d+)\)", line)
    return int(m[1]) if m else None


def quest_state(run):
    """Ardel's quest as his window shows it: the state the client was told."""
    index, tile = npc_tile("quest")
    after = run.talk_to(index, tile)
    line = run.wait_line("quests: window for quest 0 of npc 229 (state ", 30, after, required=False)
    run.key("Escape")
    time.sleep(1)
    m = re.search(r"\(state (\w+)\)", line)
    return m[1] if m else None


def worn_on_entry(run, after):
    """The worn slots (0 to 11) of the bag as the client listed it on the entry after `after`."""
    line = run.wait_line("inventory: ", 30, after, required=False)
    return sorted(int(n) for n in re.findall(r"(\d+):", line) if int(n) < 12)


def command_on_wren(run, button_y, command, outcome, then=None):
    """The command window (D), its button, then a click on Wren where he stands beside the hero:
    whether the outcome the player waits for came; `then(run)` plays on in the window it opened
    before everything is closed. A monster at the hero's side is fought off first, as a player
    would, and one that comes while the pointer looks for Wren has the window closed and is fought
    off before the next look, from where the hero and Wren stand then."""
    for attempt in range(3):
        placed = beside_wren(run, command)
        if placed is None:
            return False
        tile, hero = placed
        after = len(run.log())
        run.key("d")
        time.sleep(1.5)
        # Arming a command says nothing; the outcome below tells whether it was taken.
        run.screen.click(*canvas(545, button_y))
        time.sleep(0.5)
        # The armed command goes to the player under the pointer at the right button: the pointer
        # moved about where he should stand until the client says it is over him.
        x, y = screen_of(tile[0] - hero[0], tile[1] - hero[1], 60.0)
        searched = len(run.log())

        def bitten():
            return re.search(r"hud: hit 512 for \d+", run.log()[searched:]) is not None
        spot = point_at(run, rules.BOT_INDEX, x, y, until=bitten)
        if spot is None and bitten() and attempt < 2:
            close_all(run)  # the command goes with the window; the biter is fought off next
            continue
        if spot is None:
            run.lost.append(f"the pointer never came over Wren for {command}")
            spot = (x, y)
        run.screen.click(*spot, 3)
        break
    got = run.wait_line(outcome, 20, after, required=False)
    if not got:
        said = re.findall(rf"cmdwin: {command}[^\n]*", run.log()[after:])
        run.failed.append(f"{command} with Wren through the command window: no {outcome!r} ({'; '.join(said[-2:]) or 'nothing said'})")
    elif then is not None:
        then(run)
    close_all(run)
    return bool(got)


def beside_wren(run, command):
    """The hero walked up to Wren, a tile south-east of him (he stands left of the hero, clear of the
    command window on the right), the monsters at the hero's side fought off: (Wren's tile, the
    hero's), or None (noted) when Wren never stood still by the hero."""
    tile = wren_tile()
    if tile is None:
        # He walks his round (or hunts near it): from its middle every stop lies within the five
        # tiles at which he stands still for the hero.
        middle = tuple(round(sum(c) / len(rules.BOT_ROUTE)) for c in zip(*rules.BOT_ROUTE))
        run.walk_toward(middle, 1)
        time.sleep(3)
        tile = wren_tile()
    if tile is None:
        run.failed.append(f"{command} with Wren: he never stood still by the hero")
        return None
    hero = run.hero()
    for _ in range(6):
        if hero and max(abs(hero[0] - tile[0]), abs(hero[1] - tile[1])) <= 2:
            # A monster at the hero's side first: the pointer's search for Wren can take a
            # while, and it would kill the hero meanwhile; the fight may take the hero off.
            if not clear_attackers(run):
                break
        else:
            run.walk_toward((tile[0] + 1, tile[1] + 1), 0)
            time.sleep(1)
        tile, hero = wren_tile() or tile, run.hero() or hero
    return tile, hero or (tile[0] + 1, tile[1] + 1)


def chat_buttons(run):
    """The chat line (Enter) with the pointer on each of its buttons in turn, so each asks for its
    tip; the picture with the pointer on the whisper button and its tip. The line closes again."""
    run.key("Return")
    time.sleep(1.5)
    for x in (0, 27, 54, 114, 141, 168, 201):
        run.screen.move(*canvas(x + 13.5, 395))
        time.sleep(0.6)
    run.screen.move(*canvas(114 + 13.5, 395))
    time.sleep(1.5)
    picture = run.shot("chat-buttons.png")
    run.screen.key("Escape")
    time.sleep(1)
    return picture


def buy_from_store(run, keep):
    """In Wren's store, browsed: a click on his potions, the buy question (its words in the
    picture), and yes: the purchase."""
    after = len(run.log())
    run.screen.click(*canvas(285, 99))  # the store's first cell
    time.sleep(1.5)
    run.screen.move(*canvas(330, 300))  # off the cell, so its tip leaves the question
    time.sleep(1.5)
    keep["demo-store-buy.png"] = run.shot("store-buy.png")
    run.screen.click(*canvas(262.5, 197.5))  # the question's OK
    if not run.wait_line("store: bought slot", 20, after, required=False):
        said = re.findall(r"store: [^\n]*", run.log()[after:])
        run.failed.append(f"the buy from Wren's store did not go through ({'; '.join(said[-2:]) or 'nothing said'})")


def trade_window(run, keep):
    """The trade window with Wren as it opened: his name and level band, his offer, the warning."""
    run.screen.move(*canvas(330, 440))
    time.sleep(2)
    keep["demo-trade.png"] = run.shot("trade.png")


def unpack_at_dannoch(run, keep, after):
    """Dannoch's second menu: the bag's bundle offered, picked, and its ten jewels in the bag."""
    run.key("2")
    if not run.wait_line("npc: choice box dannoch disband", 20, after, required=False):
        run.failed.append("Dannoch's unpack menu never came")
        return
    time.sleep(1.5)
    keep["demo-unpack.png"] = run.shot("unpack.png")
    start = len(run.log())
    run.key("1")
    if not run.wait_line("dannoch: disband slot", 20, start, required=False):
        run.failed.append("Dannoch's unpack menu offered no bundle")
        return
    time.sleep(3)
    told = run.log()[start:]
    bags = re.findall(r"inventory: \d+:[^\n]*", told)
    if not bags or bags[-1].count("Vale Jewel") - bags[-1].count("Vale Jewel Bundle") < 10:
        run.failed.append("Dannoch's unpacking did not bring ten jewels into the bag")
    picked = len(re.findall(r"audio: picked up, ", told))
    if picked > 1:
        run.failed.append(f"Dannoch's unpacking posted {picked} \"picked up\" lines")


def pack_at_dannoch(run):
    """Dannoch's first menu again: Pack jewels, the Vale Jewels, ten of them for the price the
    size names (a demo character has the pelk): the ten loose jewels go back into a bundle."""
    index, tile = npc_tile("jeweller")
    after = run.talk_to(index, tile)
    if not run.wait_line("npc: choice box dannoch at", 30, after, required=False):
        run.failed.append("Dannoch's menu did not come again for the pack")
        return
    run.key("1")
    if not run.wait_line("npc: choice box dannoch jewel", 20, after, required=False):
        run.failed.append("Dannoch's pack menu never came")
        return
    time.sleep(1)
    run.key("1")
    if not run.wait_line("npc: choice box dannoch size", 20, after, required=False):
        run.failed.append("Dannoch's pack menu offered no jewel")
        return
    time.sleep(1.5)
    run.shot("pack.png")
    start = len(run.log())
    run.key("1")
    if not run.wait_line("dannoch: combine type 0 x10", 20, start, required=False):
        said = re.findall(r"npc: choice box dannoch[^\n]*", run.log()[start:])
        run.failed.append(f"Dannoch's pack of ten was not asked for ({'; '.join(said[-1:]) or 'nothing said'})")
        return
    if not run.wait_line("Dannoch: 10 jewels packed into a bundle.", 20, start, required=False):
        run.failed.append("Dannoch did not pack the ten jewels")
    time.sleep(2)


def market_window(run):
    """The Market Clerk's market, its list with the players' showcases the web front gave."""
    index, tile = npc_tile("market")
    after = run.talk_to(index, tile)
    if not run.wait_line("market: the Zaruv Edoraz opens", 30, after, required=False):
        run.failed.append("the Market Clerk's market never opened")
        return
    run.wait_line(" stall listings of ", 20, after, required=False)
    read = re.findall(r"market: (\d+) stall listings of|market: front answered \d+", run.log()[after:])
    if not read or not read[-1] or int(read[-1]) == 0:
        run.failed.append(f"the market showed no player's showcase ({read[-1] if read else 'no answer from the web front'} listings)")
    run.screen.move(512, 700)
    time.sleep(1.5)
    run.shot("market.png")
    close_all(run)


def party_ping(run):
    """Wren in the party pings the spot he stands on: the ping's marks on the ground and in the air
    by him."""
    after = len(run.log())
    if run.wait_line("pings: received [ping:", rules.BOT_PING_FIRST + 15, after, required=False):
        time.sleep(0.6)
        run.shot("party-ping.png")
    else:
        run.failed.append("Wren in the party never pinged")


def quest_window_after_switch(run, keep, entered):
    """Back from a switch of character, before any talk: the quest states came with the entry and
    the quest window's Story tab shows the Wolf Hunt handed in."""
    told = run.wait_line("quests: 0=", 20, entered, required=False)
    if "0=complete" not in told:
        run.failed.append(f"back from a switch the entry told the quest window {told or 'nothing'}, not the Wolf Hunt complete")
    shown = len(run.log())
    run.key("t")
    # It opens on the tab it showed last, and says so only when the tab is not the one it told.
    opened = run.wait_line("quest: window on tab", 5, shown, required=False)
    time.sleep(1)
    if opened and not opened.endswith("tab 1"):
        run.click_for(int((450 + 57 + 24) * SIZE[0] / 640), int(38 * SIZE[1] / 480), "quest: tab 1", "the quest window's Story tab")
    run.screen.move(512, 700)
    time.sleep(1.5)
    keep["demo-quest-after-switch.png"] = run.shot("quest-after-switch.png")
    run.key("t")
    time.sleep(1)


def boss_by_skill(run, keep):
    """Xelvorn in his corner fought with the Ember Orb (key 1, the right button held on him): the
    casts hit him, until he falls or the time is up."""
    boss = 320
    # From four tiles west of him, beyond his notice and within the skill's reach: there he shows
    # right of the hero, clear of the main bar, which a walk ending south-west of him puts him under.
    stand = (rules.BOSS_TILE[0] - 4, rules.BOSS_TILE[1])
    run.walk_toward(stand, 1)
    time.sleep(2)
    hero, tile = run.hero(), run.actors().get(boss, rules.BOSS_TILE)
    if hero and screen_of(tile[0] - hero[0], tile[1] - hero[1], 90.0)[1] > SIZE[1] * 429 / 480 - 40:
        run.walk_toward(stand, 0)
        time.sleep(2)
        hero = run.hero()
    if hero is None or max(abs(hero[0] - tile[0]), abs(hero[1] - tile[1])) > 5:
        run.failed.append(f"the walk to Xelvorn ended at {hero}, out of the skill's reach")
        return
    run.key("1")
    start = len(run.log())
    if not aim_at(run, boss, (90.0, 40.0, 150.0), rules.BOSS_TILE):
        run.lost.append("the pointer never came over Xelvorn")
    run.screen.button(True, 3)
    deadline = time.monotonic() + 40  # a hit that is no miss (his shell turns skills now and then)
    while time.monotonic() < deadline and not re.search(rf"hud: hit {boss} for [1-9]", run.log()[start:]):
        time.sleep(0.3)
    if re.search(rf"hud: hit {boss} for [1-9]", run.log()[start:]):
        time.sleep(0.5)
        keep["demo-boss-skill.png"] = run.shot("boss-skill.png")
    else:
        casts = len(re.findall(rf"skills: cast \d+ \([^)]*\) at Monster\({boss}\)", run.log()[start:]))
        run.failed.append(f"{casts} casts at Xelvorn and no hit on him")
    if run.wait_line(f"actors: {boss} dies", 60, start, required=False):
        time.sleep(1.2)  # his burst and his pieces falling
        run.shot("boss-death.png")
    run.screen.button(False, 3)
    time.sleep(2)


def warp_home(run):
    """The Move window (M): Quellmira's row, the one land of the list the demo has a map for (the
    vale), takes the hero from Xelvorn's corner back to the entry for the 2,000 pelk it shows."""
    carried = [int(v) for v in re.findall(r"pelk now (?:Some\()?(\d+)", run.log())]
    after = len(run.log())
    run.key("m")
    # The window logs its list when it first builds it; later openings say nothing of their own,
    # and the click on the row below tells whether it opened.
    run.wait_line("menu: Move list at world ", 10, after, required=False)
    time.sleep(1.5)
    run.shot("move-window.png")
    if not run.click_for(*canvas(110, 59), "net: warp request, Move list entry 2", "Quellmira's row in the Move window"):
        return
    if not run.wait_line("effects: warp circle at (128, 120)", 20, after, required=False):
        run.failed.append("the Move window's warp to Quellmira did not take the hero to the entry")
    elif carried and not run.wait_line(f"drops: pelk now Some({carried[-1] - 2000})", 10, after, required=False):
        run.failed.append(f"the warp to Quellmira did not take its 2,000 of the hero's {carried[-1]} pelk")
    time.sleep(2)
    run.shot("warp-home.png")


def aim_at(run, index, lifts=(60.0, 15.0, 110.0), fallback=None):
    """The pointer moved about the monster's figure, where the log last put it, until it turns into
    the attack pointer (a monster's name is not logged with it; over Wren in front of it, it does
    not), from the bare ground beside the hero; whether it did."""
    run.screen.move(*screen_of(-2, 2))
    time.sleep(1)
    spots = sorted(((dx, dy) for dx in range(-48, 49, 16) for dy in range(-48, 49, 16)), key=lambda d: (d[0] ** 2 + d[1] ** 2, d))
    for lift in lifts:
        hero, tile = run.hero(), run.actors().get(index, fallback)  # where it walked meanwhile
        if hero is None or tile is None:
            return False
        x, y = screen_of(tile[0] - hero[0], tile[1] - hero[1], lift)
        for dx, dy in spots:
            moved = len(run.log())
            run.screen.move(x + dx, y + dy)
            if run.wait_line("combat: cursor CursorAttack.ozt", 0.6, moved, required=False):
                return True
    return False


def timestamp(line):
    m = re.match(r"\S*?(\d\d):(\d\d):(\d\d(?:\.\d+)?)Z?\s", line)
    return int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3]) if m else None


def timed_lines(log):
    """The log's lines that carry a time: (seconds of the day, line)."""
    for line in log.splitlines():
        t = timestamp(line)
        if t is not None:
            yield t, line


WINDOW_CLOSES = {"npc: closing": "npc", "trade: done": "trade", "store: stop browsing": "store", "store: the seller closed": "store"}


def window_closed(line):
    """Which window of the demo the log line says closed ("npc", "trade", "store"), or None."""
    return next((what for needle, what in WINDOW_CLOSES.items() if needle in line), None)


def bites_under_windows(log):
    """The blows on the hero while a window of the demo was open (an NPC's, Wren's store, the
    trade), more than a second after it opened: (what was open, the blow's line). A click on the
    world ends every window's count (the player has turned from it)."""
    opens = {"npc: talking to": "npc", "trade: open with": "trade", "store: list of Wren": "store"}
    open_at, out = {}, []
    for t, line in timed_lines(log):
        for needle, what in opens.items():
            if needle in line:
                open_at.setdefault(what, t)
        what = window_closed(line)
        if what:
            open_at.pop(what, None)
        if "player: click at screen" in line:
            open_at.clear()
        if "hud: hit 512 for" in line and " for 0 " not in line:
            for what, since in open_at.items():
                if t - since > 1.0:
                    out.append((what, line[line.find("hud: hit"):]))
    return out


def bites_after_windows(log):
    """The blows on the hero within the foes' rest after a window of the demo closed (the rest runs
    from the window's close), the hero not having struck or cast at anyone meanwhile: (what closed,
    the blow's line). A blow of the hero's that landed counts as well as the click or cast that
    began it: the click that closes a talk by walking off may be one on a monster, logged just
    before the close."""
    closed, out = None, []
    for t, line in timed_lines(log):
        what = window_closed(line)
        if what:
            closed = (t, what)
        if re.search(r"player: click at screen .* actor \d+ |skills: cast |combat: hit \d+ for ", line):
            closed = None
        if closed and "hud: hit 512 for" in line and " for 0 " not in line and t - closed[0] < rules.FOE_REST_SECONDS - 1.0:
            out.append((closed[1], f"{t - closed[0]:.1f} s after: " + line[line.find("hud: hit"):]))
            closed = None
    return out


def clear_attackers(run, reach=2):
    """Fights off the monster that bit the hero last, then those standing within `reach` tiles of
    the hero, nearest first (a few at most); whether it fought any."""
    classes = {cls for cls, _ in rules.DENS}
    fought = False
    for _ in range(3):
        foe = last_biter(run)
        if foe is None:
            foe, hero = run.nearest(classes), run.hero()
            tile = run.actors().get(foe) if foe is not None else None
            if tile is None or hero is None or max(abs(tile[0] - hero[0]), abs(tile[1] - hero[1])) > reach:
                return fought
        if run.fight(foe, 20) is None:
            return fought
        fought = True
        time.sleep(0.5)
    return fought


def last_biter(run, seconds=4.0):
    """The living monster whose blow on the hero the client logged last, when that came within
    `seconds` of the log's last line."""
    lines = run.log().splitlines()
    now = next((t for t in map(timestamp, reversed(lines[-200:])) if t is not None), None)
    for line in reversed(lines[-400:]):
        m = re.search(r"actors: (\d+) attacks us", line)
        t = timestamp(line) if m else None
        if t is not None and now is not None and now - t <= seconds:
            return int(m[1]) if int(m[1]) in run.actors() else None
    return None


def point_at(run, index, x, y, reach=96, step=16, until=None):
    """Moves the pointer about (x, y), nearest spots first, until the client says the pointer is
    over the actor; the spot, or None (also as soon as `until()` holds)."""
    spots = sorted(((dx, dy) for dx in range(-reach, reach + 1, step) for dy in range(-reach, reach + 1, step)),
                   key=lambda d: (d[0] * d[0] + d[1] * d[1], d))
    for dx, dy in spots:
        sx, sy = x + dx, y + dy
        if not (0 <= sx < SIZE[0] and 0 <= sy < SIZE[1] * 429 // 480):
            continue
        if until is not None and until():
            return None
        after = len(run.log())
        run.screen.move(sx, sy)
        if run.wait_line(f" over {index} (", 0.6, after, required=False):
            return sx, sy
    return None


def close_all(run):
    """Escape until nothing is open over the world: until it opens the system menu, which then
    closes with one more."""
    for _ in range(5):
        after = len(run.log())
        run.key("Escape")
        if run.wait_line("windows: Esc opens the system menu", 4, after, required=False):
            time.sleep(0.5)
            run.screen.key("Escape")
            break
    time.sleep(1)


def open_options(run):
    """Escape, the system menu's Option: the options window on its Game tab."""
    after = len(run.log())
    run.key("Escape")
    run.wait_line("windows: Esc opens the system menu", 10, after, required=False)
    time.sleep(1)
    run.click_for(*canvas(320, 227.5), "menu: Options ", "the menu's Option")
    time.sleep(1)
    # The window opens on the tab it showed last: the Game tab first.
    after = len(run.log())
    run.screen.click(*canvas(265, 54))
    run.wait_line("menu: Options Game tab", 10, after, required=False)
    time.sleep(1.5)


MANA_CELL = (*canvas(344, 98), *canvas(395, 113))  # the Game tab's auto mana potion value


def first_row_ticked(run, name):
    """Whether the options' first row (automatic attack) shows its box ticked, on the Game tab."""
    return bright(pixel(run.shot(name), *canvas(382, 81)))


def music_past(run, name, share=0.37):
    """Whether the music slider is filled past `share` of its track, on the Sound tab."""
    run.click_for(*canvas(377, 54), "menu: Options Sound tab", "the options' Sound tab")
    time.sleep(1.5)
    return bright(pixel(run.shot(name), *canvas(258 + 124 * share, 155)))


def bright(rgb):
    return sum(rgb) > 400


def pictures(args):
    """The README's demo paragraph, played as a newcomer plays it; a picture of each step, and the
    steps that check what the demo keeps: a character made with a chosen class, a switch of
    character and back, options read back after a restart, Trade and Party with Wren through the
    command window, a quest answer typed while the chat room is open."""
    # A newcomer meets the demo world as it starts: the characters earlier visits kept are set
    # aside for the run and put back after it.
    kept_aside = KEPT + ".before-demo_play"
    if os.path.exists(kept_aside):
        print(f"demo_play: {kept_aside} is left from a run that did not end; put it back or remove it first")
        return 1
    if os.path.exists(KEPT):
        os.replace(KEPT, kept_aside)
    work = tempfile.mkdtemp(prefix="demo-newcomer-")
    run = Newcomer(work)
    scale = SIZE[0] / 640  # the canvas fills the 1024 x 768 window
    keep = {}
    first_log = ""
    try:
        # The front with its server list; the demo's server picked, the account typed.
        keep["demo-front.png"], _ = log_in(run)
        keep["demo-select.png"] = run.shot("select.png")
        # A character of the class chosen: Tamsin, one arrow on from Sterrick, a Lunethe.
        make_character(run, "Tamsin", 1)
        entered = enter(run, 0, "Aldric")
        time.sleep(2)
        keep["demo-world.png"] = run.shot("world.png")

        # Ardel's Wolf Hunt offered; the answer typed once Wren's chat room has come up over his
        # window (about 45 s after the entry), as a player who reads the offer slowly meets it.
        index, tile = npc_tile("quest")
        after = run.talk_to(index, tile)
        quest_after = after
        run.wait_line("quests: npc window quest 0 page 10", 30, after)
        time.sleep(1.5)
        keep["demo-quest.png"] = run.shot("quest.png")
        deadline = time.monotonic() + 90
        while not run.chat_room_open() and time.monotonic() < deadline:
            time.sleep(1)
        typed = len(run.log())
        run.screen.key("1")
        if not run.wait_line("quests: set quest 0 -> result 0", 10, typed, required=False):
            run.failed.append("the quest's answer typed while the chat room was open did not reach the quest"
                              + (" (the room took the key)" if run.chat_room_open() else " (no chat room came)"))
            run.key("1")  # the room closed first: the key reaches the quest
            run.wait_line("quests: set quest 0 -> result 0", 20, typed)
        run.key("Escape")
        time.sleep(1)

        # The gear on: the bag open, the sword, the shield and the boots carried to their slots.
        run.key("v")
        time.sleep(2)
        for (fx, fy), (tx, ty), slot in (((825, 352), (780, 192), 0), ((905, 352), (972, 192), 1), ((968, 352), (972, 277), 6)):
            after = len(run.log())
            run.screen.click(fx, fy)
            time.sleep(0.8)
            run.screen.click(tx, ty)
            if not run.wait_line(f"item moved to 0/{slot}", 20, after, required=False):
                run.lost.append(f"the gear for slot {slot}")
            time.sleep(0.8)
        run.screen.move(620, 420)
        time.sleep(2)
        keep["demo-gear.png"] = run.shot("gear.png")
        # The bag's close button (a click: a chat room that came up meanwhile has the keys); the
        # side strip moves back to the screen's edge.
        run.click_for(769, 649, "sidebar: strip at x 616", "the bag's close button")
        time.sleep(1)

        # A fight: the boar of the den nearest the entry (or, when it came to the hero and fell to
        # the clicks on the hero's tile meanwhile, the next monster), its hits on the hero and the
        # hero's on it.
        boar = monster_index(rules.HEROS_DEN)
        for _ in range(30):
            if boar in run.actors():
                break
            time.sleep(2)
        foe = boar
        for _ in range(4):
            if foe not in run.actors():
                foe = run.nearest({0, 1, 2})
            if foe is None:
                time.sleep(2)
                continue
            after = len(run.log())
            run.walk_toward(run.actors().get(foe, rules.DENS[rules.HEROS_DEN][1]), 2)
            # The blows: from the button held on it, or from a walk's click that met it on the way
            # (a single swing: the button is held on it then, and it is fought to the end).
            held = run.press_on(foe)
            if held or f"hud: hit {foe} for" in run.log()[after:]:
                if run.wait_line(f"hud: hit {foe} for", 40, after, required=False):
                    time.sleep(0.3)
                    keep["demo-fight.png"] = run.shot("fight.png")
                if held:
                    run.wait_line(f"actors: {foe} dies", 40, after, required=False)
                    run.screen.button(False)
                else:
                    run.fight(foe, 40)
            if "demo-fight.png" in keep:
                break
            foe = None
        time.sleep(2)
        run.key("space")  # what it left
        time.sleep(2)

        # A skill: the ember orb (key 1) cast with the right button at the next monster, the
        # pointer on it where it stands then (it may have walked on, or fallen to Wren: the next).
        for _ in range(3):
            for _ in range(30):
                target = run.nearest({0, 1, 2}, open_ground=True)
                if target is not None:
                    break
                time.sleep(2)
            if target is None:
                break
            start = len(run.log())
            run.walk_toward(run.actors()[target], 4)
            walked = run.log()[start:]
            if walked.rfind("npc: talking to") > walked.rfind("npc: closing"):
                # A talk a click on the way began is let go first, or the skill's key answers it.
                after = len(run.log())
                run.key("Escape")
                run.wait_line("npc: closing", 5, after, required=False)
            run.key("1")
            if not aim_at(run, target):
                continue
            after = len(run.log())
            run.screen.button(True, 3)
            if run.wait_line("skills: cast 17", 8, after, required=False):
                time.sleep(0.6)
                keep["demo-skill.png"] = run.shot("skill.png")
                # The button held on until it falls, as a player finishes the foe he began, while
                # the casts go on (one that stepped up beside the hero left the pointer: the sword).
                casts, since = 0, time.monotonic()
                for _ in range(100):
                    told = run.log()[after:]
                    if f"actors: {target} dies" in told:
                        break
                    if told.count("skills: cast 17 ") > casts:
                        casts, since = told.count("skills: cast 17 "), time.monotonic()
                    elif time.monotonic() - since > 3.0:
                        break
                    time.sleep(0.2)
                run.screen.button(False, 3)
                break
            run.screen.button(False, 3)
        if "demo-skill.png" not in keep:
            run.lost.append("the skill's right click")
        clear_attackers(run)  # one still standing is fought off with the sword
        time.sleep(2)

        # The chat line's buttons, each with its tip.
        keep["demo-chat-buttons.png"] = chat_buttons(run)

        # The merchant's shop.
        index, tile = npc_tile("shop")
        after = run.talk_to(index, tile)
        run.wait_line("windows: shop of", 30, after)
        run.screen.move(520, 96)
        time.sleep(2)
        keep["demo-shop.png"] = run.shot("shop.png")
        run.key("Escape")
        time.sleep(1)

        # The market at the Market Clerk: its list shows the players' showcases, which the demo's
        # web front answers.
        market_window(run)

        # Dannoch's menu.
        index, tile = npc_tile("jeweller")
        after = run.talk_to(index, tile)
        run.wait_line("npc: choice box dannoch at", 30, after)
        run.screen.move(512, 700)
        time.sleep(1.5)
        keep["demo-choice.png"] = run.shot("choice.png")
        unpack_at_dannoch(run, keep, after)
        close_all(run)
        pack_at_dannoch(run)
        close_all(run)

        # Wren's store through the command window's Buy: a purchase and its question.
        command_on_wren(run, 107.5, "Buy", "store: list of Wren", then=lambda r: buy_from_store(r, keep))

        # Party and Trade with Wren through the command window (in the party he closes his store,
        # and a player with an open store takes no trade).
        command_on_wren(run, 152.5, "Party", "party: list 2 [", then=party_ping)
        command_on_wren(run, 77.5, "Trade", "trade: open with Wren", then=lambda r: trade_window(r, keep))

        # The Wolf Hunt's two wolves, the reward, the finished quest on its tab.
        index, tile = npc_tile("quest")
        after = quest_after
        for wolves in (1, 2):
            for _ in range(40):
                wolf = run.nearest({npc_stories.WOLF})
                if wolf is not None:
                    run.walk_toward(run.actors()[wolf], 2)
                    run.fight(wolf)
                    if run.wait_line(f"quests: kills [(1, {wolves})]", 10, after, required=False):
                        break
                time.sleep(2)
            run.wait_line(f"quests: kills [(1, {wolves})]", 5, after)
        after = run.talk_to(index, tile)
        run.wait_line("quests: npc window quest 0 page 12", 30, after)
        time.sleep(1)
        run.click_for(int((450 + 41 + 54) * scale), int((355 + 14) * scale), "quests: reward 200 x5 for us",
                      "the quest's proceed button")
        run.key("t")
        time.sleep(2)
        run.click_for(int((450 + 57 + 24) * scale), int(38 * scale), "quest: tab 1", "the quest window's second tab")
        run.screen.move(512, 700)
        time.sleep(1.5)
        keep["demo-quest-done.png"] = run.shot("quest-done.png")
        run.key("t")

        # The keep's timed event: its entry box, the countdown and timer in the keep, the result.
        index, tile = npc_tile("herald")
        after = run.talk_to(index, tile)
        run.wait_line("events: entry window 6 drawn", 30, after)
        if not run.click_for(int((456 + 90) * scale), int((125 + 14) * scale), "events: countdown 3", "the event's bracket"):
            raise SystemExit("demo_play: the click on the event's bracket never took")
        run.wait_line("events: timer box rebuilt", 60, after)
        time.sleep(1)
        keep["demo-event.png"] = run.shot("event.png")
        # The result box comes with the way back: it shows once the vale is drawn again.
        run.wait_line("events: result Castle", 90, after)
        # The way back switches the map before the frame that hands the result on, so the vale's
        # loading may come just before the result's line: the first map loaded after the talk is
        # the keep, the next the vale. Both are teleports, built uncovered in the frame they come.
        keep_load = run.log().find("orv_client::world: loading ", after)
        run.wait_line("orv_client::world: loading ", 60, keep_load + 1)
        vale_load = run.log().find("orv_client::world: loading ", keep_load + 1)
        run.wait_line("events: map switched", 60, vale_load)
        time.sleep(3)
        keep["demo-event-result.png"] = run.shot("event-result.png")

        # A switch to Tamsin (she enters as the Lunethe she was made) and back: Aldric's gear, pelk
        # and quest as he left them.
        pelk_before = vault_pelk(run)
        state_before = quest_state(run)
        switch_character(run)
        after = enter(run, 2, "Tamsin")
        if not run.wait_line("player: dressed as class 3 ", 30, after, required=False):
            said = re.findall(r"player: dressed as class \d+", run.log()[after:])
            run.failed.append(f"Tamsin, made a Lunethe (class 3), entered {said[:1] or 'undressed'}")
        switch_character(run)
        after = enter(run, 0, "Aldric")
        quest_window_after_switch(run, keep, after)
        worn = worn_on_entry(run, after)
        if worn != [0, 1, 6]:
            run.failed.append(f"back from a switch, Aldric wears slots {worn}, not the sword, shield and boots [0, 1, 6]")
        pelk_after = vault_pelk(run)
        if pelk_before is None or pelk_after != pelk_before:
            run.failed.append(f"back from a switch, Aldric has {pelk_after} pelk, not his {pelk_before}")
        state_after = quest_state(run)
        if state_after != state_before:
            run.failed.append(f"back from a switch, the Wolf Hunt is at state {state_after}, not {state_before}")

        # The clearing's east side, where a tree's crown once hid the hero and its foes.
        run.walk_toward(TREE_SPOT, 0)
        time.sleep(2)
        run.shot("east-clearing.png")

        # Xelvorn, the boss, fought with a skill; the Move window's warp back to the entry.
        boss_by_skill(run, keep)
        warp_home(run)

        # Options changed: the first row (automatic attack) flipped, the auto mana potion a step on
        # (the helper's settings, kept by the server), the music at a quarter; then Exit game, and
        # a second visit reads them back.
        open_options(run)
        was = first_row_ticked(run, "options-before.png")
        run.screen.click(*canvas(382, 81))
        time.sleep(1.5)
        mana_before = yellow_text(run.shot("options-mana-before.png"), *MANA_CELL)
        run.click_for(*canvas(369, 105), "menu: auto mana potion ", "the options' auto mana potion")
        time.sleep(1.5)
        ticked = first_row_ticked(run, "options-game.png")
        mana_set = yellow_text(os.path.join(run.shots, "options-game.png"), *MANA_CELL)
        if ticked == was:
            run.lost.append("the options' first row")
        if same_text(mana_set, mana_before):
            run.lost.append("the options' auto mana potion")
        after = len(run.log())
        music_past(run, "options-sound-before.png")
        run.click_for(*canvas(258 + 124 * 0.25, 155), "audio: music ", "the music slider")
        music = [int(v) for v in re.findall(r"audio: music (\d+)%", run.log()[after:])]
        run.screen.key("Escape")  # the options close
        time.sleep(1)
        after = len(run.log())
        run.key("Escape")
        run.wait_line("windows: Esc opens the system menu", 10, after, required=False)
        time.sleep(1)
        run.click_for(*canvas(320, 137.5), "menu: leaving in ", "the menu's Exit game")
        try:
            run.run.wait(120)
        except subprocess.TimeoutExpired:
            run.failed.append("Exit game did not end the demo")
        first_log = run.log()
        run.stop()

        again = Newcomer(work, first_visit=False, name="terminal-again.txt")
        again.lost, again.failed = run.lost, run.failed
        run = again
        log_in(run, first_visit=False, group="Tarnvale")  # the other server group, the same characters
        if not re.search(r"characters: \[Aldric, Ysolde, Tamsin\]", run.log()):
            run.failed.append("after a restart the character made (Tamsin) is gone")
        enter(run, 0, "Aldric")
        open_options(run)
        if first_row_ticked(run, "options-again-game.png") != ticked:
            run.failed.append("after a restart the options' first row (automatic attack) is back as it was")
        if not same_text(yellow_text(os.path.join(run.shots, "options-again-game.png"), *MANA_CELL), mana_set):
            run.failed.append("after a restart the auto mana potion is not at the level set")
        if music and music[-1] < 37 and music_past(run, "options-again-sound.png"):
            run.failed.append(f"after a restart the music is not at the {music[-1]} % set")
        run.screen.key("Escape")
    finally:
        log = first_log + run.log()
        run.stop()
        if os.path.exists(kept_aside):
            os.replace(kept_aside, KEPT)
    faults = []
    missing = sorted({int(n) for n in re.findall(r"no game text (\d+) in the data", log)})
    if missing:
        faults.append(f"texts the demo data lacks (empty boxes or labels): {missing}")
    if run.lost:
        faults.append("clicks the client never took: " + "; ".join(run.lost))
    deaths = shop_deaths(log)
    if deaths:
        faults.append(f"the hero died by the merchants at {deaths}")
    bites = bites_under_windows(log)
    if bites:
        faults.append("blows on the hero under a window of the demo: " + "; ".join(f"{w}: {l}" for w, l in bites[:4]))
    bites = bites_after_windows(log)
    if bites:
        faults.append("blows on the hero as a window of the demo closed: " + "; ".join(f"{w}: {l}" for w, l in bites[:4]))
    refused = sorted(set(re.findall(r"market: front answered \d+|wikisync: \S+: HTTP \d+", log)))
    if refused:
        faults.append("requests the demo's web front refused: " + "; ".join(refused[:4]))
    white = sorted(set(re.findall(r"missing sprite texture (\S+)", log)))
    if white:
        faults.append("effect pictures the demo data lacks (drawn white): " + ", ".join(w.rsplit("/Data/", 1)[-1] for w in white[:8]))
    if "bugreport: /crash sent" in log:
        freezes = re.findall(r"freeze: a [^\n]*", log)
        faults.append("a crash report was posted: " + "; ".join(f[:160] for f in freezes[:2]))
    never = [name for name in STEPS if name not in keep]
    if never:
        faults.append("steps the run never reached: " + ", ".join(never))
    faults += run.failed
    warned = sorted({re.sub(r"^\S+\s+\S+\s+", "", l) for l in log.splitlines()
                     if re.search(r" warn .*(not sent|404|did not load)", l)})
    if warned:
        faults.append("warnings of the demo's own making: " + "; ".join(warned[:6]))
    os.makedirs(args.out, exist_ok=True)
    for name, path in keep.items():
        shutil.copy(path, os.path.join(args.out, name))
        print(f"demo_play: {os.path.join(args.out, name)}")
    if args.keep or faults:
        print(f"demo_play: the run's files are in {work} (terminal.txt: what scripts/run printed)")
    else:
        shutil.rmtree(work, ignore_errors=True)
    for f in faults:
        print("demo_play: FAULT: " + f)
    return 1 if faults else 0


def end_run(demo, work, keep_files):
    """Stops the client and the server; the run's folder goes unless asked to stay."""
    demo.stop()
    if not keep_files:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"demo_play: the run's files are in {work}")


def descendants(pid):
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        try:
            with open(f"/proc/{p}/task/{p}/children") as f:
                kids = [int(k) for k in f.read().split()]
        except OSError:
            kids = []
        out += kids
        todo += kids
    return out


def process_named(root, name):
    for p in descendants(root):
        try:
            with open(f"/proc/{p}/cmdline", "rb") as f:
                if name in f.read():
                    return p
        except OSError:
            pass
    return None


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def soak(args):
    work = tempfile.mkdtemp(prefix="demo-soak-")
    # The chat window open from the entry (ORV_CHAT), and a whisper to Wren every 6 s (ORV_WHISPER)
    # that she answers: the window's lines, threads and history file at work all visit long.
    whispers = ";".join(f"{20 + 6 * i} Wren: soak line {i}" for i in range(int(args.minutes * 10) + 1))
    demo = Demo(work, extra_env={"ORV_CHAT": "1", "ORV_WHISPER": whispers})
    try:
        demo.wait_line("world: loading screen lifted", 1800)
        client = process_named(demo.run.pid, b"orv-client")
        server = process_named(demo.run.pid, b"server.py")
        if client is None or server is None:
            raise SystemExit("demo_play: the client or the server was not found")
        start, samples, next_fight = time.monotonic(), [], 0.0
        print("  s   client RSS MiB   server CPU s   deaths seen   whispers")
        while time.monotonic() - start < args.minutes * 60:
            now = time.monotonic() - start
            if now >= next_fight:
                next_fight = now + 30
                demo.send("key Escape")  # a window a stray click opened
                log = demo.log()
                if log.rfind("chat: window closed") > log.rfind("chat: window opened"):
                    demo.send("key KeyY")  # the chat window stays open
                target = nearest_monster(demo)
                if target is not None:
                    demo.walk_toward(demo.actors()[target]["tile"], 2)
                    fight(demo, target)
            if not samples or now - samples[-1][0] >= 10:
                log = demo.log()
                deaths, heard = log.count(" dies after "), log.count("chat: whisper from Wren")
                samples.append((now, rss_kib(client) / 1024, cpu_seconds(server), deaths, heard))
                print("%4.0f   %10.1f   %12.2f   %6d   %8d" % samples[-1], flush=True)
            time.sleep(1)
        first, last = samples[min(3, len(samples) - 1)], samples[-1]
        log = demo.log()
        chat_open = log.rfind("chat: window opened") > log.rfind("chat: window closed")
        print(f"demo_play: client RSS {first[1]:.1f} MiB at {first[0]:.0f} s, {last[1]:.1f} MiB at {last[0]:.0f} s; "
              f"server CPU {last[2] / last[0] * 100:.1f}% of a core over {last[0]:.0f} s; {last[3]} deaths in view; "
              f"{last[4]} whispers from Wren, {log.count('chat: history saved')} history saves, "
              f"the chat window {'open' if chat_open else 'closed'} at the end")
    finally:
        end_run(demo, work, False)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="what", required=True)
    shots = sub.add_parser("pictures")
    shots.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"))
    shots.add_argument("--keep", action="store_true", help="keep the run's folder")
    long_visit = sub.add_parser("soak")
    long_visit.add_argument("--minutes", type=float, default=10.0)
    args = p.parse_args()
    if args.what == "pictures":
        return pictures(args)
    return soak(args)


if __name__ == "__main__":
    sys.exit(main())
