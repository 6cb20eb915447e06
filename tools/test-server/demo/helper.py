"""The demo world's share of the automatic helper, under demo rules: the server's copy of the
helper settings (the 257-byte block C2 01 05 AE, sent once at the entry and replaced by every
block the client stores), and the answers to the client's start and stop requests (C1 05 BF 51
00 and 01) with the helper state C1 0D BF 51. A running helper is charged a made-up price every
minute (rules.HELPER_MINUTE_PELK per level); a purse too short for it stops the helper with the
notice that says so. Not the game's rules or prices."""
from . import packets, rules


def fresh_block():
    """The settings of a fresh client: the defaults of the helper's settings record."""
    b = bytearray(257)
    for i, v in ((1, 0x78), (2, 0x86), (3, 10), (9, 10), (13, 5), (15, 30), (23, 0x64), (24, 0x66), (25, 0x13),
                 (26, 0x04), (27, 0x80), (29, 0x08), (38, 2), (39, 5), (40, 4), (249, 1)):
        b[i] = v
    return bytes(b)


def state(paid=0, stop=False):
    """C1 0D BF 51: the charge flag, three bytes, the amount, the stop flag."""
    return packets.c1(bytes([0xBF, 0x51, 1 if paid else 0, 0, 0, 0]) + packets.le32(paid) + bytes([1 if stop else 0]))


def settings_packet(block):
    return packets.c2(bytes([0xAE]) + block)


def enter(world):
    world.helper_block = fresh_block()
    world.helper_next_charge = None
    world.send(settings_packet(world.helper_block))


def minute_price(world):
    return rules.HELPER_MINUTE_PELK * world.hero.level


def on_settings(world, p):
    """C2 01 05 AE <block>: the client stores its settings; the demo keeps them for this connection."""
    if len(p) >= 4 + 249:
        world.helper_block = bytes(p[4:4 + 257]).ljust(257, b"\x00")
        world.log(f"demo: helper settings stored, hunting range {world.helper_block[2] & 0x0F}")


def on_request(world, p):
    """C1 05 BF 51 <0 start, 1 stop>."""
    if len(p) < 5 or p[3] != 0x51:
        return
    if p[4] == 0:
        if world.hero.level < rules.HELPER_MIN_LEVEL or world.hero.dead:
            return
        if world.hero.pelk < minute_price(world):
            world.send(packets.notice(f"Tarn Helper requires {minute_price(world)} pelk a minute."))
            return
        if world.helper_next_charge is None:
            world.helper_next_charge = world.now + rules.HELPER_CHARGE_EVERY
            world.log("demo: helper started")
        world.send(state())
    elif p[4] == 1:
        if world.helper_next_charge is not None:
            world.helper_next_charge = None
            world.log("demo: helper stopped")
        world.send(state(stop=True))


def tick(world):
    """Charges a running helper once a minute; a short purse stops it."""
    due = getattr(world, "helper_next_charge", None)
    if due is None or world.now < due:
        return
    price = minute_price(world)
    if world.hero.pelk < price:
        world.helper_next_charge = None
        world.send(packets.notice(f"Tarn Helper requires {price} pelk a minute."))
        world.log("demo: helper stopped, out of pelk")
        return
    world.hero.pelk -= price
    world.helper_next_charge = world.now + rules.HELPER_CHARGE_EVERY
    world.send(packets.money(world.hero.pelk))
    world.send(state(paid=price))
