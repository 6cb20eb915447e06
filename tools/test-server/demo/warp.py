"""The Move window's warp in the demo world: C1 0A 8E 02 00 00 00 00 e (the client's Move list
entry e, little-endian). Of the Move list's lands the demo has one, Quellmira, the vale itself
(entry 2, map 0): the hero goes to the vale's entry and pays the land's price, as the Move window
shows them (LANDS keeps the client's row: src/menu/move_lands.cpp). Every other land is one the
demo has no map for: the server says so in a notice and the hero stays where it is. A hero short of
the land's level or pelk is refused with a notice too (the window greys such a row, and "/move"
checks it, but the server trusts no client); so is a warp during the keep's match, which brings
the hero back by itself. A warp from the fortress or the tower ends that visit, as its "home" line
does. A dead hero's request is dropped (the client sends none)."""
from dataclasses import dataclass

from . import hero as hero_rules
from . import packets, rules


@dataclass(frozen=True)
class Land:
    name: str
    map: int
    min_level: int
    cost: int


# The Move list's lands the demo world has a map for, by entry number.
LANDS = {2: Land("Quellmira", rules.DEMO_MAP, 10, 2000)}


def required_level(land, class_number):
    """The level the Move window asks of the hero for the land: two thirds of the minimum (rounded
    down) for the client's class codes 4 and 5, the classes 3 and 4 (Halvander, Ostrane), unless
    the minimum is 400; the minimum itself otherwise."""
    if class_number in (3, 4) and land.min_level != 400:
        return land.min_level * 2 // 3
    return land.min_level


def refusal(world, entry):
    """Why the warp to the entry is refused, as the notice the hero reads; None when it goes."""
    land = LANDS.get(entry)
    if land is None:
        return "Demo: that land has no map in the demo world; the Move list takes you to Quellmira only."
    if world.event is not None:
        return "Demo: the keep's match holds you until it ends."
    h = world.hero
    need = required_level(land, h.class_number)
    if h.level < need:
        return f"Demo: {land.name} needs level {need}."
    if h.pelk < land.cost:
        return f"Demo: the way to {land.name} costs {land.cost:,} pelk."
    return None


def on_warp(world, p):
    if len(p) < 10 or p[0] != 0xC1 or p[3] != 0x02:
        return
    entry = p[8] | p[9] << 8
    h = world.hero
    if h.dead:
        return
    why = refusal(world, entry)
    if why is not None:
        world.send(packets.notice(why))
        world.log(f"demo: {h.name}'s warp to Move list entry {entry} refused")
        return
    land = LANDS[entry]
    world.fortress = None
    world.tower = None
    h.pelk -= land.cost
    hero_rules.warp(world, land.map, rules.ENTRY)
    world.send(packets.money(h.pelk))
    world.log(f"demo: {h.name} warps to {land.name} for {land.cost} pelk, pelk {h.pelk}")
