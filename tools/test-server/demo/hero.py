"""The hero as the demo world keeps it: where it stands (from its steps), its life and mana,
small heals out of a fight, its fall and its return to the entry."""
import math
from dataclasses import dataclass

from . import keep, packets, progress, rules


@dataclass
class Hero:
    name: str
    class_number: int
    level: int
    experience: int
    x: int
    y: int
    life: int
    max_life: int
    mana: int
    max_mana: int
    pelk: int
    points: int = 0
    stats: tuple = rules.BASE_STATS
    dead_until: float = 0.0
    dead: bool = False
    last_hurt: float = -1e9
    next_regen: float = 0.0
    map: int = rules.DEMO_MAP           # the map the hero is on (an event map takes it off the vale)


def make_hero(world):
    """The hero as it enters: with the numbers the character kept from its last visit (keep.py),
    else the demo's start."""
    c = world.character
    level, experience, points, stats, life, mana, pelk = keep.numbers(c)
    most_life, most_mana = progress.maxima(level)
    return Hero(name=c.name, class_number=c.class_number, level=level, experience=experience, points=points,
                stats=stats, x=rules.ENTRY[0], y=rules.ENTRY[1], life=life, max_life=most_life, mana=mana,
                max_mana=most_mana, pelk=pelk, next_regen=world.now + rules.REGEN_EVERY)


def pick_answer(character):
    """The 86-byte world entry for a character entering the demo world at the entry."""
    level, experience, points, stats, life, mana, pelk = keep.numbers(character)
    most_life, most_mana = progress.maxima(level)
    a = bytearray(86)
    a[0:4] = bytes([0xC3, 86, 0xF3, 0x03])
    a[4], a[5] = rules.ENTRY
    a[6:8] = (0).to_bytes(2, "little")                                   # map 0
    a[8:16] = experience.to_bytes(8, "big")
    a[24:26] = points.to_bytes(2, "little")                              # points left
    for k, v in enumerate(stats):
        a[26 + 2 * k:28 + 2 * k] = v.to_bytes(2, "little")
    a[36:40] = life.to_bytes(4, "little")
    a[40:44] = most_life.to_bytes(4, "little")
    a[44:48] = mana.to_bytes(4, "little")
    a[48:52] = most_mana.to_bytes(4, "little")
    a[68:72] = pelk.to_bytes(4, "little")
    a[82:84] = (12).to_bytes(2, "little")
    a[84:86] = (13).to_bytes(2, "little")
    return bytes(a)


def send_entry_numbers(world):
    h = world.hero
    world.send(packets.vitals_max(h.max_life, h.max_mana))
    world.send(packets.vitals(h.life, h.mana))
    world.send(packets.base_stats(*h.stats))


def teleport(world, map_number):
    """C3 1C 0F: the hero moved to a map (on its own tile); the vale's life leaves it alone while
    it is elsewhere."""
    h = world.hero
    h.map = map_number
    world.send(packets.c3(bytes([0x1C, 0x0F, 0x00]) + packets.be16(map_number) + bytes([h.x, h.y])))


def warp(world, map_number, tile):
    """C3 1C 0F 01: the hero warped to the tile of a map (the Move list's answer). The client
    forgets its view and ground items then, so everything in view is sent again."""
    h = world.hero
    h.map = map_number
    h.x, h.y = tile
    world.send(packets.c3(bytes([0x1C, 0x0F, 0x01]) + packets.be16(map_number) + bytes(tile)))
    world.show_view()


def in_vale(world):
    """Whether the hero stands, alive, on the map the demo's monsters, boss and bot live on."""
    return not world.hero.dead and world.hero.map == rules.DEMO_MAP


def safe_tile(tile):
    """Whether the tile of the vale lies in its safe zone, the merchants' corner (rules.SAFE_CENTRE)."""
    return math.hypot(tile[0] - rules.SAFE_CENTRE[0], tile[1] - rules.SAFE_CENTRE[1]) <= rules.SAFE_RADIUS


def in_safe_zone(world):
    """Whether the hero stands in the vale's safe zone."""
    return world.hero.map == rules.DEMO_MAP and safe_tile((world.hero.x, world.hero.y))


def by_an_npc(world):
    """Whether the hero stands within rules.NPC_GROUND tiles of one of the world's NPCs (Ardel,
    the herald, the guild master and the machine stand outside the merchants' corner)."""
    h = world.hero
    return h.map == rules.DEMO_MAP and any(max(abs(n.x - h.x), abs(n.y - h.y)) <= rules.NPC_GROUND for n in world.npcs.values())


def at_peace(world):
    """A demo rule: whether no monster fights the hero where it stands: in the safe zone, or on an
    NPC's ground (by_an_npc), so a newcomer walking up to an NPC the README names is not bitten."""
    return in_safe_zone(world) or by_an_npc(world)


def send_vitals(world):
    world.send(packets.vitals(world.hero.life, world.hero.mana))


def hurt(world, damage, by):
    """A blow on the hero: the hit, the life left, and the fall when none is."""
    h = world.hero
    if h.dead:
        return
    h.life = max(0, h.life - damage)
    h.last_hurt = world.now
    world.send(packets.hit(packets.HERO, damage, health=h.life * 250 // max(1, h.max_life)))
    send_vitals(world)
    if h.life == 0:
        h.dead = True
        h.dead_until = world.now + rules.RESPAWN_AFTER_DEATH
        world.send(packets.killed(packets.HERO, by))
        world.log(f"demo: {h.name} fell to {by}")


def heal(world, life=0, mana=0):
    h = world.hero
    h.life = min(h.max_life, h.life + life)
    h.mana = min(h.max_mana, h.mana + mana)
    send_vitals(world)


def tick(world):
    h = world.hero
    if h.dead:
        if world.now >= h.dead_until:
            h.dead = False
            h.x, h.y = rules.ENTRY
            h.map = rules.DEMO_MAP
            h.life, h.mana = h.max_life, h.max_mana
            world.send(packets.respawn(h.x, h.y, 0, h.life, h.mana, h.experience, h.pelk))
            world.show_view()  # the client forgets its view when the hero stands up again
            world.log(f"demo: {h.name} stands up again at the entry")
        return
    if world.now >= h.next_regen:
        h.next_regen = world.now + rules.REGEN_EVERY
        quiet = world.now - h.last_hurt >= rules.QUIET_SECONDS
        if quiet and (h.life < h.max_life or h.mana < h.max_mana):
            heal(world, rules.REGEN_LIFE, rules.REGEN_MANA)


def on_step(world, p):
    """C1 D4 from the client: the tile it leaves, then the step count and directions in nibbles.
    Every step is echoed, so the client's walk never waits."""
    if len(p) < 6:
        return
    h = world.hero
    x, y = p[3], p[4]
    count = p[5] & 0x0F
    nibbles = [p[5] >> 4]
    for b in p[6:]:
        nibbles += [b >> 4, b & 0x0F]
    for d in nibbles[:count]:
        if d < 8:
            dx, dy = packets.STEPS[d]
            x, y = x + dx, y + dy
    if not h.dead:
        h.x, h.y = x, y
    world.send(packets.hero_step_echo())
