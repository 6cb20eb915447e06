"""Trading with the bot: the hero's trade request aimed at the bot (C3 05 36) is answered at
once; the bot lays a stack of potions in its box and offers pelk, accepts as soon as the hero
does, and the exchange is made: the hero's box goes to the bot, the bot's to the hero's bag."""
from dataclasses import dataclass, field

from . import bag, packets, rules

BOT_LEVEL = 120
BOT_OFFER_PELK = 300
BOT_OFFER_ITEM = packets.item_bytes(*rules.POTION, durability=5)
TRADE_CELLS = 32  # the trade box: 8 x 4


@dataclass
class Trade:
    box: dict = field(default_factory=dict)   # cell -> item: the hero's side
    pelk: int = 0                             # the hero's offer, as accepted
    hero_accept: bool = False


def on_request(world, p):
    """C3 05 36 <index>: the hero asks a player to trade; only the bot is there to answer."""
    if len(p) < 5 or ((p[3] & 0x7F) << 8 | p[4]) != rules.BOT_INDEX or getattr(world, "trade", None):
        return
    world.trade = Trade()
    world.send(packets.c1(bytes([0x37, 0x01]) + packets.text_field(rules.BOT_NAME, 10) + packets.be16(BOT_LEVEL)))
    world.send(packets.c1(bytes([0x39, 0x00]) + BOT_OFFER_ITEM))
    world.send(packets.c1(bytes([0x3B, 0x00]) + packets.le32(BOT_OFFER_PELK)))
    world.log(f"demo: {rules.BOT_NAME} trades with {world.hero.name}")


def on_move(world, p):
    """A move into or out of the trade box (store 1); False for the bag's own moves."""
    t = getattr(world, "trade", None)
    if t is None or len(p) < 7 or 1 not in (p[3], p[5]):
        return False
    from_store, from_slot, to_store, to_slot = p[3], p[4], p[5], p[6]
    if from_store == 0 and to_store == 1 and from_slot in world.bag and to_slot < TRADE_CELLS and to_slot not in t.box:
        t.box[to_slot] = world.bag.pop(from_slot)
        t.hero_accept = False
        world.send(packets.move_answer(1, to_slot, t.box[to_slot]))
    elif from_store == 1 and to_store == 0 and from_slot in t.box and bag.place_allowed(world.bag, to_slot, t.box[from_slot], None):
        world.bag[to_slot] = t.box.pop(from_slot)
        world.send(packets.move_answer(0, to_slot, world.bag[to_slot]))
    else:
        world.send(packets.move_refused())
    return True


def on_pelk(world, p):
    """C1 08 3A 00 <amount>: the hero's pelk offer."""
    t = getattr(world, "trade", None)
    if t is None or len(p) < 8:
        return
    amount = int.from_bytes(p[4:8], "little")
    ok = amount <= world.hero.pelk
    if ok:
        t.pelk = amount
    world.send(packets.c1([0x3A, 1 if ok else 0]))


def end(world, result):
    world.send(packets.c1([0x3D, result]))
    world.trade = None
    bag.send_bag(world)
    world.send(packets.money(world.hero.pelk))


def on_accept(world, p):
    """C1 04 3C <on>: the hero's accept; the bot accepts too, and the exchange is made."""
    t = getattr(world, "trade", None)
    if t is None or len(p) < 4 or p[3] != 1:
        return
    world.send(packets.c1([0x3C, 1]))
    slot = bag.take_in(world, BOT_OFFER_ITEM)
    if slot is None:
        on_cancel(world, p, result=2)
        return
    world.hero.pelk += BOT_OFFER_PELK - t.pelk
    world.log(f"demo: {world.hero.name} traded {len(t.box)} items and {t.pelk} pelk with {rules.BOT_NAME}")
    end(world, 1)


def on_cancel(world, p, result=0):
    """C1 03 3D: the hero leaves the trade; his box goes back to the bag."""
    t = getattr(world, "trade", None)
    if t is None:
        return
    for item in t.box.values():
        bag.take_in(world, item)
    end(world, result)
