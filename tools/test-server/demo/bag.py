"""The hero's bag and worn gear, and the vault's items: the slot map as the client keeps it
(slots 0..11 worn, 12..75 the 8 x 8 bag), moves between them, and potions drunk."""
from . import hero, packets, rules

# The gear the demo deals in: kinds the client's item definitions let heroes wear.
GEAR = {
    "sword": packets.item_bytes(0, 0, level=0, durability=20),
    "shield": packets.item_bytes(6, 0, level=0, durability=22),
    "boots": packets.item_bytes(11, 5, level=0, durability=30),
}
# The base classes (0 Kaelith, 1 Sterrick, 2 Lunethe, 3 Halvander, 4 Ostrane, ...) that may wear
# each kind, as the client's item definitions give them: the boots fit neither a Kaelith nor a
# Lunethe, and no boots the client defines do.
WEARERS = {(0, 0): set(range(8)), (6, 0): {0, 1, 2, 3, 4}, (11, 5): {1, 3, 4, 6}}

# Cells across and down of the kinds above, and the worn slots each may go to.
SIZES = {(0, 0): (1, 2), (6, 0): (2, 2), (11, 5): (2, 2), rules.POTION: (1, 1)}
WEAR_SLOTS = {(0, 0): (0, 1), (6, 0): (1,), (11, 5): (6,)}
STACK_MOST = 20


def kind(item):
    return item[0] >> 4, ((item[0] & 0x0F) << 8) | item[1]


def size(item):
    return SIZES.get(kind(item), (1, 1))


# A bundle of ten Vale Jewels (group 12, index 30, item level 0), for Dannoch's menus
# (demo/npc_stories.py): he unpacks it, and packs the loose jewels again.
JEWEL_BUNDLE = packets.item_bytes(12, 30, level=0, durability=1)


def wearable(item, class_number):
    """Whether a hero of the base class may wear the item's kind (kinds not worn: no)."""
    return class_number in WEARERS.get(kind(item), ())


def make_bag(class_number=1):
    """The bag a character starts with: potions, the gear its class can wear, the jewels."""
    gear = {slot: item for slot, item in ((14, GEAR["sword"]), (16, GEAR["shield"]), (18, GEAR["boots"]))
            if wearable(item, class_number)}
    return {12: packets.item_bytes(*rules.POTION, durability=rules.START_POTIONS), **gear,
            75: JEWEL_BUNDLE}   # the jewels in the bag's last cell, out of the way


def make_vault():
    return {"items": {0: packets.item_bytes(*rules.POTION, durability=3)}, "pelk": rules.VAULT_START_PELK}


def send_bag(world):
    """C4 F3 10: the bag whole, with the items of the hero's own store box (the client takes the
    list for the store's box too)."""
    store = getattr(world, "own_store", None)
    world.send(packets.inventory_list(sorted(world.bag.items()) + sorted((store or {}).get("items", {}).items())))


def cells(slot, item, first=rules.BAG_FIRST, columns=8):
    w, h = size(item)
    col, row = (slot - first) % columns, (slot - first) // columns
    return [(col + dx, row + dy) for dy in range(h) for dx in range(w)]


def fits(grid, slot, item, first, columns, rows, ignore=None):
    """Whether the item lies at `slot` of the grid without leaving it or covering another."""
    if slot < first or slot >= first + columns * rows:
        return False
    w, h = size(item)
    col, row = (slot - first) % columns, (slot - first) // columns
    if col + w > columns or row + h > rows:
        return False
    covered = set()
    for s, other in grid.items():
        if s != ignore and first <= s < first + columns * rows:
            covered.update(cells(s, other, first, columns))
    return not covered & set(cells(slot, item, first, columns))


def free_slot(grid, item, first, columns, rows):
    for slot in range(first, first + columns * rows):
        if fits(grid, slot, item, first, columns, rows):
            return slot
    return None


def take_in(world, item):
    """Puts an item into the bag (a potion onto a stack that has room); the slot, or None."""
    if kind(item) == rules.POTION:
        for slot, held in sorted(world.bag.items()):
            if slot >= rules.BAG_FIRST and kind(held) == rules.POTION and held[3] + item[3] <= STACK_MOST:
                world.bag[slot] = held[:3] + bytes([held[3] + item[3]]) + held[4:]
                return slot
    slot = free_slot(world.bag, item, rules.BAG_FIRST, 8, 8)
    if slot is not None:
        world.bag[slot] = item
    return slot


def weapon_in_hand(world):
    return any(s in world.bag and kind(world.bag[s])[0] <= 5 for s in (0, 1))


def place_allowed(grid, slot, item, from_slot):
    if slot < rules.BAG_FIRST:
        return slot in WEAR_SLOTS.get(kind(item), ()) and slot not in grid
    return fits(grid, slot, item, rules.BAG_FIRST, 8, 8, ignore=from_slot)


def on_move(world, p):
    """C3 07 24: from store and slot, to store and slot (store 0 the hero's items, 2 the vault)."""
    if len(p) < 7:
        return
    from_store, from_slot, to_store, to_slot = p[3], p[4], p[5], p[6]
    vault_open = world.talking_to is not None and world.talking_to.role == "vault"
    grids = {0: world.bag}
    if vault_open:
        grids[2] = world.vault["items"]
    source, target = grids.get(from_store), grids.get(to_store)
    item = source.get(from_slot) if source is not None else None
    ok = item is not None and target is not None
    if ok and to_store == 0:
        ok = place_allowed(world.bag, to_slot, item, from_slot if from_store == 0 else None)
    elif ok and to_store == 2:
        ok = fits(target, to_slot, item, 0, 8, rules.VAULT_SLOTS // 8, ignore=from_slot if from_store == 2 else None)
    if not ok:
        world.send(packets.move_refused())
        return
    del source[from_slot]
    target[to_slot] = item
    world.send(packets.move_answer(to_store, to_slot, item))


def on_use(world, p):
    """C3 06 26: the bag slot used (a potion drunk)."""
    if len(p) < 4:
        return
    slot = p[3]
    item = world.bag.get(slot)
    h = world.hero
    if item is None or kind(item) != rules.POTION or h.dead:
        return
    hero.heal(world, life=rules.POTION_HEAL)
    count = item[3] - 1
    if count > 0:
        world.bag[slot] = item[:3] + bytes([count]) + item[4:]
        world.send(packets.item_count(slot, count))
    else:
        del world.bag[slot]
        world.send(packets.item_deleted(slot))
