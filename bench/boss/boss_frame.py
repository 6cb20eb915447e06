#!/usr/bin/env python3
"""The world frame with Xelvorn's fight in view against the same frame without it, on the optimised
client (scripts/run's tree) at 1024x768 on lavapipe under a virtual X server, in one run.

    bench/boss/boss_frame.py [--cores 0-2] [--phase 60] [--cycles 3] [--goal 1.5]

The demo world (tools/test-server/demo-server, the demo data of orv-fixtures --demo) with the hero
standing at the entry, the dens' monsters, the NPCs and Wren about as the demo has them. Phases
take turns: without the boss, then with him two tiles off the hero in x and y doing what the demo's boss
does in a fight (a blow every 2.6 s, two of three his dragon call and one the phoenixes; his magic
shield every 14 s), then without him again, and so on. The fight is fed to the client as server
packets (ORV_FAKE), so the hero takes no blows and stands still; the demo's own boss is taken out
of view at the start.

The figures are the client's own ten-second summaries ("quality: ... fps"), only those whose
window lies wholly inside one phase, past its first seconds (the boss coming or his effects
dying away). A phase's frame is the median of its windows; each "with" phase is set against the
mean of the "without" phases on either side of it, and the ratio's median over the cycles is held
against the goal. Where the time goes: the CPU time of the client's threads over each phase's
measured part, by thread name (the main thread, the engine's task pool, lavapipe's rasteriser
threads), per frame.

Pinned with taskset to --cores (the client and its X server); the client's task pool and
lavapipe get as many threads as cores (ORV_THREADS, LP_NUM_THREADS). Exits 1 when the goal is
missed. The client must be built: scripts/run builds it (or `orv_build build/release ...`).
"""
import argparse
import datetime
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BOSS = 400           # an actor number the demo world does not use


def demo_boss_index():
    """The actor number of the demo's own Xelvorn, as tools/test-server/demo/boss.py gives it."""
    with open(os.path.join(ROOT, "tools", "test-server", "demo", "boss.py")) as f:
        m = re.search(r"^INDEX = (\d+)", f.read(), re.M)
    if not m:
        raise SystemExit("boss_frame: no INDEX in tools/test-server/demo/boss.py")
    return int(m[1])


DEMO_BOSS = demo_boss_index()
STRIKE_EVERY = 2.6   # as the demo's boss
SHIELD_EVERY = 14.0
SETTLE = 6.0         # seconds of a phase not measured: the boss fades in, his effects die away
WINDOW = 10.0        # the client's summary window


def cpu_list(text):
    cores = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        cores += range(int(low), int(high or low) + 1)
    return cores


def fake_script(phase, cycles):
    """ORV_FAKE entries (time 0 is a second after the world is reached): the demo's boss out of
    view at once, then per cycle a phase without and a phase with the fight, and a last phase
    without. Every phase starts and ends at an entry (the demo boss's out-of-view again where
    nothing else happens), so the log's lines of those entries time the phases. Returns the
    script and the phases as (name, entry time of the start, entry time of the end)."""
    be = lambda v: f"{v >> 8:02X} {v & 0xFF:02X}"
    mark = lambda t: f"{t:.1f} C1 05 14 01 {be(DEMO_BOSS)}"
    entries = [f"0 C1 05 14 01 {be(DEMO_BOSS)}"]
    phases, t = [], 20.0  # the first seconds in the world load what is in view
    for _ in range(cycles):
        entries.append(mark(t))
        phases.append(("without", t, t + phase))
        t += phase
        start = t
        # C2 13: one record: the actor, class 275, at the hero's tile + (2, 2), facing him.
        entries.append(f"{start:.1f} C2 00 0F 13 01 {be(BOSS)} 01 13 px2 py2 px2 py2 70 00")
        k = 0
        while 1.0 + k * STRIKE_EVERY < phase - 1.0:
            at = start + 1.0 + k * STRIKE_EVERY
            if k * STRIKE_EVERY % SHIELD_EVERY < STRIKE_EVERY:  # skill 201: his magic shield
                entries.append(f"{at - 0.5:.1f} C3 09 19 00 C9 {be(BOSS)} 02 00")
            entries.append(f"{at:.1f} C1 08 18 {be(BOSS)} 07 78 02 00")  # C1 18: a blow at the hero
            k += 1
        t += phase
        entries.append(f"{t:.1f} C1 05 14 01 {be(BOSS)}")  # out of view
        phases.append(("with", start, t))
    phases.append(("without", t, t + phase))
    entries.append(mark(t + phase))
    return ";".join(entries), phases


def log_time(line):
    """Seconds since the epoch of a log line's time stamp (UTC), or None."""
    m = re.match(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(?:\.\d+)?)Z", line)
    if not m:
        return None
    return datetime.datetime.fromisoformat(m[1]).replace(tzinfo=datetime.timezone.utc).timestamp()


def thread_times(pid):
    """CPU seconds of each of the process's threads, by thread name."""
    out = {}
    tick = os.sysconf("SC_CLK_TCK")
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        out[(tid, name)] = (int(fields[11]) + int(fields[12])) / tick
    return out


def group_of(tid, name, pid):
    if tid == str(pid):
        return "main"
    if name.startswith(("llvmpipe", "lavapipe", "lp:")):
        return "rasteriser"
    return "other"


def grouped(before, after, pid):
    """CPU seconds between two samples: the main thread, lavapipe's threads, the rest (the task
    pool, the X connection, the session)."""
    sums = {}
    for key, secs in after.items():
        g = group_of(key[0], key[1], pid)
        sums[g] = sums.get(g, 0.0) + secs - before.get(key, 0.0)
    return sums


def process_named(root, name):
    todo, seen = [root], set()
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        try:
            with open(f"/proc/{p}/comm") as f:
                if f.read().strip() == name:
                    return p
            with open(f"/proc/{p}/task/{p}/children") as f:
                todo += [int(k) for k in f.read().split()]
        except OSError:
            pass
    return None


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--tree", default=os.path.join(ROOT, "build", "release"), help="the optimised build tree")
    p.add_argument("--cores", default="0-2", help="cores for the client and its X server (taskset)")
    p.add_argument("--phase", type=float, default=60.0, help="seconds of each phase")
    p.add_argument("--cycles", type=int, default=3)
    p.add_argument("--goal", type=float, default=1.5, help="the most the frame with the fight may take, as a ratio")
    p.add_argument("--keep", action="store_true", help="keep the run's folder (the client's log)")
    p.add_argument("--threads", action="store_true", help="also list the client's threads by CPU time")
    args = p.parse_args()

    client = os.path.join(args.tree, "src", "main", "orv-client")
    fixtures = os.path.join(args.tree, "tools", "fixtures-cli", "orv-fixtures")
    if not os.access(client, os.X_OK) or not os.access(fixtures, os.X_OK):
        raise SystemExit(f"boss_frame: build the client and orv-fixtures in {args.tree} first (scripts/run does)")
    work = tempfile.mkdtemp(prefix="boss-frame-")
    data = os.path.join(work, "Data")
    subprocess.run([fixtures, "--demo", data], check=True, stdout=subprocess.DEVNULL)
    cores = cpu_list(args.cores)
    script, phases = fake_script(args.phase, args.cycles)

    server = subprocess.Popen([os.path.join(ROOT, "tools", "test-server", "demo-server")], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=open(os.path.join(work, "server.log"), "w"),
                              text=True, start_new_session=True)
    server.stdin.write("demo:demo\n")
    server.stdin.flush()
    ready = server.stdout.readline()
    m = re.match(r"ready connect=(\d+)", ready)
    if not m:
        server.kill()
        raise SystemExit(f"boss_frame: the demo server did not start: {ready!r}")
    env = dict(os.environ, ORV_SERVER=f"127.0.0.1:{m[1]}", ORV_DATA=data, ORV_USER="demo", ORV_PASS="demo",
               ORV_CHAR="Aldric", ORV_SIZE="1024x768", ORV_FAKE=script, ORV_THREADS=str(len(cores)),
               LP_NUM_THREADS=str(len(cores)), ALSOFT_DRIVERS="null", HOME=os.path.join(work, "home"),
               XDG_DATA_HOME=os.path.join(work, "home", "data"))
    for name in ("ORV_SOUND", "ORV_MSAA", "ORV_SCALE", "ORV_FPS_CAP", "ORV_OFFSCREEN"):
        env.pop(name, None)
    log_path = os.path.join(work, "client.log")
    log_file = open(log_path, "w")
    run = subprocess.Popen(["taskset", "-c", args.cores, "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", client],
                           env=env, stdout=log_file, stderr=subprocess.STDOUT, start_new_session=True)

    def log():
        with open(log_path, errors="replace") as f:
            return f.read()

    try:
        deadline = time.monotonic() + 900 + 2 * args.phase * (args.cycles + 1)
        last = f"fake packet: {phases[-1][2]:.1f} "
        samples = []  # (seconds since the epoch, thread times)
        pid = None
        while True:
            if pid is None:
                pid = process_named(run.pid, "orv-client")
            if pid is not None:
                samples.append((time.time(), thread_times(pid)))
            text = log()
            if last in text or run.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(1.0)
        if last not in text:
            raise SystemExit("boss_frame: the client stopped or the run took too long:\n" + text[-3000:])
        played, windows = {}, []
        for line in text.splitlines():
            at = log_time(line)
            f = re.search(r"fake packet: ([\d.]+) ", line)
            if f and at:
                played.setdefault(float(f[1]), at)
            q = re.search(r"quality: ([\d.]+) fps .*a frame's work ([\d.]+) ms on average", line)
            if q and at:
                windows.append((at, float(q[1]), float(q[2])))

        def sample_at(when):
            return min(samples, key=lambda s: abs(s[0] - when))[1]

        load = os.getloadavg()
        print(f"boss_frame: cores {args.cores}, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} "
              f"on {os.cpu_count()} cores")
        print(" phase     windows  fps: median (range)  frame ms   CPU ms a frame: main  rasteriser  other")
        frames = []
        for name, t0, t1 in phases:
            low, high = played[t0] + SETTLE, played[t1]
            inside = [w for w in windows if w[0] - WINDOW >= low - 0.2 and w[0] <= high + 0.2]
            if not inside:
                frames.append(None)
                print(f" {name:8s}  {0:5d}")
                continue
            fps = [w[1] for w in inside]
            median = statistics.median(fps)
            frames.append(1000.0 / median)
            sums = grouped(sample_at(low), sample_at(high), pid)
            n = median * (high - low)
            split = "".join(f"{1000.0 * sums.get(g, 0.0) / n:{w}.1f}" for g, w in (("main", 21), ("rasteriser", 12), ("other", 7)))
            print(f" {name:8s}  {len(inside):5d}    {median:5.1f} ({min(fps):.1f}-{max(fps):.1f})    "
                  f"{1000.0 / median:7.1f}{split}")
        if args.threads:
            names = {}
            for (tid, name), secs in thread_times(pid).items():
                names[name] = names.get(name, 0.0) + secs
            print(" threads (CPU s over the run): " + ", ".join(f"{n} {s:.1f}" for n, s in sorted(names.items(), key=lambda x: -x[1])[:10]))
        ratios = []
        for i, (name, _, _) in enumerate(phases):
            if name != "with" or frames[i] is None or frames[i - 1] is None or frames[i + 1] is None:
                continue
            ratios.append(frames[i] / ((frames[i - 1] + frames[i + 1]) / 2.0))
        if not ratios:
            raise SystemExit("boss_frame: no phase was measured")
        ratio = statistics.median(ratios)
        print(f"boss_frame: the frame with the fight is {ratio:.2f} times the frame without it "
              f"(median of {len(ratios)}: {', '.join(f'{r:.2f}' for r in ratios)}); goal at most {args.goal}")
        return 0 if ratio <= args.goal else 1
    finally:
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
            try:
                run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
        log_file.close()
        server.stdin.close()
        try:
            server.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(server.pid, signal.SIGKILL)
        if args.keep:
            print(f"boss_frame: the run's files are in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
