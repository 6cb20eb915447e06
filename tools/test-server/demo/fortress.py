"""The Brennisk fortress in the demo world: the hero's line "/fortress" takes the hero to map 34,
where the client asks the event's state (C1 04 BD 00) and the demo plays a short event: the
battle announced (the fortress panel: shield, altars, Drezhall, dark elves, and the mission
notices), the preparation that plays the client's intro, the battle with its clock, and the
won outcome with the hero's rank and the heroes ranking. The fortress statue stands in the court;
the battle is fought as a war (occupation 2), so its barrier rises and the war's walk map closes
the statue's ground. "/fortress home" goes back to the home map. The fortress needs its folder
(World35, made by the generated demo data) in the game data; without it the client stays on the
home map."""
from . import hero as hero_rules
from . import npc_stories, packets

FORTRESS_MAP = 34
STATUE_INDEX = 330
STATUE_CLASS = 204
STATUE_TILE = (128, 124)   # in the demo data's fortress court, in view of the arrival

# Seconds after the state request: what the server announces then.
PLAN = ((15.0, "prepare"), (75.0, "battle"), (105.0, "won"))


def bd(sub, body=b""):
    return packets.c1(bytes([0xBD, sub]) + body)


def on_line(world, text):
    """True when the hero's public line was the fortress word."""
    words = text.split()
    if not words or words[0] != "/fortress":
        return False
    world.event = None
    if len(words) > 1 and words[1] == "home":
        world.fortress = None
        npc_stories.back_home(world, "the Brennisk fortress")
        return True
    hero_rules.teleport(world, FORTRESS_MAP)
    world.log(f"demo: {world.hero.name} goes to the Brennisk fortress")
    return True


def on_event(world, p):
    """C1 04 BD 00: the state request on arrival; BD 09: the combination machine's bonus."""
    if len(p) < 4:
        return
    if p[3] == 0x00:
        world.fortress = {"since": world.now, "done": set()}
        x, y = STATUE_TILE
        world.send(packets.monsters_in_view([(STATUE_INDEX, STATUE_CLASS, x, y, x, y, 0, False)]))
        world.send(bd(0x00, bytes([0, 3])))
        world.send(bd(0x02, packets.le32(60) + bytes([0x12, 0x21, 0x02, 0x00, 0x11])))
        world.send(bd(0x05, packets.le32(80) + bytes([3])))
        world.log("demo: the fortress battle is announced")
    elif p[3] == 0x09:
        world.send(bd(0x09, bytes([15])))


def tick(world):
    f = getattr(world, "fortress", None)
    if not f:
        return
    for at, step in PLAN:
        if step in f["done"] or world.now - f["since"] < at:
            continue
        f["done"].add(step)
        if step == "prepare":
            world.send(bd(0x00, bytes([0, 2])))
        elif step == "battle":
            world.send(bd(0x00, bytes([2, 4])))
            world.send(bd(0x04, bytes([0, 10])))
        elif step == "won":
            world.send(bd(0x07, bytes([4, 0, 0, 0]) + packets.le32(12000)))
            row = bytes([4]) + packets.text_field(world.hero.name, 10) + bytes([0]) + packets.le32(950) + bytes([0, 0, 0, 0])
            world.send(bd(0x08, bytes([1]) + row))
            world.send(bd(0x00, bytes([0, 5])))
            world.send(packets.notice("The fortress holds. /fortress home goes back."))
            world.fortress = None
        world.log(f"demo: fortress {step}")
