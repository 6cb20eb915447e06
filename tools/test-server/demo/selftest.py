#!/usr/bin/env python3
"""The demo world on a clock of its own, without sockets: a simple player walks, fights, takes
drops, drinks, buys, sells, wears its gear, talks to the vault, whispers the bot, takes him into
its party for the helper's party buff and runs the helper for a minute, for twenty minutes of
world time, while the caps of the rules are checked every tick; and on worlds of their own, the
demo's fair-play rules (the safe zone among them), what a character keeps between visits and in the
kept file, and the web front's answers to what the client posts.

    selftest.py [--minutes 20] [--packets FILE]

--packets writes every packet the world sent, one per line in hexadecimal, for the client's own
parser to read (tests/net/demo_world_test.cpp). Exits 1 with a message when a bound breaks.
"""
import argparse
import itertools
import json
import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import demo  # noqa: E402
import front_cards  # noqa: E402
from character_file import CharacterFile  # noqa: E402
from demo import hero, keep, packets, progress, rules  # noqa: E402
from server import Character as ListedCharacter  # noqa: E402


class Character:
    name, class_number, level, kept = "Aldric", 1, 24, None


def step_toward(world, goal):
    """The step packet the client sends for one step toward the tile."""
    h = world.hero
    d = packets.direction_to(h.x, h.y, *goal)
    return bytes([0xC1, 0x07, 0xD4, h.x, h.y, (d << 4) | 1, d << 4])


def play(world, now):
    """One move of the player, every half second: what a person at the keyboard might do."""
    h = world.hero
    alive = [m for m in world.monsters.values() if m.alive]
    near = [m for m in alive if world.distance_to_hero(m.tile) <= 1]
    items = [g for g in world.ground.values() if world.distance_to_hero((g.x, g.y)) <= rules.PICK_REACH]
    phase = int(now // 60) % 4
    if h.dead:
        return []
    if h.life < h.max_life // 2:
        return [bytes([0xC3, 0x06, 0x26, 12, 0, 0])]
    if items:
        return [bytes([0xC3, 0x05, 0x22, items[0].index >> 8, items[0].index & 0xFF])]
    if near and phase != 3:
        m = near[0]
        if int(now * 2) % 3 == 0 and h.mana >= 20:
            return [bytes([0xC3, 0x07, 0x19, 0x00, 17, m.index >> 8, m.index & 0xFF])]
        if int(now * 2) % 5 == 1 and h.mana >= 20:
            return [bytes([0xC3, 0x0D, 0x1E, 0x00, 12, m.x, m.y, 0, 0, 0, m.index >> 8, m.index & 0xFF, 0])]
        return [bytes([0xC1, 0x07, 0x11, m.index >> 8, m.index & 0xFF, 0x78, 3])]
    if phase == 3:
        # A visit to the merchant and the vault keeper: buy, sell, move items, the vault's pelk.
        npc = world.npcs[300 if int(now) % 20 < 10 else 301]
        if world.distance_to_hero((npc.x, npc.y)) > 2:
            return [step_toward(world, (npc.x, npc.y))]
        out = [bytes([0xC3, 0x05, 0x30, npc.index >> 8, npc.index & 0xFF])]
        if npc.role == "shop":
            out += [bytes([0xC3, 0x04, 0x32, 0]), bytes([0xC3, 0x04, 0x33, 14])]
        else:
            out += [bytes([0xC1, 0x08, 0x81, 0x00]) + (100).to_bytes(4, "little"),
                    bytes([0xC3, 0x07, 0x24, 0, 16, 2, 8]), bytes([0xC3, 0x07, 0x24, 2, 8, 0, 16])]
        return out + [bytes([0xC1, 0x03, 0x31])]
    if alive:
        target = min(alive, key=lambda m: world.distance_to_hero(m.tile))
        return [step_toward(world, target.tile)]
    return []


def letter_to(name, title, body):
    """C4 C5: the client's letter (serial 1, nothing shown)."""
    raw = body.encode()
    return packets.c4(bytes([0xC5]) + (1).to_bytes(4, "little") + packets.text_field(name, 10) +
                      packets.text_field(title, 60) + bytes([0x8F, 0x02]) + len(raw).to_bytes(2, "little") + raw)


class View:
    """The actors the client has in view, as the packets sent so far tell it: in-view records
    add, out-of-view removes, the hero's standing up again clears."""

    def __init__(self):
        self.indexes, self.read = set(), 0

    def follow(self, sent):
        for q in sent[self.read:]:
            if q[0] == 0xC2 and q[3] == 0x13:
                self.indexes |= {(q[5 + 10 * i] & 0x7F) << 8 | q[6 + 10 * i] for i in range(q[4])}
            elif q[0] == 0xC2 and q[3] == 0x12:
                self.indexes.add((q[4] | q[5] << 8) & 0x7FFF)
            elif q[0] == 0xC1 and q[2] == 0x14:
                self.indexes -= {q[4 + 2 * i] << 8 | q[5 + 2 * i] for i in range(q[3])}
            elif q[0] == 0xC1 and q[2:4] == b"\xf3\x04":
                self.indexes.clear()
        self.read = len(sent)

    def missing(self, world):
        """What stands in the world (the NPCs, Wren, the living monsters) but not in view."""
        there = set(world.npcs) | {rules.BOT_INDEX} | {m.index for m in world.monsters.values() if m.alive}
        return there - self.indexes


def trade_store_and_market(world, sent):
    """A trade with the bot, a buy from its store and a market purchase collected: what went
    wrong, as texts (demo/trade.py, stalls.py, market.py)."""
    bot = bytes([rules.BOT_INDEX >> 8, rules.BOT_INDEX & 0xFF])
    wren = packets.text_field(rules.BOT_NAME, 10)
    start = len(sent)
    for q in (bytes([0xC3, 0x05, 0x36]) + bot, bytes([0xC3, 0x07, 0x24, 0, 12, 1, 0]),
              bytes([0xC1, 0x08, 0x3A, 0]) + (100).to_bytes(4, "little"), bytes([0xC1, 0x04, 0x3C, 1]),
              bytes([0xC3, 0x10, 0x3F, 0x05]) + bot + wren, bytes([0xC3, 0x11, 0x3F, 0x06]) + bot + wren + bytes([204]),
              bytes([0xC3, 0x05, 0x30, 302 >> 8, 302 & 0xFF]), bytes([0xC1, 0x04, 0x7C, 0x07]),
              bytes([0xC1, 0x0C, 0x7C, 0x02]) + (101).to_bytes(4, "little") + (90).to_bytes(4, "little"),
              bytes([0xC1, 0x08, 0x7C, 0x04]) + (101).to_bytes(4, "little"), bytes([0xC1, 0x03, 0x31])):
        world.on_packet(q)
    got = [bytes(q) for q in sent[start:]]
    wanted = {"the trade done": lambda q: q[:4] == b"\xc1\x04\x3d\x01",
              "the store's item bought": lambda q: q[:3] == b"\xc1\x0d\x3f" and q[6] == 1,
              "the market opened": lambda q: q[:5] == b"\xc2\x00\x34\x7c\x00",
              "the listing bought": lambda q: q[3:7] == b"\x7c\x03\x02\x00",
              "the wallet told after the buy": lambda q: q[3:5] == b"\x7c\x00" and int.from_bytes(q[13:17], "little") == 5000 - 90,
              "the listing collected": lambda q: q[3:7] == b"\x7c\x03\x04\x00"}
    return [f"{what} not answered" for what, seen in wanted.items() if not any(seen(q) for q in got)]


def mix_at_the_machine(world, sent):
    """The machine's two jewels fused for the cost its window shows ("Cost 2,100 pelk": the fusion's
    2,000 and the 5 % tax) and the result carried into the bag; a hero short of the pelk keeps the
    box and is told why: what went wrong, as texts (demo/mix.py)."""
    broken = []
    talk, fuse = bytes([0xC3, 0x05, 0x30, 306 >> 8, 306 & 0xFF]), bytes([0xC1, 0x05, 0x86, 0x01, 0x00])
    pelk, start = world.hero.pelk, len(sent)
    for q in (talk, fuse, bytes([0xC3, 0x07, 0x24, 3, 0, 0, 20]), bytes([0xC1, 0x03, 0x31])):
        world.on_packet(q)
    got = [bytes(q) for q in sent[start:]]
    wanted = {"the box opened": lambda q: q[:4] == b"\xc3\x04\x30\x03",
              "the mix succeeded": lambda q: q[:4] == b"\xc1\x09\x86\x01",
              "the pelk told": lambda q: q == packets.money(pelk - 2100),
              "the result in the bag": lambda q: q[2:5] == b"\x24\x00\x14"}
    broken += [f"{what} not answered" for what, seen in wanted.items() if not any(seen(q) for q in got)]
    if world.hero.pelk != pelk - 2100:
        broken.append(f"the fusion cost {pelk - world.hero.pelk} pelk, not the 2,100 its window shows")
    short, shown, _ = fresh_world()
    short.hero.pelk = 2099
    for q in (talk, fuse):
        short.on_packet(q)
    box = [demo.bag.kind(item) for item in demo.mix.box(short).values()]
    if short.hero.pelk != 2099 or box != [demo.mix.JEWEL] * 2 or packets.c1([0x86, 0x02]) not in shown:
        broken.append(f"a hero with 2,099 pelk mixed: {short.hero.pelk} pelk left, the box {box}")
    return broken


def helper_with_wren(world, sent):
    """Wren invited into the party, the helper's settings stored with Buff party on (skill 27 in
    its first slot), the helper started and 27 cast on Wren: what went wrong, as texts
    (demo/party.py, helper.py, skills.py)."""
    block = bytearray(demo.helper.fresh_block())
    block[26] |= 1   # buff party
    block[30] = 27   # the first party buff
    start = len(sent)
    for q in (bytes([0xC1, 0x05, 0x40, rules.BOT_INDEX >> 8, rules.BOT_INDEX & 0xFF]), demo.helper.settings_packet(bytes(block)),
              bytes([0xC1, 0x05, 0xBF, 0x51, 0x00]), bytes([0xC3, 0x07, 0x19, 0x00, 27, rules.BOT_INDEX >> 8, rules.BOT_INDEX & 0xFF])):
        world.on_packet(q)
    got = [bytes(q) for q in sent[start:]]
    wanted = {"Wren in the party": lambda q: q[0] == 0xC1 and q[2:5] == b"\x42\x01\x02",
              "the helper started": lambda q: q == demo.helper.state(),
              "the buff on Wren": lambda q: q == packets.buff_state(rules.BOT_INDEX, 2, True)}
    return [f"{what} not answered" for what, seen in wanted.items() if not any(seen(q) for q in got)]


def strikes_at_hero(sent):
    """The attackers of the swings at the hero among the packets, in order."""
    return [q[3] << 8 | q[4] for q in sent if q[0] == 0xC1 and q[2] == 0x18 and q[7:9] == packets.be16(packets.HERO)]


def fresh_world(seed=3, character=None):
    """A world of its own on a clock of its own, entered: (world, packets sent, clock)."""
    clock, sent = [1000.0], []
    world = demo.World(send=sent.append, log=lambda text: None, character=character or Character(), clock=lambda: clock[0],
                       rng=random.Random(seed))
    world.enter()
    return world, sent, clock


def run_for(world, clock, seconds, each_tick=None):
    end = clock[0] + seconds
    while clock[0] < end:
        clock[0] += rules.TICK
        if each_tick:
            each_tick()
        world.tick()


def walk_into(world, clock, goal, seconds=0.7):
    """The hero's steps toward the tile, one every `seconds` of world time, until it stands there."""
    while (world.hero.x, world.hero.y) != goal:
        world.on_packet(step_toward(world, goal))
        run_for(world, clock, seconds)


def safe_zone():
    """The merchants' corner is the vale's safe zone, where the client lets the hero neither swing
    nor cast: no monster follows the hero into it or strikes it there, none starts for a hero in it,
    and none starts a fight while the hero has an NPC's window open. What went wrong, as texts."""
    broken = []
    # A wolf going for the hero at the entry, the hero walking off to the merchant.
    world, sent, clock = fresh_world()
    m = world.monsters[demo.monsters.den_index(1)]
    m.x, m.y, m.den, m.chasing = world.hero.x + 1, world.hero.y, (world.hero.x + 1, world.hero.y), True
    run_for(world, clock, 2.0)
    shop = next(n for n in world.npcs.values() if n.role == "shop")
    walk_into(world, clock, (shop.x + 1, shop.y))
    inside = len(sent)
    run_for(world, clock, 20.0)
    if strikes_at_hero(sent[inside:]):
        broken.append("a monster struck the hero in the safe zone")
    if m.chasing:
        broken.append("a monster kept going for a hero in the safe zone")
    on_safe = [i for i, o in world.monsters.items() if o.alive and hero.safe_tile(o.tile)]
    if on_safe:
        broken.append(f"monsters {on_safe} followed the hero into the safe zone")
    # The hero on the zone's edge, a monster two tiles off outside it: it never starts.
    world, sent, clock = fresh_world()
    edge = next((x, 119) for x in range(130, 120, -1) if hero.safe_tile((x, 119)))
    world.hero.x, world.hero.y = edge
    m = world.monsters[demo.monsters.den_index(0)]
    m.x, m.y, m.den = edge[0] + 2, edge[1], (edge[0] + 2, edge[1])
    run_for(world, clock, 30.0)
    if m.chasing or strikes_at_hero(sent):
        broken.append("a monster went for a hero standing in the safe zone")
    # The vault open with the hero outside the zone: no monster starts; once closed, one does.
    world, sent, clock = fresh_world()
    vault = next(n for n in world.npcs.values() if n.role == "vault")
    spot = next((x, vault.y + 4) for x in range(vault.x, vault.x + 6) if not hero.safe_tile((x, vault.y + 4)) and
                all(max(abs(n.x - x), abs(n.y - vault.y - 4)) > rules.NPC_GROUND for n in world.npcs.values()))
    world.hero.x, world.hero.y = spot
    m = world.monsters[demo.monsters.den_index(0)]
    # Its den beside the hero: it roams no nearer than two tiles, and within its notice.
    m.x, m.y, m.den = spot[0] + 2, spot[1], (spot[0] + 1, spot[1])
    world.on_packet(bytes([0xC3, 0x05, 0x30, vault.index >> 8, vault.index & 0xFF]))
    run_for(world, clock, 30.0)
    if m.chasing:
        broken.append("a monster went for the hero while the vault was open")
    world.on_packet(bytes([0xC1, 0x03, 0x31]))
    run_for(world, clock, rules.FOE_REST_SECONDS + 3.0)
    if not m.chasing:
        broken.append("with the vault closed, the monster beside the hero left it be (the rule held too long)")
    return broken


def kept_between_visits():
    """What a character keeps from one visit to the next (demo/keep.py) and across a restart (the
    --keep file, character_file.py): its level, pelk, bag, worn gear, helper settings and quest; the character list's
    record shows the level and gear; a file that cannot be read is set aside, never written over.
    What went wrong, as texts."""
    broken = []
    listed = ListedCharacter("Tamsin", 3, 1)
    world, sent, clock = fresh_world(character=listed)
    progress.gain(world, progress.experience_for_level(3) - world.hero.experience, 0)
    world.on_packet(bytes([0xC3, 0x07, 0x24, 0, 16, 0, 1]))    # the shield worn
    world.on_packet(bytes([0xC3, 0x07, 0x24, 0, 14, 0, 20]))   # the sword moved in the bag
    world.on_packet(bytes([0xC1, 0x05, 0xA2, 0x00, 0x01]))     # the Wolf Hunt taken
    world.hero.pelk += 123
    stored = bytearray(demo.helper.fresh_block())
    stored[40] = 6                                               # the mana potion at 50 %
    world.on_packet(demo.helper.settings_packet(bytes(stored)))  # the client stores its helper settings
    record = keep.snapshot(world)
    listed.kept, listed.level = record, record["level"]
    again, sent2, _ = fresh_world(character=listed)
    h = again.hero
    if (h.level, h.pelk, h.experience) != (world.hero.level, world.hero.pelk, world.hero.experience):
        broken.append(f"the hero came back at level {h.level} with {h.pelk} pelk, not {world.hero.level} and {world.hero.pelk}")
    if again.bag != world.bag or again.quest != world.quest:
        broken.append("the bag, the worn gear or the quest did not come back as they were")
    if again.helper_block != bytes(stored) or demo.helper.settings_packet(bytes(stored)) not in sent2:
        broken.append("the helper's settings the client stored did not come back at the next entry")
    entry = demo.pick_answer(listed)
    if int.from_bytes(entry[8:16], "big") != world.hero.experience or int.from_bytes(entry[68:72], "little") != world.hero.pelk:
        broken.append("the world entry does not carry the kept experience and pelk")
    r = listed.record()
    if int.from_bytes(r[12:14], "little") != world.hero.level or r[15] != 3 << 2 or r[20:23] != bytes([0x60, 0x00, 0x00]):
        broken.append(f"the character list's record does not show the level, class and shield: {r.hex()}")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "characters.json")
        lines = []
        f = CharacterFile(path, lines.append)
        f.save([listed])
        back = CharacterFile(path, lines.append).load()
        if back != [("Tamsin", 3, world.hero.level, json.loads(json.dumps(record)))]:
            broken.append(f"the kept characters read back as {back}")
        if [n for n in os.listdir(folder) if n != "characters.json"]:
            broken.append(f"the write left files behind: {os.listdir(folder)}")
        for damaged in (b"{not json", json.dumps({"format": 1, "characters": [{"name": "X", "class": 1, "level": 2,
                                                                                 "kept": {"level": 2}}]}).encode()):
            with open(path, "wb") as out:
                out.write(damaged)
            f = CharacterFile(path, lines.append)
            if f.load() is not None:
                broken.append("a damaged file of kept characters was taken")
            f.save([listed])
            kept_aside = [n for n in sorted(os.listdir(folder)) if n.startswith("characters.json.unreadable")]
            with open(os.path.join(folder, kept_aside[-1]), "rb") as aside:
                if aside.read() != damaged:
                    broken.append("the damaged file was not set aside as it was")
        if len([n for n in os.listdir(folder) if "unreadable" in n]) != 2:
            broken.append(f"a damaged file was written over: {sorted(os.listdir(folder))}")
    return broken


def front_answers():
    """The demo's web front takes what the client posts on its own (the session line, the run's
    census, a crash report, a report) and answers the version question the login screen asks, so a
    demo's log has no refusal of its own making. What went wrong, as texts."""
    import urllib.request
    from front import start_front
    broken = []
    front = start_front("127.0.0.1", 0, log=lambda text: None)
    try:
        for path in ("/telemetry", "/census", "/crash", "/report"):
            request = urllib.request.Request(f"http://127.0.0.1:{front.server_address[1]}{path}", data=b"line\n", method="POST")
            try:
                with urllib.request.urlopen(request, timeout=10) as got:
                    status = got.status
            except urllib.error.HTTPError as e:
                status = e.code
            if not 200 <= status < 300:
                broken.append(f"the front answered POST {path} with {status}")
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{front.server_address[1]}/version", timeout=10) as got:
                status, lines = got.status, got.read().decode("utf-8").splitlines()
        except urllib.error.HTTPError as e:
            status, lines = e.code, []
        if status != 200 or sorted(lines) != ["world\t1x\tENH", "world\t500x\tENH"]:
            broken.append(f"the front's version answer does not open every land: {status} {lines}")
        broken += market_and_wiki_answers(front.server_address[1])
    finally:
        front.shutdown()
    return broken


def market_and_wiki_answers(port):
    """What the market asks at each opening (GET /market, the hero's own showcase, a kind's week)
    and the wiki sync at each world entry (POST /wiki-sync) are answered in the fields the client
    reads, with the demo's own listings: Wren's store as the demo world keeps it. What went wrong,
    as texts."""
    import urllib.request
    broken = []

    def ask(path, body=None):
        request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body, method="POST" if body is not None else "GET")
        try:
            with urllib.request.urlopen(request, timeout=10) as got:
                return got.status, got.read().decode("utf-8")
        except urllib.error.HTTPError as e:
            return e.code, ""

    status, text = ask("/market")
    listings = json.loads(text).get("listings", []) if status == 200 else []
    wren = sorted((x["item"]["g"], x["item"]["n"], x["price"]["kind"], x["price"]["amount"], x["item"].get("count"))
                  for x in listings if x.get("server") == "50x" and x.get("seller") == rules.BOT_NAME and x["price"]["kind"] == "pelk")
    store = sorted((*demo.bag.kind(item), "pelk", price, item[3] if demo.bag.kind(item) == rules.POTION else None)
                   for item, price in demo.stalls.BOT_GOODS.values())
    if status != 200 or wren != store or not any(x.get("server") == "1x" for x in listings):
        broken.append(f"the front's GET /market ({status}) lists Wren's store as {wren}, not as his store holds it {store}")
    # Every seller is someone the demo world has: a row's click whispers its seller.
    strangers = sorted({x.get("seller") for x in listings} - {rules.BOT_NAME})
    if strangers:
        broken.append(f"the front's GET /market lists sellers the demo world does not have: {strangers}")
    if not {"gold", "trade"} <= {x["price"]["kind"] for x in listings}:
        broken.append("the front's GET /market has no listing in Tarn Gold or to ask about")
    status, text = ask("/stall/50x/Aldric")
    if status != 200 or json.loads(text).get("listings") != []:
        broken.append(f"the front's GET /stall for the hero, who has no showcase, answered {status} {text!r}")
    status, text = ask("/stall/50x/Rowan")
    if status != 200 or json.loads(text).get("items") != len(json.loads(text).get("listings", [])) or json.loads(text)["items"] == 0:
        broken.append(f"Rowan's showcase count (his player card's) and his listings disagree: {status} {text!r}")
    jewel = demo.market.JEWEL
    status, text = ask(f"/market/v2/item/{jewel[0]}-{jewel[1]}?server=50x")
    days = [d.get("med") for d in json.loads(text).get("days", [])] if status == 200 else []
    if len(days) != 7 or not all(isinstance(d, int) for d in days):
        broken.append(f"the front's week of the Vale Jewel's prices: {status} {text!r}")
    account, password = "demo", "secret"
    front_cards.ACCOUNTS = {account: password}
    try:
        said = [ask("/wiki-sync", f"{account}\n{password}\n50x\nAldric\n{mode}".encode()) for mode in ("status", "on", "status", "off")]
        refused = ask("/wiki-sync", f"{account}\nwrong\n50x\nAldric\nstatus".encode())[0]
        # With the session token the demo's local web front gave in place of the password.
        said.append(ask("/wiki-sync", f"{account}\ntoken:Abc-123_x\n50x\nAldric\nstatus".encode()))
    finally:
        front_cards.ACCOUNTS = {}
    if said != [(200, "off"), (200, "on"), (200, "on"), (200, "off"), (200, "off")] or refused != 403:
        broken.append(f"the front's POST /wiki-sync answered {said}, and {refused} to a wrong password")
    return broken


def fair_play():
    """The demo rules that keep it fair to a newcomer: what went wrong, as texts. The ground around
    every NPC is safe (no monster and no boss strikes there); the keep's event takes the hero
    off the vale (no strike while away) and pays the pelk and experience its result box shows; Wren
    stands still while the hero is beside him; his store sells for pelk (C1 04 7E 00) and takes the
    price it lists."""
    broken = []
    # The NPCs' ground (the merchants', Dannoch's, Ardel's, the herald's, the guild master's): every
    # tile within two of an NPC, a second on each.
    world, sent, clock = fresh_world()
    shops = [(n.x, n.y) for n in world.npcs.values()]
    start = len(sent)
    for x, y in shops:
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                world.hero.x, world.hero.y = x + dx, y + dy
                run_for(world, clock, 1.0)
    if strikes_at_hero(sent[start:]):
        broken.append(f"the hero was struck by the NPCs by {sorted(set(strikes_at_hero(sent[start:])))}")
    if max(abs(rules.BOSS_TILE[0] - x) for x, _ in shops) < 12:
        broken.append("the boss stands within twelve tiles of the merchants")
    boss_casts = [q for q in sent[start:] if q[0] == 0xC3 and q[2] == 0x19 and q[5:7] == packets.be16(demo.boss.INDEX)]
    if boss_casts:
        broken.append(f"the boss cast {len(boss_casts)} times at a hero by the merchants")

    # The keep: a wolf beside the hero going for it when the hero enters, the match played out.
    world, sent, clock = fresh_world()
    herald = next(n for n in world.npcs.values() if n.role == "herald")
    world.hero.x, world.hero.y = herald.x, herald.y + 1
    m = next(iter(world.monsters.values()))
    m.x, m.y, m.den, m.chasing = world.hero.x + 1, world.hero.y, (world.hero.x + 1, world.hero.y), True
    pelk, experience = world.hero.pelk, world.hero.experience
    start = len(sent)
    world.on_packet(bytes([0xC1, 0x05, 0x9A, 0x00, 0xFF]))
    run_for(world, clock, demo.npc_stories.COUNTDOWN_SECONDS + demo.npc_stories.MATCH_SECONDS + 1)
    away = sent[start:]
    teleports = [int.from_bytes(q[5:7], "big") for q in away if q[0] == 0xC3 and q[2:4] == b"\x1c\x0f"]
    if teleports != [demo.npc_stories.KEEP_MAP, 0]:
        broken.append(f"the keep's event went to maps {teleports}, not to the keep and back")
    home = next((i for i, q in enumerate(away) if q[0] == 0xC3 and q[2:4] == b"\x1c\x0f" and q[5:7] == b"\x00\x00"), len(away))
    if strikes_at_hero(away[:home]):
        broken.append("a monster struck the hero in the keep")
    vale = {m.index for m in world.monsters.values()} | {rules.BOT_INDEX, demo.boss.INDEX}
    walked = {int.from_bytes(q[3:5], "big") for q in away[:home] if q[0] == 0xC1 and q[2] == 0xD4 and len(q) >= 5}
    if walked & vale:
        broken.append(f"the vale's actors {sorted(walked & vale)} walked in the keep's view")
    if world.hero.pelk != pelk + demo.npc_stories.KEEP_PELK or packets.money(world.hero.pelk) not in away:
        broken.append(f"the keep paid {world.hero.pelk - pelk} pelk, not the {demo.npc_stories.KEEP_PELK} its box shows")
    if world.hero.experience != experience + demo.npc_stories.KEEP_EXPERIENCE:
        broken.append("the keep's experience was not given")

    # Wren, the hero beside him for a minute: no walk of his leaves his tile.
    world, sent, clock = fresh_world()
    start = len(sent)

    def beside():
        world.hero.x, world.hero.y = world.bot.x + 1, world.bot.y
    beside()
    run_for(world, clock, 60.0, beside)
    walks = [q for q in sent[start:] if q[0] == 0xC1 and q[2] == 0xD4 and q[3:5] == packets.be16(rules.BOT_INDEX)]
    if any(q[5:7] != q[7:9] for q in walks):
        broken.append("Wren walked off with the hero beside him")

    # Wren in the hero's party closes his store (the client trades with no one whose store is
    # open), and opens it again when the party ends.
    world, sent, clock = fresh_world()
    bot = packets.be16(rules.BOT_INDEX)
    start = len(sent)
    world.on_packet(bytes([0xC1, 0x05, 0x40]) + bot)
    if packets.c1(bytes([0x3F, 0x03, 0x00]) + bot) not in sent[start:]:
        broken.append("Wren kept his store open in the hero's party, where a trade with him is to reach him")
    start = len(sent)
    world.on_packet(bytes([0xC1, 0x04, 0x43, 0x01]))
    if not any(q[0] == 0xC2 and q[3:5] == b"\x3f\x00" for q in sent[start:]):
        broken.append("Wren's store title did not come back after the party")

    # Wren's store: pelk at the entry, and a purchase takes the listed price.
    world, sent, clock = fresh_world()
    if packets.c1(bytes([0x7E, 0x00])) not in sent:
        broken.append("the stores' pelk-only word (C1 04 7E 00) was not sent")
    pelk = world.hero.pelk
    bot = packets.be16(rules.BOT_INDEX)
    world.on_packet(bytes([0xC3, 0x11, 0x3F, 0x06]) + bot + packets.text_field(rules.BOT_NAME, 10) + bytes([204]))
    listed = demo.stalls.BOT_GOODS[0][1]
    if world.hero.pelk != pelk - listed:
        broken.append(f"Wren's store took {pelk - world.hero.pelk} pelk for an item listed at {listed}")
    # What Wren says fits the store over his head.
    said = [line for line in rules.BOT_LINES if "selling nothing" in line.lower()]
    if demo.stalls.BOT_GOODS and said:
        broken.append(f"Wren says {said[0]!r} under the title of his store")
    return broken


def hits_on(sent, index):
    """The damage of each hit (C1 11) on the actor among the packets, in order."""
    return [int.from_bytes(q[8:12], "little") for q in sent if q[0] == 0xC1 and q[2] == 0x11 and int.from_bytes(q[4:6], "little") == index]


def foe_beside(world, den_number, life=None):
    """The den's monster set going for the hero from the tile beside it (east)."""
    m = world.monsters[demo.monsters.den_index(den_number)]
    h = world.hero
    m.x, m.y, m.den, m.chasing, m.path, m.goal = h.x + 1, h.y, (h.x + 1, h.y), True, [], None
    if life:
        m.life = m.max_life = life
    return m


def no_bite_under_windows():
    """While a window of the demo is open (a story NPC's dialog outside the merchants' corner,
    Wren's store browsed, from near or afar, the trade with Wren), no monster and not the boss
    fights the hero: the one biting breaks off and goes home out of the hero's notice; the foes'
    rest runs from the window's close, and once it is over one may go for the hero again. What went
    wrong, as texts."""
    broken = []
    bot = packets.be16(rules.BOT_INDEX)
    wren = packets.text_field(rules.BOT_NAME, 10)
    ardel = next(n for n in rules.NPCS + demo.npc_stories.NPCS if n[4] == "quest")
    windows = (
        ("Ardel's dialog", bytes([0xC3, 0x05, 0x30]) + packets.be16(ardel[0]), bytes([0xC1, 0x03, 0x31])),
        ("Wren's store", bytes([0xC3, 0x10, 0x3F, 0x05]) + bot + wren, bytes([0xC3, 0x10, 0x3F, 0x07]) + bot + wren),
        ("the trade with Wren", bytes([0xC3, 0x05, 0x36]) + bot, bytes([0xC1, 0x03, 0x3D])),
    )
    # Open longer than the foes' rest, as a trade or a read of a shop is, and for a moment only (a
    # store opened by a click on its title and closed at once).
    for (what, opening, closing), held in itertools.product(windows, (12.0, 0.2)):
        for foe in ("a wolf", "Xelvorn"):
            world, sent, clock = fresh_world()
            h = world.hero
            if foe == "a wolf":
                # Within Ardel's talk's reach and the monsters' ground, off the safe zone and every
                # NPC's ground.
                h.x, h.y = next((ardel[2][0] + dx, ardel[2][1] + dy) for dy in range(-5, 6) for dx in range(-5, 6)
                                if not hero.safe_tile((ardel[2][0] + dx, ardel[2][1] + dy)) and
                                math.hypot(ardel[2][0] + dx - rules.ENTRY[0], ardel[2][1] + dy - rules.ENTRY[1]) <= rules.AREA_RADIUS - 2 and
                                all(max(abs(n.x - ardel[2][0] - dx), abs(n.y - ardel[2][1] - dy)) > rules.NPC_GROUND
                                    for n in world.npcs.values()))
                foe_beside(world, 1, life=10000)
                striker = demo.monsters.den_index(1)
            else:
                h.x, h.y = rules.BOSS_TILE[0] - 1, rules.BOSS_TILE[1]
                striker = demo.boss.INDEX
                if what == "Ardel's dialog":
                    continue  # no NPC stands by the boss
            # Wren's store is browsed from beyond his five tiles too: the client browses any store
            # whose title is in view.
            world.bot.x, world.bot.y, world.bot.path = h.x - (8 if what == "Wren's store" else 3), h.y, []
            start = len(sent)
            run_for(world, clock, 4.0)
            if striker not in strikes_at_hero(sent[start:]):
                broken.append(f"{foe} did not bite before {what} opened (the case tests nothing)")
                continue
            world.on_packet(opening)
            start, farthest = len(sent), [0]
            run_for(world, clock, held, lambda: farthest.__setitem__(0, max(farthest[0], world.distance_to_hero(world.monsters[striker].tile)))
                    if foe == "a wolf" else None)
            if striker in strikes_at_hero(sent[start:]):
                broken.append(f"{foe} bit the hero under {what}")
            if foe == "a wolf" and world.monsters[striker].chasing:
                broken.append(f"the wolf kept going for the hero under {what} ({held} s)")
            if foe == "a wolf" and held > rules.FOE_REST_SECONDS and farthest[0] <= rules.NOTICE_RADIUS:
                broken.append(f"the wolf that broke off under {what} stayed within the hero's notice ({farthest[0]} tiles)")
            world.on_packet(closing)
            start = len(sent)
            run_for(world, clock, rules.FOE_REST_SECONDS - 0.5)
            if striker in strikes_at_hero(sent[start:]):
                broken.append(f"{foe} bit the hero as {what} closed after {held} s, before the foes' rest from its close ran out")
            run_for(world, clock, 10.0)
            if striker not in strikes_at_hero(sent[start:]):
                broken.append(f"with {what} closed, {foe} beside the hero left it be (the rule held too long)")
    return broken


def one_foe_at_a_time():
    """One foe at a time, as the README says: while one fights the hero, the others keep off its
    side; when it falls the next waits out the foes' rest before it goes for the hero. What went
    wrong, as texts."""
    broken = []
    world, sent, clock = fresh_world()
    h = world.hero
    wolf = world.monsters[demo.monsters.den_index(4)]
    h.x, h.y = wolf.den[0], wolf.den[1] - 1          # beside the wolf's den, the wolf at home
    wolf.x, wolf.y, wolf.path, wolf.goal = wolf.den[0], wolf.den[1], [], None
    boar = foe_beside(world, 0, life=10000)
    world.bot.x, world.bot.y, world.bot.path = h.x - 4, h.y - 4, []
    beside = []
    run_for(world, clock, 30.0, lambda: beside.append(clock[0]) if world.distance_to_hero(wolf.tile) <= 1 and clock[0] > 1002.0 else None)
    if beside:
        broken.append(f"the wolf stood beside the hero while the boar fought it ({len(beside)} ticks)")
    if not boar.chasing or wolf.chasing:
        broken.append("the boar did not keep the fight, or the wolf took it up beside it")
    fell = clock[0]
    demo.combat.damage(world, boar, boar.life)
    went = []
    run_for(world, clock, rules.FOE_REST_SECONDS + 6.0, lambda: went.append(clock[0]) if wolf.chasing and not went else None)
    if not went:
        broken.append("after the boar fell the wolf within notice never went for the hero")
    elif went[0] - fell < rules.FOE_REST_SECONDS - 0.01:
        broken.append(f"the wolf went for the hero {went[0] - fell:.1f} s after the boar fell, before the foes' rest was over")
    return broken


def no_foe_on_wren():
    """No monster stands on Wren's tile: a wolf going for the hero, whose nearest tile beside the
    hero is where Wren waits, takes another beside the hero and bites from there, and one standing
    on Wren's tile steps off it. What went wrong, as texts."""
    broken = []
    for start_on_wren in (False, True):
        world, sent, clock = fresh_world()
        h = world.hero
        wolf = world.monsters[demo.monsters.den_index(4)]
        h.x, h.y = wolf.den[0], wolf.den[1] - 3       # within the wolf's notice, off every NPC's ground
        wolf.x, wolf.y, wolf.path, wolf.goal, wolf.chasing, wolf.next_think = wolf.den[0], wolf.den[1], [], None, True, 0.0
        world.bot.path, world.bot.prey = [], None
        world.bot.x, world.bot.y = demo.monsters.beside_hero(world, wolf)  # where the wolf would stand
        if start_on_wren:
            wolf.x, wolf.y = world.bot.x, world.bot.y
        wren = (world.bot.x, world.bot.y)
        shared, start = [], len(sent)
        run_for(world, clock, 10.0, lambda: shared.append(clock[0]) if wolf.tile == wren and clock[0] > 1001.0 else None)
        where = "from Wren's tile" if start_on_wren else "toward Wren's tile"
        if (world.bot.x, world.bot.y) != wren:
            broken.append(f"Wren left his tile with the hero beside him (the case {where} tests nothing)")
        elif shared:
            broken.append(f"the wolf coming {where} stood on Wren's tile ({len(shared)} ticks)")
        if wolf.index not in strikes_at_hero(sent[start:]):
            broken.append(f"the wolf coming {where} never bit the hero")
    return broken


def boss_takes_skills():
    """Xelvorn takes the hero's skills as he takes its blows: each costs its mana and hits him,
    the area skill too; while his shell is up a skill lands as a miss; skills alone bring him down.
    What went wrong, as texts."""
    broken = []
    world, sent, clock = fresh_world()
    h = world.hero
    h.x, h.y = rules.BOSS_TILE[0] - 2, rules.BOSS_TILE[1]
    h.life = h.max_life = 100000
    boss = packets.be16(demo.boss.INDEX)

    def cast(number):
        h.mana = h.max_mana
        start = len(sent)
        if number in rules.SKILLS and "area" in rules.SKILLS[number]:
            world.on_packet(bytes([0xC3, 0x0D, 0x1E, 0x00, number, *rules.BOSS_TILE, 0, 0, 0]) + boss + b"\0")
        else:
            world.on_packet(bytes([0xC3, 0x07, 0x19, 0x00, number]) + boss)
        return h.max_mana - h.mana, hits_on(sent[start:], demo.boss.INDEX)

    for number in rules.SKILL_KEYS:
        spent, hits = cast(number)
        if spent != rules.SKILLS[number]["mana"] or not hits or hits[0] == 0:
            broken.append(f"skill {number} at Xelvorn: {spent} mana spent, hits {hits}")
    start = len(sent)
    run_for(world, clock, demo.boss.SHIELD_EVERY + 1.0)
    if not any(q[0] == 0xC3 and q[2] == 0x19 and q[3:5] == b"\x00\xc9" for q in sent[start:]):
        broken.append("Xelvorn never raised his shell")
    elif cast(17)[1] != [0]:
        broken.append("a skill under Xelvorn's shell did not land as a miss")
    run_for(world, clock, demo.boss.SHIELD_SECONDS)
    for _ in range(60):
        if not world.boss.alive:
            break
        cast(17)
    if world.boss.alive or packets.killed(demo.boss.INDEX, packets.HERO) not in sent:
        broken.append("sixty Ember Orbs did not bring Xelvorn down")
    return broken


def quest_states_at_entry():
    """The quest states reach the client at the world entry as the server keeps them: a Wolf Hunt
    handed in shows as complete, one under way with its wolves, before any talk. What went wrong,
    as texts."""
    broken = []
    for state, wolves in ((2, 2), (1, 1), (0, 0)):
        world, _, _ = fresh_world()
        world.quest = {"state": state, "wolves": wolves}
        listed = ListedCharacter("Aldric", 1, 24)
        listed.kept = keep.snapshot(world)
        _, sent, _ = fresh_world(character=listed)
        if packets.c1(bytes([0xA0, 1, state])) not in sent:
            broken.append(f"the entry did not carry the Wolf Hunt's state {state}")
        kills = [q for q in sent if q[0] == 0xC1 and q[2] == 0xA4]
        if state == 1 and not any(int.from_bytes(q[12:16], "little") == wolves for q in kills):
            broken.append(f"the entry did not carry the {wolves} wolves of the hunt under way")
    return broken


def merchant_pays_the_shown_value():
    """The merchant pays for an item the selling value the client's tooltip shows ("Value: 81" on
    the practice sword): the client's value rule, worked out by hand here for the demo's kinds, at
    most the merchant's own price for the kind (his potions' 40). What went wrong, as texts."""
    broken = []
    cases = (("the practice sword", demo.bag.GEAR["sword"], 81),
             ("a practice sword worn to half", packets.item_bytes(0, 0, durability=10), 57),
             ("the wooden shield", demo.bag.GEAR["shield"], 39),
             ("the armoured boots", demo.bag.GEAR["boots"], 80),
             ("five healing potions", packets.item_bytes(*rules.POTION, durability=5), 40),
             ("a bundle of ten Vale Jewels", demo.bag.JEWEL_BUNDLE, 30000000))
    for what, item, paid in cases:
        world, sent, _ = fresh_world()
        shop = next(n for n in world.npcs.values() if n.role == "shop")
        world.hero.x, world.hero.y = shop.x + 1, shop.y
        world.bag[40] = item
        pelk = world.hero.pelk
        for q in (bytes([0xC3, 0x05, 0x30]) + packets.be16(shop.index), bytes([0xC3, 0x04, 0x33, 40])):
            world.on_packet(q)
        if world.hero.pelk - pelk != paid:
            broken.append(f"the merchant paid {world.hero.pelk - pelk} for {what}, whose tooltip says {paid}")
    return broken


def both_groups_answer():
    """The demo server as scripts/run starts it (demo-server) answers the client's two server groups:
    the connect server greets at the connect port it prints and at that port plus 1000 (the first
    group's world offset, src/login/front/front_state.hpp), one world with the same characters
    behind both. What went wrong, as texts."""
    import socket
    import subprocess
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    broken = []
    with tempfile.TemporaryDirectory() as folder:
        server = subprocess.Popen([os.path.join(here, "demo-server"), "--keep", os.path.join(folder, "kept.json")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            server.stdin.write("demo:secret\n")
            server.stdin.flush()
            ready = server.stdout.readline()
            if not ready.startswith("ready connect="):
                return [f"the demo server did not start: {ready!r}"]
            port = int(ready.split()[1].split("=")[1])
            for group, at in (("High XP Playground", port), ("Tarnvale", port + 1000)):
                try:
                    with socket.create_connection(("127.0.0.1", at), timeout=10) as conn:
                        conn.settimeout(10)
                        greeting = conn.recv(4)
                except OSError as e:
                    greeting = repr(e).encode()
                if greeting != bytes.fromhex("c1 04 00 01"):
                    broken.append(f"the {group} group's connect port {at} answered {greeting!r}")
        finally:
            server.stdin.close()
            try:
                server.wait(timeout=15)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
            server.stdout.close()
    return broken


def client_wearers():
    """The base classes that may wear each kind, read from the client's item definitions
    (src/items/item_defs.inc: a class byte of 0 means the class cannot use the kind)."""
    import re
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src", "items", "item_defs.inc")
    wearers = {}
    with open(path, encoding="utf-8") as f:
        for m in re.finditer(r"^ORV_ITEM_DEF\((\d+), (\d+),.*ORV_CLASSES\(([\d, ]+)\)", f.read(), re.M):
            wearers[(int(m[1]), int(m[2]))] = {c for c, b in enumerate(m[3].split(",")) if int(b) != 0}
    return wearers


def every_class_wears_its_bag():
    """A character of each class the creation offers (and the others) starts with gear it can all
    wear, as the client's definitions say; a class the boots fit has them too (the README's "boots
    to wear"), and a kill leaves none it cannot wear. What went wrong, as texts."""
    broken, wearers = [], client_wearers()
    for class_number, name in enumerate(("Kaelith", "Sterrick", "Lunethe", "Halvander", "Ostrane")):
        gear = [item for item in demo.bag.make_bag(class_number).values() if demo.bag.kind(item) in demo.bag.WEAR_SLOTS]
        kinds = [demo.bag.kind(item) for item in gear]
        unfit = [k for k in kinds if class_number not in wearers.get(k, set())]
        if unfit:
            broken.append(f"a {name} starts with gear it cannot wear: {unfit}")
        if len(kinds) < 2 or (class_number in wearers[(11, 5)]) != ((11, 5) in kinds):
            broken.append(f"a {name} starts with the gear {kinds}")
        for loot in ("sword", "shield", "boots"):
            k = demo.bag.kind(demo.drops.loot_item(loot, class_number))
            if k in demo.bag.WEAR_SLOTS and class_number not in wearers.get(k, set()):
                broken.append(f"a kill leaves a {name} the {loot}, which it cannot wear")
    return broken


def dannoch_unpacks_and_packs():
    """Dannoch's menus have something to work on: the bag starts with a bundle of ten Vale Jewels;
    he unpacks it into ten loose ones (the bag told whole, not in ten "picked up" lines), packs them
    again for the pelk his menu names, which a demo character has, and says why when he cannot.
    What went wrong, as texts."""
    broken = []
    world, sent, _ = fresh_world()
    jewel, bundle = demo.npc_stories.JEWELS[0]

    def count(kind):
        return sum(1 for s_, item in world.bag.items() if s_ >= rules.BAG_FIRST and demo.bag.kind(item) == kind)

    def said(start):
        return [q for q in sent[start:] if q[0] == 0xC1 and q[2] == 0x0D]

    slot = next((s_ for s_, item in world.bag.items() if demo.bag.kind(item) == (12, bundle)), None)
    if slot is None:
        return ["the bag does not start with a bundle of jewels"]
    def told_bag(start):
        """The bag lists the client was sent after `start`, as slot -> item kind."""
        lists = [q for q in sent[start:] if q[0] == 0xC4 and q[3:5] == b"\xf3\x10"]
        return [{q[6 + 6 * i]: demo.bag.kind(q[7 + 6 * i:12 + 6 * i]) for i in range(q[5])} for q in lists]

    def picked_up(start):
        """Pick-up answers (C3 22 slot ...), each a "picked up" line on the client's screen."""
        return [q for q in sent[start:] if q[0] == 0xC3 and q[2] == 0x22 and q[3] != 0xFE]

    start = len(sent)
    world.on_packet(bytes([0xC1, 0x07, 0xBC, 0x01, 0x00, 0x00, slot]))
    if count(jewel) != 10 or count((12, bundle)) != 0:
        broken.append(f"unpacking left {count(jewel)} loose jewels and {count((12, bundle))} bundles")
    lists = told_bag(start)
    if not lists or list(lists[-1].values()).count(jewel) != 10 or (12, bundle) in lists[-1].values():
        broken.append("the client was not told of the bundle gone and the ten jewels")
    if picked_up(start):
        broken.append(f"unpacking the bundle posted {len(picked_up(start))} \"picked up\" lines")
    # The pelk a demo character has pays for a pack (the client asks nothing of a hero short of it).
    pelk = world.hero.pelk
    if pelk < demo.npc_stories.PACK_PRICE:
        broken.append(f"a demo character has {pelk} pelk, short of Dannoch's {demo.npc_stories.PACK_PRICE} for a pack")
    start = len(sent)
    world.on_packet(bytes([0xC1, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x00]))
    if count(jewel) != 0 or count((12, bundle)) != 1 or world.hero.pelk != pelk - demo.npc_stories.PACK_PRICE:
        broken.append(f"packing left {count(jewel)} jewels, {count((12, bundle))} bundles and {world.hero.pelk} pelk")
    lists = told_bag(start)
    if not lists or jewel in lists[-1].values() or (12, bundle) not in lists[-1].values() or picked_up(start):
        broken.append("the client was not told of the jewels packed into a bundle, or in a \"picked up\" line")
    start = len(sent)
    world.on_packet(bytes([0xC1, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x00]))
    if not said(start):
        broken.append("packing with no loose jewels said nothing")
    # Short of the pelk (a server that is asked anyway): the bag stays and he says why.
    packed = next((s_ for s_, item in world.bag.items() if demo.bag.kind(item) == (12, bundle)), None)
    if packed is not None:
        world.on_packet(bytes([0xC1, 0x07, 0xBC, 0x01, 0x00, 0x00, packed]))
    world.hero.pelk, start = demo.npc_stories.PACK_PRICE - 1, len(sent)
    world.on_packet(bytes([0xC1, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x00]))
    if count(jewel) != 10 or world.hero.pelk != demo.npc_stories.PACK_PRICE - 1 or not said(start):
        broken.append("packing without the pelk for it changed the bag or said nothing")
    return broken


def client_move_lands():
    """The client's Move list rows (src/menu/move_lands.cpp), by entry: (name, cost, min level, map)."""
    import re
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src", "menu", "move_lands.cpp")
    with open(path, encoding="utf-8") as f:
        rows = re.findall(r'\{"([^"]+)", (\d+), (\d+), (\d+), (\d+)\}', f.read())
    return {int(entry): (name, int(cost), int(level), int(map_)) for name, cost, entry, level, map_ in rows}


def warp_request(entry):
    """C1 0A 8E 02 00 00 00 00 e: the Move window's warp to the Move list's entry e."""
    return packets.c1(bytes([0x8E, 0x02, 0, 0, 0, 0]) + packets.le16(entry))


def move_list_warps():
    """The Move window's warp: Quellmira, the Move list's land the demo has a map for (as the
    client's list has it: its price and level), takes the hero from Xelvorn's corner to the entry
    for its price, the client told the new pelk and its view sent again; a land without a map, a
    hero short of the level or the pelk and the keep's match are refused with a notice, the hero
    and its pelk left as they were. What went wrong, as texts."""
    broken = []
    client = client_move_lands()
    for entry, land in demo.warp.LANDS.items():
        if client.get(entry) != (land.name, land.cost, land.min_level, land.map):
            broken.append(f"the demo's land {land} is the client's Move list row {client.get(entry)}")
    herald = bytes([0xC1, 0x05, 0x9A, 0x00, 0xFF])
    cases = (  # what, entry, (class, level, pelk), the herald's match under way, whether it goes
        ("Quellmira", 2, (1, 24, 600000), False, True),
        ("Quellmira for a Halvander of level 6 (two thirds of 10)", 2, (3, 6, 600000), False, True),
        ("Quellmira at level 9", 2, (1, 9, 600000), False, False),
        ("Quellmira with 1,999 pelk", 2, (1, 24, 1999), False, False),
        ("Quellmira in the keep's match", 2, (1, 24, 600000), True, False),
        ("Ebrith, a land without a map", 3, (1, 24, 600000), False, False),
    )
    for what, entry, (class_number, level, pelk), in_match, goes in cases:
        world, sent, clock = fresh_world()
        h = world.hero
        h.class_number, h.level, h.pelk = class_number, level, pelk
        if in_match:
            world.on_packet(herald)
        h.x, h.y = rules.BOSS_TILE[0] - 4, rules.BOSS_TILE[1]
        was, start = (h.map, h.x, h.y), len(sent)
        world.on_packet(warp_request(entry))
        got = [bytes(q) for q in sent[start:]]
        warped = [i for i, q in enumerate(got) if q[0] == 0xC3 and q[2:4] == b"\x1c\x0f"]
        if not goes:
            if warped or (h.map, h.x, h.y) != was or h.pelk != pelk:
                broken.append(f"the warp to {what} was not refused: the hero at {h.map} {(h.x, h.y)} with {h.pelk} pelk")
            if not any(q[0] == 0xC1 and q[2] == 0x0D for q in got):
                broken.append(f"the refused warp to {what} said nothing")
            continue
        if warped != [0] or got[0] != packets.c3(bytes([0x1C, 0x0F, 0x01, 0x00, 0x00, *rules.ENTRY])):
            broken.append(f"the warp to {what} was answered with {[q.hex() for q in got[:2]]}, not the warp to the entry")
            continue
        if (h.map, h.x, h.y) != (0, *rules.ENTRY) or h.pelk != pelk - 2000 or packets.money(pelk - 2000) not in got:
            broken.append(f"the warp to {what} left the hero at {h.map} {(h.x, h.y)} with {h.pelk} pelk")
        view = View()
        view.read = start + 1
        view.follow(sent)
        if view.missing(world):
            broken.append(f"after the warp to {what} the client's view lacks {sorted(view.missing(world))}")
    return broken


def wrens_room_once():
    """Wren asks a character into her chat room once: not while a monster fights the hero (she
    waits for the fight to end and a quiet moment), and not at the character's next entry nor
    after a restart (kept with the character, in the kept file too). What went wrong, as texts."""
    import types
    broken = []
    listed = ListedCharacter("Tamsin", 3, 30)
    world, sent, clock = fresh_world(character=listed)
    world.chat_rooms = types.SimpleNamespace(rooms={})

    def invitations(start=0):
        return [q for q in sent[start:] if q[0] == 0xC3 and q[2] == 0xCA and q[-1] == 1]
    world.hero.life = world.hero.max_life = 100000
    run_for(world, clock, rules.WREN_ROOM_AFTER - 5.0)
    wolf = foe_beside(world, 1, life=100000)
    asked_in_fight = []
    run_for(world, clock, 20.0, lambda: asked_in_fight.append(clock[0]) if invitations() and wolf.chasing else None)
    if asked_in_fight or invitations():
        broken.append("Wren asked the hero into her room while a wolf fought it")
    if not wolf.chasing or not strikes_at_hero(sent):
        broken.append("the wolf did not fight the hero (the case tests nothing)")
    demo.combat.damage(world, wolf, wolf.life)
    run_for(world, clock, rules.QUIET_SECONDS + 1.0)
    if len(invitations()) != 1:
        broken.append(f"after the fight Wren asked the hero into her room {len(invitations())} times, not once")
    record = keep.snapshot(world)
    listed.kept = json.loads(json.dumps(record))
    if not keep.valid(listed.kept) or not keep.valid({k: v for k, v in record.items() if k != "room"}):
        broken.append("a kept record with or without Wren's room asked is not taken")
    again, sent, clock = fresh_world(character=listed)
    again.chat_rooms = types.SimpleNamespace(rooms={})
    run_for(again, clock, rules.WREN_ROOM_AFTER + 10.0)
    if invitations():
        broken.append("Wren asked the character into her room again at its next entry")
    return broken


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--minutes", type=float, default=20.0)
    p.add_argument("--packets", default=None)
    args = p.parse_args()
    clock = [1000.0]
    sent = []
    world = demo.World(send=sent.append, log=lambda text: None, character=Character(), clock=lambda: clock[0],
                       rng=random.Random(7))
    sent.append(demo.pick_answer(Character()))
    world.enter()
    # The gear on, a whisper to the bot and one to nobody.
    for p_ in (bytes([0xC3, 0x07, 0x24, 0, 14, 0, 0]), bytes([0xC3, 0x07, 0x24, 0, 18, 0, 6]),
               packets.c1(bytes([0x02]) + packets.text_field("Wren", 10) + b"hello\x00"),
               packets.c1(bytes([0x02]) + packets.text_field("Nobody", 10) + b"hello\x00"),
               packets.c1(bytes([0x00]) + packets.text_field("Aldric", 10) + b"hi Wren\x00"),
               # A letter to Wren (her answer comes back as a letter), a room asked of her.
               letter_to("Wren", "Hi", "Meet at the well?"),
               packets.c1(bytes([0xCA]) + packets.text_field("Wren", 10))):
        world.on_packet(p_)
    traded = trade_store_and_market(world, sent) + mix_at_the_machine(world, sent) + helper_with_wren(world, sent)
    traded += fair_play() + safe_zone() + kept_between_visits() + front_answers()
    traded += (no_bite_under_windows() + one_foe_at_a_time() + boss_takes_skills() + quest_states_at_entry()
               + merchant_pays_the_shown_value() + dannoch_unpacks_and_packs() + no_foe_on_wren()
               + every_class_wears_its_bag() + both_groups_answer() + move_list_warps() + wrens_room_once())
    shown, charged = None, None
    most = {"monsters": 0, "ground": 0, "respawns": 0, "replies": 0, "per second": 0, "letters": 0, "letter replies": 0}
    kills_seen, deaths, second, in_second = 0, 0, 0, 0
    view, unseen, falls = View(), set(), 0
    strikers = []   # (when, attacker) of the swings at the hero over the last few seconds
    swarmed = None
    fall_at = clock[0] + args.minutes * 30  # the hero falls once, half way, and stands up again
    end = clock[0] + args.minutes * 60
    next_move = clock[0]
    while clock[0] < end:
        clock[0] += rules.TICK
        before, level = len(sent), world.hero.level  # the level the helper's charge of this tick reckons with
        world.tick()
        if clock[0] >= next_move:
            next_move = clock[0] + 0.5
            for q in play(world, clock[0] - 1000.0):
                world.on_packet(q)
        if int(clock[0]) != second:
            most["per second"] = max(most["per second"], in_second)
            second, in_second = int(clock[0]), 0
        in_second += len(sent) - before
        most["monsters"] = max(most["monsters"], len(world.monsters))
        most["ground"] = max(most["ground"], len(world.ground))
        most["respawns"] = max(most["respawns"], len(world.respawns))
        most["replies"] = max(most["replies"], len(world.bot.replies))
        most["letters"] = max(most["letters"], len(world.letters.state["letters"]))
        most["letter replies"] = max(most["letter replies"], len(world.replies_due))
        if int(clock[0] * 10) % 3000 == 0:  # every five minutes: another letter to Wren, the box read
            for q in (letter_to("Wren", "Again", "Still hunting?"), bytes([0xC1, 0x06, 0xC7, 0x00, 0x01, 0x00])):
                world.on_packet(q)
        for q in sent[before:]:
            if charged is None and q[:4] == b"\xc1\x0d\xbf\x51" and q[4] == 1:
                charged = int.from_bytes(q[8:12], "little")
                # The window's first cost line with one feature on: the level x 20 x 125 / 100.
                shown = level * 20 * 125 // 100
                world.on_packet(bytes([0xC1, 0x05, 0xBF, 0x51, 0x01]))  # a minute is enough
        kills_seen = max(kills_seen, world.kills)
        if fall_at is not None and clock[0] >= fall_at and not world.hero.dead:
            fall_at = None
            hero.hurt(world, world.hero.life, 257)
        falls += sum(1 for q in sent[before:] if q[0] == 0xC1 and q[2:4] == b"\xf3\x04")
        # One foe at a time: within any two seconds at most one living attacker swings at the hero
        # (the next may take over once the last has fallen).
        living = {i for i, m in world.monsters.items() if m.alive} | ({demo.boss.INDEX} if world.boss.alive else set())
        strikers = [(t, a) for t, a in strikers if clock[0] - t < 2.0 and a in living]
        strikers += [(clock[0], a) for a in strikes_at_hero(sent[before:])]
        if swarmed is None and len({a for _, a in strikers}) > 1:
            swarmed = f"{sorted({a for _, a in strikers})} at {clock[0] - 1000.0:.1f} s"
        view.follow(sent)
        if not world.hero.dead:
            unseen |= view.missing(world)
        deaths += sum(1 for q in sent[before:] if q[:3] == b"\xc1\x09\x17")
    bounds = {"monsters": rules.MAX_MONSTERS, "ground": rules.MAX_GROUND_ITEMS, "respawns": rules.MAX_MONSTERS,
              "replies": 4, "per second": 60, "letters": rules.LETTER_BOX, "letter replies": rules.WREN_REPLIES_HELD}
    broken = traded + [f"{k}: {most[k]} > {bounds[k]}" for k in bounds if most[k] > bounds[k]]
    print(f"selftest: {args.minutes:g} minutes, {len(sent)} packets, the hero's kills {kills_seen}, "
          f"deaths shown {deaths}, level {world.hero.level}, most at once {most}")
    if args.packets:
        with open(args.packets, "w") as f:
            for q in sent:
                f.write(q.hex() + "\n")
    wren_letters = sum(1 for q in sent if q[:3] == bytes([0xC3, 79, 0xC6]) and q[6:10] == b"Wren")
    if wren_letters < 2:
        broken.append(f"Wren sent {wren_letters} letters, not her first and an answer")
    if charged is None or charged != shown:
        broken.append(f"the helper's minute cost {charged}, not the {shown} the settings window shows")
    if falls == 0:
        broken.append("the hero never stood up again after a fall")
    shared = set(world.npcs) & {rules.BOT_INDEX}
    if shared:
        broken.append(f"an NPC and Wren share the index {sorted(shared)}: the client keeps one actor an index")
    if unseen:
        broken.append(f"in the world but not in the client's view: {sorted(unseen)}")
    if kills_seen == 0 or deaths <= kills_seen:
        broken.append("nothing fell: the hero's kills and the bot's hunts did not happen")
    if swarmed:
        broken.append(f"two foes struck the hero at once: {swarmed}")
    if broken:
        print("selftest: " + "; ".join(broken))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
