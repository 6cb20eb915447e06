"""Items and pelk on the ground: what a fallen monster leaves, the pick-up into the bag, the
hero's own drops, and items that lie too long vanishing (at most MAX_GROUND_ITEMS lie at once)."""
from dataclasses import dataclass

from . import bag, packets, rules


@dataclass
class GroundItem:
    index: int
    x: int
    y: int
    item: bytes = None      # the item's wire form; None for a pile of pelk
    pelk: int = 0
    until: float = 0.0


# What a kill leaves: (weight, what); the first kill of a visit always leaves a potion.
LOOT = (
    (45, "pelk"),
    (35, "potion"),
    (7, "sword"),
    (7, "shield"),
    (6, "boots"),
)


def loot_item(name, class_number):
    """The item a kill leaves; gear the hero's class cannot wear leaves a potion instead."""
    if name == "potion" or not bag.wearable(bag.GEAR[name], class_number):
        return packets.item_bytes(*rules.POTION, durability=1)
    return bag.GEAR[name]


def place(world, x, y, item=None, pelk=0):
    """Lays an item or pelk on the ground; the oldest goes when the ground is full."""
    while len(world.ground) >= rules.MAX_GROUND_ITEMS:
        vanish(world, min(world.ground.values(), key=lambda g: g.until))
    index = world.next_ground_index
    world.next_ground_index = index % 30000 + 1
    g = GroundItem(index, x, y, item, pelk, world.now + rules.ITEM_SECONDS)
    world.ground[index] = g
    if item is not None:
        world.send(packets.ground_items([(index, x, y, item, True)]))
    else:
        world.send(packets.ground_pelk(index, x, y, pelk))
    return g


def drop_loot(world, m):
    if world.kills == 1 and not world.first_loot_dropped:
        world.first_loot_dropped = True
        name = "potion"
    else:
        roll = world.rng.uniform(0, sum(w for w, _ in LOOT))
        for weight, name in LOOT:
            roll -= weight
            if roll <= 0:
                break
    if name == "pelk":
        place(world, m.x, m.y, pelk=world.rng.randint(*rules.MONSTER_CLASSES[m.cls]["pelk"]))
    else:
        place(world, m.x, m.y, item=loot_item(name, world.character.class_number))


def show_lying(world):
    """The items and pelk lying now, in view again."""
    items = [(g.index, g.x, g.y, g.item, False) for g in world.ground.values() if g.item is not None]
    if items:
        world.send(packets.ground_items(items))
    for g in world.ground.values():
        if g.item is None:
            world.send(packets.ground_pelk(g.index, g.x, g.y, g.pelk, new=False))


def vanish(world, g):
    world.ground.pop(g.index, None)
    world.send(packets.ground_gone([g.index]))


def tick(world):
    for g in list(world.ground.values()):
        if world.now >= g.until:
            vanish(world, g)


def on_pick_up(world, p):
    """C3 05 22: the ground item's index, high byte first."""
    if len(p) < 5:
        return
    g = world.ground.get((p[3] << 8 | p[4]) & 0x7FFF)
    h = world.hero
    if g is None or h.dead or world.distance_to_hero((g.x, g.y)) > rules.PICK_REACH:
        world.send(packets.c3(bytes([0x22, 0xFF])))  # nothing taken
        return
    if g.item is None:
        h.pelk += g.pelk
        world.ground.pop(g.index)
        world.send(packets.money(h.pelk))
        world.send(packets.ground_gone([g.index]))
        return
    slot = bag.take_in(world, g.item)
    if slot is None:
        world.send(packets.c3(bytes([0x22, 0xFF])))
        world.send(packets.notice("Your bag is full."))
        return
    world.ground.pop(g.index)
    world.send(packets.item_picked(slot, world.bag[slot]))
    world.send(packets.ground_gone([g.index]))


def on_drop_from_bag(world, p):
    """C3 06 23: the tile and the bag slot the hero drops."""
    if len(p) < 6:
        return
    x, y, slot = p[3], p[4], p[5]
    item = world.bag.get(slot)
    if item is None or slot < rules.BAG_FIRST:
        world.send(packets.drop_answer(False, slot))
        return
    del world.bag[slot]
    world.send(packets.drop_answer(True, slot))
    place(world, x, y, item=item)
