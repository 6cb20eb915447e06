"""The NPCs near the entry: a merchant whose shop buys and sells, and a vault keeper whose vault
keeps items and pelk. This file owns the world's NPCs: the story NPCs (npc_stories.NPCS) stand
among them, and their talks are handed to npc_stories."""
from dataclasses import dataclass

from . import bag, guild, market, mix, npc_stories, packets, rules, values

# The merchant's goods: (shop slot, item, price). The shop's grid is 8 cells across.
GOODS = (
    (0, packets.item_bytes(*rules.POTION, durability=1), 40),
    (1, packets.item_bytes(*rules.POTION, durability=1), 40),
    (2, bag.GEAR["sword"], 900),
    (4, bag.GEAR["shield"], 1200),
    (6, bag.GEAR["boots"], 700),
)


@dataclass
class Npc:
    index: int
    cls: int
    x: int
    y: int
    direction: int
    role: str


def show_npcs(world):
    """The entry: every NPC of the world, the story NPCs too, in view."""
    world.npcs = {index: Npc(index, cls, x, y, d, role)
                  for index, cls, (x, y), d, role in rules.NPCS + npc_stories.NPCS}
    send_npcs(world)


def send_npcs(world):
    world.send(packets.monsters_in_view([(n.index, n.cls, n.x, n.y, n.x, n.y, n.direction, False)
                                         for n in world.npcs.values()]))


def selling_value(item):
    """What the merchant pays for the item: its selling value (values.py), at most his own price for
    the kind (group, index and level), as the client's tooltip shows it while his shop is open."""
    value = values.value(item, selling=True)
    own = [price for _, goods, price in GOODS if bag.kind(goods) == bag.kind(item) and goods[2] == item[2]]
    return min([value] + own)


def on_talk(world, p):
    """C3 05 30: the NPC talked to (high byte first)."""
    if len(p) < 5:
        return
    npc = world.npcs.get((p[3] << 8 | p[4]) & 0x7FFF)
    if npc is None or world.distance_to_hero((npc.x, npc.y)) > 5:
        return
    world.talking_to = npc
    if npc.role == "market":
        market.open_market(world)
    elif npc.role == "guildmaster":
        guild.open_master(world)
    elif npc.role == "mix":
        mix.open_box(world)
    elif npc.role in npc_stories.ROLES:
        npc_stories.on_talk(world, npc.index)
    elif npc.role == "shop":
        world.send(packets.npc_window(0))
        world.send(packets.store_list([(slot, item) for slot, item, _ in GOODS]))
        world.send(packets.price_list([(slot, *bag.kind(item), item[2], price) for slot, item, price in GOODS]))
    else:
        world.send(packets.npc_window(2))
        world.send(packets.store_list(sorted(world.vault["items"].items())))
        world.send(packets.vault_pelk(True, world.vault["pelk"], world.hero.pelk))


def on_talk_end(world, p):
    world.talking_to = None


def shop_open(world):
    return world.talking_to is not None and world.talking_to.role == "shop"


def on_buy(world, p):
    """C3 04 32: the shop slot bought."""
    if len(p) < 4 or not shop_open(world):
        return
    goods = {slot: (item, price) for slot, item, price in GOODS}.get(p[3])
    h = world.hero
    if goods is None or h.pelk < goods[1]:
        world.send(packets.buy_refused())
        return
    slot = bag.take_in(world, goods[0])
    if slot is None:
        world.send(packets.buy_refused())
        return
    h.pelk -= goods[1]
    world.send(packets.bought(slot, world.bag[slot]))
    world.send(packets.money(h.pelk))
    world.log(f"demo: {h.name} bought slot {p[3]} into bag slot {slot}, pelk {h.pelk}")


def on_sell(world, p):
    """C3 04 33: the bag slot sold, for what the client's tooltip shows (selling_value)."""
    if len(p) < 4 or not shop_open(world):
        return
    item = world.bag.get(p[3])
    h = world.hero
    if item is None or p[3] < rules.BAG_FIRST:
        world.send(packets.sold(False, h.pelk))
        return
    del world.bag[p[3]]
    h.pelk += selling_value(item)
    world.send(packets.sold(True, h.pelk))
    world.send(packets.money(h.pelk))


def on_vault_pelk(world, p):
    """C1 08 81: 0 deposit or 1 withdraw, then the amount."""
    if len(p) < 8 or world.talking_to is None or world.talking_to.role != "vault":
        return
    amount = int.from_bytes(p[4:8], "little")
    h, v = world.hero, world.vault
    if p[3] == 0 and amount <= h.pelk:
        h.pelk -= amount
        v["pelk"] += amount
    elif p[3] == 1 and amount <= v["pelk"]:
        v["pelk"] -= amount
        h.pelk += amount
    else:
        world.send(packets.vault_pelk(False, v["pelk"], h.pelk))
        return
    world.send(packets.vault_pelk(True, v["pelk"], h.pelk))
