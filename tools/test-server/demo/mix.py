"""The combination machine of the demo: an NPC whose box (store 3) starts with two jewels. Items
move between the bag and the box; a mix request of the fusion (kind 1, two jewels of group 14
index 13) or the cut (kind 5, one jewel) always succeeds, charges the recipe's pelk with the
machine's tax (the cost line of the client's window) and leaves its result alone in the box; a
hero short of that pelk is told so and keeps the box. The recipes are the ones the fixture's
Local/mix.bmd holds (tools/fixtures/mix_fixture.cpp)."""
from . import bag, packets

STORE = 3
JEWEL = (14, 13)
TAX_PERCENT = 5
# kind: (jewels taken, result, the recipe's pelk)
RECIPES = {
    1: (2, packets.item_bytes(14, 22, durability=1), 2000),
    5: (1, packets.item_bytes(14, 14, durability=1), 1000),
}


def total_cost(pelk):
    """The recipe's pelk with the tax, rounded down as the client's window reckons it."""
    return pelk + (pelk // 100) * TAX_PERCENT + (pelk % 100) * TAX_PERCENT // 100


def start_box():
    jewel = packets.item_bytes(*JEWEL, durability=1)
    return {0: jewel, 1: jewel}


def box(world):
    if getattr(world, "mix_box", None) is None:
        world.mix_box = start_box()
    return world.mix_box


def send_box(world):
    records = sorted(box(world).items())
    body = bytearray([0x31, STORE, len(records)])
    for slot, item in records:
        body += bytes([slot]) + item
    world.send(packets.c2(body))


def open_box(world):
    """The talk answer names the machine (window 3), then the tax and the box."""
    world.send(packets.npc_window(3))
    world.send(packets.c1([0xB2, 0x1A, 0x01, TAX_PERCENT]))
    send_box(world)


def machine_open(world):
    return world.talking_to is not None and world.talking_to.role == "mix"


def on_move(world, p):
    """C3 07 24 between the bag (store 0) and the box (store 3); True when it was the machine's."""
    if len(p) < 7 or not machine_open(world) or STORE not in (p[3], p[5]):
        return False
    from_store, from_slot, to_store, to_slot = p[3], p[4], p[5], p[6]
    grids = {0: world.bag, STORE: box(world)}
    source, target = grids.get(from_store), grids.get(to_store)
    item = source.get(from_slot) if source is not None else None
    ok = item is not None and target is not None
    if ok and to_store == 0:
        ok = bag.place_allowed(world.bag, to_slot, item, from_slot if from_store == 0 else None)
    elif ok:
        ok = bag.fits(target, to_slot, item, 0, 8, 4, ignore=from_slot if from_store == STORE else None)
    if not ok:
        world.send(packets.move_refused())
        return True
    del source[from_slot]
    target[to_slot] = item
    world.send(packets.move_answer(to_store, to_slot, item))
    return True


def on_mix(world, p):
    """C1 05 86 kind 00: the result, then the box with the result alone."""
    if len(p) < 4 or not machine_open(world):
        return
    recipe = RECIPES.get(p[3])
    items = list(box(world).values())
    jewels = sum(1 for item in items if bag.kind(item) == JEWEL)
    if recipe is None or jewels != recipe[0] or len(items) != jewels:
        world.send(packets.c1([0x86, 0x00]))   # failed: the box is emptied
        world.mix_box = {}
        send_box(world)
        return
    cost = total_cost(recipe[2])
    if world.hero.pelk < cost:
        world.send(packets.c1([0x86, 0x02]))   # "You lack the pelk.": the box stays
        return
    world.hero.pelk -= cost
    world.send(packets.c1(bytes([0x86, 0x01]) + recipe[1]))
    world.send(packets.money(world.hero.pelk))
    world.mix_box = {0: recipe[1]}
    send_box(world)
    world.log(f"demo: the machine mixed kind {p[3]} for {cost} pelk")
