"""The Vhoskar tower in the demo world: the hero's line "/tower" opens the tower's gateway dialog
(the D1 00 state record: the tower open, Enter offered), the dialog's Enter asks to go in
(C1 04 D1 01) and the hero goes to the tower (map 39) in its battle (state 3): its time-and-count
box runs with ten minutes and counts of monsters and players; 40 s in, the hall is held (the
success picture) and the tower opens (state 4: its open walk map frees the hall's gate).
"/tower home" goes back to the home map. The tower needs its folder (World40, made by the generated
demo data) in the game data."""
from . import hero as hero_rules
from . import npc_stories, packets

TOWER_MAP = 39
MINUTES = 10
HELD_AFTER = 40.0


def d1(sub, body=b""):
    return packets.c1(bytes([0xD1, sub]) + body)


def on_line(world, text):
    """True when the hero's public line was the tower word."""
    words = text.split()
    if not words or words[0] != "/tower":
        return False
    if len(words) > 1 and words[1] == "home":
        world.tower = None
        npc_stories.back_home(world, "the tower")
        return True
    # State 4 (the tower open): Enter asks nothing of the hero's gear; three users inside.
    world.send(d1(0x00, bytes([4, 0, 1, 3]) + packets.le32(0)))
    world.log(f"demo: the tower's gateway for {world.hero.name}")
    return True


def on_event(world, p):
    """C1 04 D1 01: the dialog's enter request; D1 00 (the dialog's refresh) is answered again."""
    if len(p) < 4:
        return
    if p[3] == 0x00 and getattr(world, "tower", None) is None:
        world.send(d1(0x00, bytes([4, 0, 1, 3]) + packets.le32(0)))
    elif p[3] == 0x01:
        world.tower = {"since": world.now, "held": False}
        hero_rules.teleport(world, TOWER_MAP)
        world.send(d1(0x03, bytes([3, 3])))
        world.send(d1(0x05, packets.le32(MINUTES * 60 * 1000)))
        world.send(d1(0x07, bytes([24, 4])))
        world.log(f"demo: {world.hero.name} enters the tower")


def tick(world):
    t = getattr(world, "tower", None)
    if not t or t["held"] or world.now - t["since"] < HELD_AFTER:
        return
    t["held"] = True
    world.send(d1(0x04, bytes([1])))
    world.send(d1(0x03, bytes([4, 2])))
    world.send(packets.notice("The tower holds. /tower home goes back."))
    world.log("demo: the tower is held")
