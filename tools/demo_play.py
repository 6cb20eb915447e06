#!/usr/bin/env python3
"""Plays the demo through scripts/run, as a person would, under a virtual X server.

    tools/demo_play.py pictures [--out docs/screens]   the demo's pictures (demo-*.png)
    tools/demo_play.py soak [--minutes 10]             the client's memory and the server's work
                                                       over a long visit, sampled every 10 s, with
                                                       the chat window open and the hero whispering
                                                       Wren every 6 s (she answers each)
    tools/demo_play.py stories [--out docs/screens]    the NPC stories of tools/test-server/demo/
                                                       npc_stories.py played through: Dannoch's menu,
                                                       Ardel's Wolf Hunt taken, hunted and handed in,
                                                       the herald's short timed event

scripts/run builds the optimised client, makes the demo data and starts the demo server; this
script gives it the demo account (ORV_USER, ORV_PASS) and the character, and drives the client
through its input file (ORV_INPUT_FILE), its pictures (ORV_SHOTS) and its actors dump
(ORV_ACTORS_DUMP). Not part of CI.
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


# Wren's chat room opens over the middle of the screen, where the hero is clicked to read its tile:
# the runs that picture other things keep it away.
NO_ROOM = {"ORV_DEMO_ROOM_AFTER": "86400"}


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
            m = re.match(r"(\d+) (\w+) class (\d+) name (\S+) tile (\d+),(\d+) .* dying (\d) at (\d+),(\d+) (\w+)", line)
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


def front_pictures(args):
    """The front with its server list, then the selection after a login typed as a person would
    (the client's own test login would go on into the world)."""
    work = tempfile.mkdtemp(prefix="demo-play-")
    demo = Demo(work, login=False)
    try:
        for name in ("front", "select"):
            if name == "select":
                demo.click(593, 384, world=False)  # the demo server's entry in the list
                demo.wait_line("screenshot login-box.png saved", 120)
                password = demo.wait_line("password:", 60).split()[-1]  # scripts/run made a fresh one
                demo.send(f"type demo\nkey Tab\ntype {password}\nkey Enter")
            demo.wait_line(f"screenshot {name}.png saved", 600)
            shutil.copy(os.path.join(demo.shots, name + ".png"), os.path.join(args.out, f"demo-{name}.png"))
            print(f"demo_play: {os.path.join(args.out, f'demo-{name}.png')}")
    finally:
        end_run(demo, work, False)


def pictures(args):
    front_pictures(args)
    work = tempfile.mkdtemp(prefix="demo-play-")
    demo = Demo(work, extra_env=NO_ROOM)
    try:
        demo.wait_line("world: loading screen lifted", 1800)
        time.sleep(4)
        keep = {"demo-world.png": demo.shot("world-start")}
        # The gear on: the bag open, the sword, the shield and the boots carried to their slots.
        demo.send("key KeyV")
        time.sleep(2)
        for (fx, fy), (tx, ty) in (((825, 352), (780, 192)), ((905, 352), (972, 192)), ((968, 352), (972, 277))):
            demo.click(fx, fy, world=False)
            time.sleep(0.8)
            demo.click(tx, ty, world=False)
            time.sleep(0.8)
        demo.send("cursor 620 420")
        time.sleep(2)
        keep["demo-gear.png"] = demo.shot("gear")
        demo.send("key KeyV")
        time.sleep(1)
        # A fight: the monster of the first den, its hits on the hero and the hero's on it.
        target = nearest_monster(demo)
        demo.walk_toward(demo.actors()[target]["tile"], 2)
        if demo.press_on(target):
            after = len(demo.log())
            demo.wait_line(f"hud: hit {target} for", 30, after)
            time.sleep(0.3)
            keep["demo-fight.png"] = demo.shot("fight")
            demo.wait_line(f"actors: {target} dies", 30, after, required=False)
            demo.send("release left")
        time.sleep(2)
        demo.send("key Space")
        time.sleep(2)
        # A skill: the ember orb (key 1) cast with the right button at the next monster.
        target = None
        for _ in range(30):
            target = nearest_monster(demo, open_ground=True)
            if target is not None:
                break
            time.sleep(2)
        if target is not None:
            demo.walk_toward(demo.actors()[target]["tile"], 4)
            demo.send("key Digit1")
            hero = demo.hero()
            a = demo.actors().get(target)
            if hero and a:
                x, y = screen_of(a["at"][0] - hero[0], a["at"][1] - hero[1], 60.0)
                after = len(demo.log())
                demo.send(f"cursor {x} {y}")
                time.sleep(0.5)
                demo.send("press right")
                if demo.wait_line("skills: cast 17", 15, after, required=False):
                    time.sleep(0.6)
                    keep["demo-skill.png"] = demo.shot("skill")
                demo.send("release right")
        time.sleep(2)
        # The merchant's shop.
        demo.walk_toward(demo.actors()[300]["tile"], 3)
        for _ in range(4):
            if demo.press_on(300, hold=False):
                break
            time.sleep(1)
        demo.wait_line("windows: shop of", 30)
        demo.send("cursor 520 96")
        time.sleep(2)
        keep["demo-shop.png"] = demo.shot("shop")
        copy_pictures(keep, args.out)
    finally:
        end_run(demo, work, args.keep)


def copy_pictures(keep, out):
    """The run's pictures copied under their kept names into the output folder."""
    for name, path in keep.items():
        shutil.copy(path, os.path.join(out, name))
        print(f"demo_play: {os.path.join(out, name)}")


def end_run(demo, work, keep_files):
    """Stops the client and the server; the run's folder goes unless asked to stay."""
    demo.stop()
    if not keep_files:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"demo_play: the run's files are in {work}")


def talk_to(demo, index):
    """Walks near the NPC and clicks it; the log's length before the click that took it."""
    demo.walk_toward(demo.actors()[index]["tile"], 2)
    for _ in range(6):
        after = len(demo.log())
        if demo.press_on(index, hold=False):
            return after
        time.sleep(1)
    raise SystemExit(f"demo_play: the click on NPC {index} never took")


def stories(args):
    """Dannoch's choice menu, the Wolf Hunt from its offer to its reward, the keep's timed event."""
    work = tempfile.mkdtemp(prefix="demo-stories-")
    demo = Demo(work, extra_env=NO_ROOM)
    scale = SIZE[0] / 640  # the canvas fills the 1024 x 768 window
    try:
        demo.wait_line("world: loading screen lifted", 1800)
        time.sleep(4)
        keep = {}
        after = talk_to(demo, 304)
        demo.wait_line("npc: choice box dannoch at", 30, after)
        demo.send("cursor 512 700")
        time.sleep(1.5)
        keep["demo-choice.png"] = demo.shot("choice")
        demo.send("key Digit1")
        demo.wait_line("npc: choice box dannoch jewel", 20, after)
        demo.send("key Escape")  # the menu goes, and with it the talk
        demo.wait_line("npc: closing (C1 31)", 20, after)

        after = talk_to(demo, 303)
        demo.wait_line("quests: npc window quest 0 page 10", 30, after)
        time.sleep(1.5)
        keep["demo-quest.png"] = demo.shot("quest")
        demo.send("key Digit1")
        demo.wait_line("quests: set quest 0 -> result 0", 20, after)
        for wolves in (1, 2):
            for _ in range(40):
                hero = demo.hero()
                wolves_near = [(max(abs(a["tile"][0] - hero[0]), abs(a["tile"][1] - hero[1])), i)
                               for i, a in demo.actors().items() if a["kind"] == "monster" and a["cls"] == 1 and not a["dying"]] if hero else []
                if wolves_near:
                    target = min(wolves_near)[1]
                    demo.walk_toward(demo.actors()[target]["tile"], 2)
                    fight(demo, target)
                    if demo.wait_line(f"quests: kills [(1, {wolves})]", 10, after, required=False):
                        break
                time.sleep(2)
            demo.wait_line(f"quests: kills [(1, {wolves})]", 5, after)
        after = talk_to(demo, 303)
        demo.wait_line("quests: npc window quest 0 page 12", 30, after)
        time.sleep(1)
        demo.click(int((450 + 41 + 54) * scale), int((355 + 14) * scale), world=False)  # the proceed button
        demo.wait_line("quests: reward 200 x5 for us", 20, after)
        demo.send("key KeyT")
        time.sleep(2)
        demo.click(int((450 + 57 + 24) * scale), int(38 * scale), world=False)  # the quest's tab
        demo.send("cursor 512 700")
        time.sleep(1.5)
        keep["demo-quest-done.png"] = demo.shot("quest-done")
        demo.send("key KeyT")

        after = talk_to(demo, 305)
        demo.wait_line("events: entry window 6 drawn", 30, after)
        demo.click(int((456 + 90) * scale), int((125 + 14) * scale), world=False)  # the active bracket
        demo.wait_line("events: countdown 3", 20, after)
        demo.wait_line("events: timer box rebuilt", 60, after)
        time.sleep(1)
        keep["demo-event.png"] = demo.shot("event")
        demo.wait_line("events: result Castle", 90, after)
        time.sleep(1.5)
        keep["demo-event-result.png"] = demo.shot("event-result")
        copy_pictures(keep, args.out)
    finally:
        end_run(demo, work, args.keep)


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
    told = sub.add_parser("stories")
    told.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"))
    told.add_argument("--keep", action="store_true", help="keep the run's folder")
    args = p.parse_args()
    if args.what == "pictures":
        pictures(args)
    elif args.what == "stories":
        stories(args)
    else:
        soak(args)


if __name__ == "__main__":
    sys.exit(main())
