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
import json
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import demo  # noqa: E402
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
              "the listing collected": lambda q: q[3:7] == b"\x7c\x03\x04\x00"}
    return [f"{what} not answered" for what, seen in wanted.items() if not any(seen(q) for q in got)]


def mix_at_the_machine(world, sent):
    """The machine's two jewels fused and the result carried into the bag: what went wrong, as texts
    (demo/mix.py)."""
    start = len(sent)
    for q in (bytes([0xC3, 0x05, 0x30, 306 >> 8, 306 & 0xFF]), bytes([0xC1, 0x05, 0x86, 0x01, 0x00]),
              bytes([0xC3, 0x07, 0x24, 3, 0, 0, 20]), bytes([0xC1, 0x03, 0x31])):
        world.on_packet(q)
    got = [bytes(q) for q in sent[start:]]
    wanted = {"the box opened": lambda q: q[:4] == b"\xc3\x04\x30\x03",
              "the mix succeeded": lambda q: q[:4] == b"\xc1\x09\x86\x01",
              "the result in the bag": lambda q: q[2:5] == b"\x24\x00\x14"}
    return [f"{what} not answered" for what, seen in wanted.items() if not any(seen(q) for q in got)]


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
    spot = next((x, vault.y + 2) for x in range(vault.x, vault.x + 6) if not hero.safe_tile((x, vault.y + 2)))
    world.hero.x, world.hero.y = spot
    m = world.monsters[demo.monsters.den_index(0)]
    m.x, m.y, m.den = spot[0] + 2, spot[1], (spot[0] + 2, spot[1])
    world.on_packet(bytes([0xC3, 0x05, 0x30, vault.index >> 8, vault.index & 0xFF]))
    run_for(world, clock, 30.0)
    if m.chasing:
        broken.append("a monster went for the hero while the vault was open")
    world.on_packet(bytes([0xC1, 0x03, 0x31]))
    run_for(world, clock, 3.0)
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
    finally:
        front.shutdown()
    return broken


def fair_play():
    """The demo rules that keep it fair to a newcomer: what went wrong, as texts. The ground around
    the merchants is safe (no monster and no boss strikes there); the keep's event takes the hero
    off the vale (no strike while away) and pays the pelk and experience its result box shows; Wren
    stands still while the hero is beside him; his store sells for pelk (C1 04 7E 00) and takes the
    price it lists."""
    broken = []
    # The merchants' ground: every tile within two of a merchant, a minute each way round.
    world, sent, clock = fresh_world()
    shops = [(n.x, n.y) for n in world.npcs.values() if n.role in ("shop", "vault", "market", "mix", "jeweller")]
    start = len(sent)
    for x, y in shops:
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                world.hero.x, world.hero.y = x + dx, y + dy
                run_for(world, clock, 1.0)
    if strikes_at_hero(sent[start:]):
        broken.append(f"the hero was struck by the merchants by {sorted(set(strikes_at_hero(sent[start:])))}")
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
