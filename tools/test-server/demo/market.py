"""The market at the Market Clerk (the Zaruv Edoraz): talking to the clerk opens it with the
demo account's wallet and rules; the clerk has listings of a few kinds to buy, which then wait at
the clerk to be collected; the hero's own bag items can be listed and withdrawn."""
from dataclasses import dataclass, field

from . import bag, packets, rules

GOLD = 5000
FEES = (100, 200, 300)
CUT_PERCENT, CUT_MIN, PRICE_MIN, PRICE_MAX = 5, 2, 1, 1_000_000
SLOTS_MAX = 20
JEWEL = (14, 13)
# The clerk's listings: id -> (item, price in Tarn Gold, seconds left).
OFFERS = {
    101: (packets.item_bytes(*JEWEL, durability=1), 90, 3600),
    102: (packets.item_bytes(*JEWEL, durability=1), 95, 7200),
    103: (packets.item_bytes(*JEWEL, durability=1), 120, 86400),
    110: (bag.GEAR["sword"], 400, 43200),
    111: (bag.GEAR["shield"], 550, 90000),
}


@dataclass
class Account:
    gold: int = GOLD
    offers: dict = field(default_factory=lambda: dict(OFFERS))
    mine: dict = field(default_factory=dict)   # id -> [item, price, state, seconds]
    next_id: int = 500


def field_of(item):
    return bytes([len(item)]) + item


def kind_of(item):
    return bag.kind(item)


def send(world, sub, body):
    world.send(packets.c2(bytes([0x7C, sub]) + body))


def rules_answer(acc):
    return (packets.le32(0) + packets.le32(0) + packets.le32(acc.gold) + bytes([len(acc.mine), SLOTS_MAX, 0, 10])
            + b"".join(packets.le32(f) for f in FEES) + bytes([CUT_PERCENT]) + packets.le32(CUT_MIN)
            + packets.le32(PRICE_MIN) + packets.le32(PRICE_MAX) + bytes([0, 0]) + packets.le32(acc.gold))


def send_mine(world, acc):
    body = packets.le32(0) + packets.le32(0) + bytes([len(acc.mine)])
    for i, (item, price, state, secs) in sorted(acc.mine.items()):
        body += packets.le32(i) + bytes([state, 1]) + packets.le32(price) + packets.le32(secs) + field_of(item)
    send(world, 0x02, body)


def send_kinds(world, acc):
    kinds = {}
    for item, price, _ in acc.offers.values():
        k = kind_of(item)
        count, low, sample = kinds.get(k, (0, price, item))
        kinds[k] = (count + 1, min(low, price), sample)
    body = packets.le16(len(kinds))
    for count, low, sample in kinds.values():
        body += packets.le16(count) + packets.le32(low) + field_of(sample)
    send(world, 0x05, body)


def result(world, sub, ok, text):
    send(world, 0x03, bytes([sub, 0 if ok else 1]) + text.encode("utf-8"))


def open_market(world):
    world.market = getattr(world, "market", None) or Account()
    send(world, 0x00, rules_answer(world.market))
    world.log(f"demo: {world.hero.name} opened the market")


def on_packet(world, p):
    """C1 .. 7C <sub>: the market's requests."""
    acc = getattr(world, "market", None)
    if acc is None or len(p) < 4:
        return
    sub = p[3]
    if sub == 0x07:
        send_kinds(world, acc)
        send_mine(world, acc)
    elif sub == 0x08 and len(p) >= 12:
        group, index, level = p[4], p[5] | p[6] << 8, p[7]
        rows = [(i, item, price, secs) for i, (item, price, secs) in sorted(acc.offers.items())
                if kind_of(item) == (group, index) and (level == 0xFF or item[2] == level)]
        body = bytes([group]) + packets.le16(index) + bytes([level, 0]) + packets.le16(0) + packets.le16(len(rows)) + bytes([len(rows)])
        for i, item, price, secs in rows:
            body += packets.le32(i) + packets.le32(price) + packets.le32(secs) + field_of(item)
        send(world, 0x06, body)
    elif sub == 0x02 and len(p) >= 12:
        i, price = int.from_bytes(p[4:8], "little"), int.from_bytes(p[8:12], "little")
        offer = acc.offers.get(i)
        if offer is None or offer[1] != price or acc.gold < price:
            result(world, 0x02, False, "That listing is gone or too dear.")
            return
        del acc.offers[i]
        acc.gold -= price
        acc.mine[i] = [offer[0], price, 2, 0]
        result(world, 0x02, True, "Bought. Collect it on My Listings.")
        send(world, 0x00, rules_answer(acc))  # the wallet the purchase left
        send_mine(world, acc)
    elif sub in (0x03, 0x04) and len(p) >= 8:
        i = int.from_bytes(p[4:8], "little")
        row = acc.mine.get(i)
        if row is None or (sub == 0x03) != (row[2] == 0):
            result(world, sub, False, "Nothing to do with that listing.")
            return
        slot = bag.take_in(world, row[0])
        if slot is None:
            result(world, sub, False, "Your bag is full.")
            return
        del acc.mine[i]
        bag.send_bag(world)
        result(world, sub, True, "Withdrawn." if sub == 0x03 else "Collected.")
        send_mine(world, acc)
    elif sub == 0x01 and len(p) >= 10:
        slot, days, price = p[4], p[5], int.from_bytes(p[6:10], "little")
        item = world.bag.get(slot)
        if item is None or slot < rules.BAG_FIRST or not PRICE_MIN <= price <= PRICE_MAX:
            result(world, 0x01, False, "That cannot be listed.")
            return
        del world.bag[slot]
        acc.mine[acc.next_id] = [item, price, 0, days * 86400]
        acc.next_id += 1
        bag.send_bag(world)
        result(world, 0x01, True, "Listed.")
        send_mine(world, acc)
    elif sub == 0x06:
        send(world, 0x04, bytes([0]))
    elif sub == 0x05:
        result(world, 0x05, True, "No pelk waits for you.")
