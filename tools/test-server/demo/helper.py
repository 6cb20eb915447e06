"""The demo world's share of the automatic helper, under demo rules: the server's copy of the
helper settings (the 257-byte block C2 01 05 AE, sent once at the entry and replaced by every
block the client stores; the character keeps the last one between visits, demo/keep.py), and the answers to the client's start and stop requests (C1 05 BF 51
00 and 01) with the helper state C1 0D BF 51. A running helper is charged every minute what the
client's settings window shows for the stored settings (a demo rule: the price in percent of the
settings' features and mode, times the hero's level and the hour's step); a purse too short for
it stops the helper with the notice that says so. Not the game's rules or prices. The party buffs
the helper casts on Wren are the hero's buff skills (demo/skills.py)."""
from . import keep, packets, rules

HOUR_STEPS = (20, 25, 30, 40, 50)   # the minute's price per level and percent, by whole hours run


def fresh_block():
    """The settings of a fresh client: the defaults of the helper's settings record."""
    b = bytearray(257)
    for i, v in ((1, 0x78), (2, 0x86), (3, 10), (9, 10), (13, 5), (15, 30), (23, 0x64), (24, 0x66), (25, 0x13),
                 (26, 0x04), (27, 0x80), (29, 0x08), (38, 2), (39, 5), (40, 4), (249, 1)):
        b[i] = v
    return bytes(b)


def price_percent(block):
    """The price of a settings block in percent: 25 more for each of combo, pick all, named items,
    repair, heal party, buff party, resummon and the two activation skills; times 2 x the roam
    size while roaming, 2 for a gather with an area skill (the block says gather only then)."""
    def bit(i, n):
        return (block[i] >> n) & 1

    def word(i):
        return block[i] | block[i + 1] << 8

    features = (bit(25, 5) + bit(27, 6) + bit(1, 7) + bit(27, 5) + bit(25, 7) + bit(26, 0) + bit(36, 4)
                + (word(7) != 0) + (word(11) != 0))
    roam_size = min(block[38], 5) if block[38] else 2
    mode = 200 * roam_size if bit(36, 1) else 200 if bit(36, 6) else 100
    return (100 + 25 * features) * mode // 100


def minute_charge(block, level, hours=0):
    """What a minute costs at this level after `hours` whole hours of running."""
    return level * HOUR_STEPS[min(hours, 4)] * price_percent(block) // 100


def state(paid=0, stop=False):
    """C1 0D BF 51: the charge flag, three bytes, the amount, the stop flag."""
    return packets.c1(bytes([0xBF, 0x51, 1 if paid else 0, 0, 0, 0]) + packets.le32(paid) + bytes([1 if stop else 0]))


def settings_packet(block):
    return packets.c2(bytes([0xAE]) + block)


def enter(world):
    world.helper_block = keep.helper_block(getattr(world.character, "kept", None)) or fresh_block()
    world.helper_next_charge = None
    world.helper_started_at = None
    world.send(settings_packet(world.helper_block))


def minute_price(world):
    hours = int((world.now - world.helper_started_at) // 3600) if world.helper_started_at is not None else 0
    return minute_charge(world.helper_block, world.hero.level, hours)


def on_settings(world, p):
    """C2 01 05 AE <block>: the client stores its settings; the demo keeps them for this connection."""
    if len(p) >= 4 + 249:
        world.helper_block = bytes(p[4:4 + 257]).ljust(257, b"\x00")
        world.log(f"demo: helper settings stored, hunting range {world.helper_block[2] & 0x0F}, "
                  f"price {price_percent(world.helper_block)} %")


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
            world.helper_started_at = world.now
            world.log("demo: helper started")
        world.send(state())
    elif p[4] == 1:
        if world.helper_next_charge is not None:
            world.helper_next_charge = None
            world.helper_started_at = None
            world.log("demo: helper stopped")
        world.send(state(stop=True))


def tick(world):
    """Charges a running helper once a minute; a short purse stops it."""
    due = getattr(world, "helper_next_charge", None)
    if due is None or world.now < due:
        return
    price = minute_price(world)
    if world.hero.pelk < price:
        world.helper_next_charge = world.helper_started_at = None
        world.send(packets.notice(f"Tarn Helper requires {price} pelk a minute."))
        world.log("demo: helper stopped, out of pelk")
        return
    world.hero.pelk -= price
    world.helper_next_charge = world.now + rules.HELPER_CHARGE_EVERY
    world.send(packets.money(world.hero.pelk))
    world.send(state(paid=price))
