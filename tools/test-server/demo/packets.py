"""The server packets the demo world sends, built from the protocol description.

Index byte orders differ between packets (the description names each): `be` is high byte first,
`le` low byte first. The hero is always index 512.
"""
import struct

HERO = 512

# Step directions 0..7 as (dx, dy) tile steps.
STEPS = ((-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0))


def direction_to(fx, fy, tx, ty):
    """The step direction from one tile toward another (3, east, when they are the same)."""
    dx = (tx > fx) - (tx < fx)
    dy = (ty > fy) - (ty < fy)
    return STEPS.index((dx, dy)) if (dx, dy) != (0, 0) else 3


def c1(body):
    return bytes([0xC1, 2 + len(body)]) + bytes(body)


def c3(body):
    return bytes([0xC3, 2 + len(body)]) + bytes(body)


def c2(body):
    n = 3 + len(body)
    return bytes([0xC2, n >> 8, n & 0xFF]) + bytes(body)


def c4(body):
    n = 3 + len(body)
    return bytes([0xC4, n >> 8, n & 0xFF]) + bytes(body)


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def le16(v):
    return struct.pack("<H", v & 0xFFFF)


def le32(v):
    return struct.pack("<I", max(0, int(v)) & 0xFFFFFFFF)


def be32(v):
    return struct.pack(">I", max(0, int(v)) & 0xFFFFFFFF)


def text_field(text, width):
    raw = text.encode("utf-8")[:width]
    return raw + bytes(width - len(raw))


# ---- items -------------------------------------------------------------------------------------

def item_bytes(group, index, level=0, durability=0, flags=0):
    """An item's 5-byte wire form: group and index in two bytes, level, durability (a stack's
    count), the flag byte (no optional bytes follow in the demo's items)."""
    return bytes([(group << 4) | ((index >> 8) & 0x0F), index & 0xFF, level, durability, flags & 0x06])


# ---- actors ------------------------------------------------------------------------------------

def monsters_in_view(records):
    """C2 13: (index, class, x, y, tx, ty, direction, new) records; `new` marks a creation."""
    body = bytearray([0x13, len(records)])
    for index, cls, x, y, tx, ty, d, new in records:
        body += bytes([((index >> 8) & 0x7F) | (0x80 if new else 0), index & 0xFF])
        body += be16(cls) + bytes([x, y, tx, ty, (d & 7) << 4, 0])
    return c2(body)


def gear_block(class_byte, right=None, left=None, helm=None, armour=None, pants=None, gloves=None, boots=None):
    """The 27-byte gear block: the class byte, a byte not read, seven (group, index) pieces, the
    wings and the companion (both empty here)."""
    out = bytearray([class_byte, 0])
    for piece in (right, left, helm, armour, pants, gloves, boots):
        if piece is None:
            out += b"\xff\xff\x00"
        else:
            g, i = piece
            out += bytes([(g << 4) | ((i >> 8) & 0x0F), i & 0xFF, 0])
    out += b"\xff\xff\xff\xff"
    return bytes(out)


def player_in_view(index, x, y, tx, ty, direction, name, gear, new=False):
    """C2 12: one player: index (le; the top bit marks one just made), tile, target, direction,
    the state bits, name, gear block."""
    body = bytearray([0x12]) + le16(index | (0x8000 if new else 0)) + bytes([x, y, tx, ty, (direction & 7) << 4, 0])
    body += le32(0) + text_field(name, 10) + gear + bytes([0])  # no effects on it
    return c2(body)


def out_of_view(indexes):
    """C1 14: count, then the indexes high byte first."""
    body = bytearray([0x14, len(indexes)])
    for i in indexes:
        body += be16(i)
    return c1(body)


def walk(index, fx, fy, tx, ty):
    """C1 D4: the walker (be), the server's from-tile and the target."""
    return c1(bytes([0xD4]) + be16(index) + bytes([fx, fy, tx, ty]))


def hero_step_echo():
    return c1(bytes([0xD4]) + be16(HERO) + bytes(4))


def swing(attacker, direction, target):
    """C1 18: the attacker (be), its direction, action 0x78 (an attack), the target (be)."""
    return c1(bytes([0x18]) + be16(attacker) + bytes([direction & 7, 0x78]) + be16(target))


def hit(target, damage, health=255, kind=0):
    """C1 11: the damage kind, the target (le), its health left (0..250, 255 unknown), 0, life
    damage and shield damage."""
    return c1(bytes([0x11, kind & 0x0F]) + le16(target) + bytes([health & 0xFF, 0]) + le32(damage) + le32(0))


def hit_notice(target, health):
    """C1 1E: someone else's hit on a monster: its index (le) and the health it has left."""
    return c1(bytes([0x1E, 0]) + le16(target) + bytes([health & 0xFF]))


def killed(victim, killer):
    """C1 17: the victim and the killer, both high byte first."""
    return c1(bytes([0x17]) + be16(victim) + b"\x00\x00" + be16(killer))


def skill_used(skill, caster, target):
    """C3 19: skill, caster and target, all high byte first."""
    return c3(bytes([0x19]) + be16(skill) + be16(caster) + be16(target))


def area_skill_used(skill, caster, x, y, direction):
    """C3 1E: skill and caster (high byte first), the spot, the direction."""
    return c3(bytes([0x1E]) + be16(skill) + be16(caster) + bytes([x, y, direction & 0xFF]))


# ---- the hero's numbers ------------------------------------------------------------------------

def vitals(life, mana):
    """C1 26 FF: life, shield, mana, the ability gauge, attack and magic speed."""
    return c1(bytes([0x26, 0xFF]) + le32(life) + le32(0) + le32(mana) + le32(0) + le16(12) + le16(13))


def vitals_max(life, mana):
    """C1 26 FE: the highest life, shield and mana."""
    return c1(bytes([0x26, 0xFE]) + le32(life) + le32(0) + le32(mana))


def base_stats(strength, agility, vitality, energy, command):
    """C1 F3 32: the five base stats."""
    return c1(bytes([0xF3, 0x32]) + le32(strength) + le32(agility) + le32(vitality) + le32(energy) + le32(command))


def experience_gained(amount, index=0):
    """C3 16: the monster the experience came from, then the amount."""
    return c3(bytes([0x16]) + be16(index)[1:] + le32(amount) + bytes(2))


def level_up(level, points, max_life, max_mana):
    """C1 F3 05: level, free points, the highest life and mana."""
    return c1(bytes([0xF3, 0x05]) + le16(level) + le16(points) + le32(max_life) + le32(max_mana))


def respawn(x, y, map_number, life, mana, experience, money):
    """C1 F3 04: the tile, the map, life and mana, then the experience total and the money."""
    body = bytearray([0xF3, 0x04, x, y, map_number & 0xFF, 0]) + le32(life) + le32(mana)
    body += bytes(8) + struct.pack("<Q", experience) + le32(money)
    return c1(body)


def money(total):
    """C3 22 FE: the hero's pelk, high byte first."""
    return c3(bytes([0x22, 0xFE]) + be32(total))


def notice(text, kind=1):
    """C1 0D: a system notice (kind 1) or an announcement (kind 0)."""
    return c1(bytes([0x0D, kind]) + bytes(9) + text.encode("utf-8")[:180] + b"\x00")


# ---- items in the bag and on the ground ---------------------------------------------------------

def inventory_list(records):
    """C4 F3 10: (slot, item bytes) records."""
    body = bytearray([0xF3, 0x10, len(records)])
    for slot, item in records:
        body += bytes([slot]) + item
    return c4(body)


def item_picked(slot, item):
    return c3(bytes([0x22, slot]) + item)


def item_count(slot, count):
    """C1 2A: the slot's durability byte (a stack's count)."""
    return c1(bytes([0x2A, slot, count]))


def item_deleted(slot):
    return c1(bytes([0x28, slot]))


def move_answer(store, slot, item):
    return c3(bytes([0x24, store, slot]) + item)


def move_refused():
    return c3(bytes([0x24, 0xFF, 0x00]))


def drop_answer(ok, slot):
    return c1(bytes([0x23, 1 if ok else 0, slot]))


def ground_items(records):
    """C2 20: (index, x, y, item bytes, new) records; `new` marks an item dropped just now."""
    body = bytearray([0x20, len(records)])
    for index, x, y, item, new in records:
        body += bytes([((index >> 8) & 0x7F) | (0x80 if new else 0), index & 0xFF, x, y]) + item
    return c2(body)


def ground_pelk(index, x, y, amount, new=True):
    """C1 2F: the 'dropped just now' flag, the pile's index (le), its tile and amount."""
    return c1(bytes([0x2F, 1 if new else 0]) + le16(index | (0x8000 if new else 0)) + bytes([x, y]) + le32(amount))


def ground_gone(indexes):
    body = bytearray([0x21, len(indexes)])
    for i in indexes:
        body += be16(i)
    return c2(body)


# ---- skills --------------------------------------------------------------------------------------

def skill_list(skills):
    """C1 F3 11: count, 0, then (list index, skill low byte first, 0) per skill."""
    body = bytearray([0xF3, 0x11, len(skills), 0])
    for n, skill in enumerate(skills):
        body += bytes([n]) + le16(skill) + b"\x00"
    return c1(body)


def key_configuration(keys, main_skill):
    """C1 F3 30: key 0, keys 1..8, key 9 (skill numbers high byte first, FF FF empty), the option
    byte (2: auto attack off), nine kept bytes, 'M' and the main skill. `keys` are the bar's
    slots in order, slot 0 on key 1."""
    slots = list(keys) + [None] * 10
    order = [slots[9]] + slots[0:8] + [slots[8]]
    body = bytearray([0xF3, 0x30])
    for s in order:
        body += b"\xff\xff" if s is None else be16(s)
    body += bytes([0x02]) + bytes(9) + b"M" + be16(main_skill)
    return c1(body)


# ---- NPCs ------------------------------------------------------------------------------------------

def npc_window(kind):
    """C3 30: the window the talk opens (0 a shop, 2 the vault)."""
    return c3(bytes([0x30, kind]))


def store_list(records):
    """C2 31 00: (slot, item bytes) of a shop or the vault."""
    body = bytearray([0x31, 0x00, len(records)])
    for slot, item in records:
        body += bytes([slot]) + item
    return c2(body)


def price_list(entries):
    """C2 7B: (slot, group, index, level, price) per entry."""
    body = bytearray([0x7B]) + le16(len(entries))
    for slot, group, index, level, price in entries:
        body += bytes([slot, group]) + le16(index) + bytes([level]) + le32(price)
    return c2(body)


def bought(slot, item):
    """C1 32: the bag slot the bought item went to, then the item."""
    return c1(bytes([0x32, slot]) + item)


def buy_refused():
    return c1(bytes([0x32, 0xFF]))


def sold(ok, total):
    """C3 33: ok, then the hero's pelk."""
    return c3(bytes([0x33, 1 if ok else 0]) + le32(total))


def vault_pelk(ok, in_vault, carried):
    """C1 81: ok, the vault's pelk, the hero's."""
    return c1(bytes([0x81, 1 if ok else 0]) + le32(in_vault) + le32(carried))


# ---- chat ------------------------------------------------------------------------------------------

def chat(name, text):
    """C1 00: a public line, the speaker's name in 10 bytes."""
    return c1(bytes([0x00]) + text_field(name, 10) + text.encode("utf-8")[:60] + b"\x00")


def whisper(name, text):
    """C1 02: a whisper from `name`."""
    return c1(bytes([0x02]) + text_field(name, 10) + text.encode("utf-8")[:60] + b"\x00")
