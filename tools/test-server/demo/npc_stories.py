"""The demo's NPC stories: Dannoch, whose jewel service is the client's chain of choice menus;
Ardel, whose Wolf Hunt (quest 0 of the demo data's quest table: two wolves) the hero can take and
finish; and the keep's herald, whose entry box (window kind 6) opens a short timed event.

The event is Skarvane Keep (map 12), which the demo data cannot draw: the hero stays in the vale
while the client counts map 12, sees the countdown, the match's timer and the result, and comes
back to map 0 at the end.
"""
from . import packets

# (index, class, tile, direction, role): beside the shop and the vault, west of the entry; after
# the other NPCs' indexes and below Wren's (rules.BOT_INDEX), as one index is one actor.
NPCS = (
    (303, 229, (128, 114), 3, "quest"),
    (304, 230, (121, 120), 3, "jeweller"),
    (305, 230, (131, 114), 3, "herald"),
)
ROLES = {"quest", "jeweller", "herald"}

WOLF = 1                       # the quest's monster class
WOLVES_WANTED = 2
REWARD_POINTS = 5              # stat points (reward type 200)
COUNTDOWN_SECONDS = 30           # the client counts the same 30 s
MATCH_SECONDS = 30
KEEP_MAP = 12


def show(world):
    """On the entry: the story NPCs in view (and among the world's NPCs), the quest not taken."""
    from .npcs import Npc
    world.quest = {"state": 0, "wolves": 0}
    world.event = None
    for i, c, (x, y), d, role in NPCS:
        world.npcs[i] = Npc(i, c, x, y, d, role)
    world.send(packets.monsters_in_view([(i, c, x, y, x, y, d, False) for i, c, (x, y), d, _ in NPCS]))


def role_of(index):
    for i, _, _, _, role in NPCS:
        if i == index:
            return role
    return None


def _states(world):
    return packets.c1(bytes([0xA0, 1, world.quest["state"] & 3]))


def on_talk(world, index):
    """A talk to one of the story NPCs (the caller checked the distance)."""
    role = role_of(index)
    if role == "quest":
        world.send(packets.c1(bytes([0xA1, 0, world.quest["state"] & 3])))
        if world.quest["state"] == 1:
            world.send(_kill_packet(world))
    elif role == "jeweller":
        world.send(packets.npc_window(9))
    else:
        world.send(packets.npc_window(6))
    world.log(f"demo: {world.hero.name} talks to the {role}")


def _kill_packet(world):
    body = bytearray([0xA4, 0x00, 0x00, 0x00, 0x00, 0x00])
    body += packets.le32(WOLF) + packets.le32(world.quest["wolves"]) + bytes(32)
    return packets.c1(bytes(body))


def on_quest_states(world, p):
    """C1 03 A0: every talk asks for the quest states."""
    world.send(_states(world))


def on_proceed(world, p):
    """C1 05 A2 q 01: take the quest, or hand it in once the wolves are down."""
    if len(p) < 5 or p[3] != 0:
        return
    q = world.quest
    if q["state"] == 0:
        q["state"], q["wolves"] = 1, 0
        world.send(packets.c1(bytes([0xA2, 0, 0, 1])))
        world.send(_kill_packet(world))
        world.log(f"demo: {world.hero.name} takes the Wolf Hunt")
    elif q["state"] == 1 and q["wolves"] >= WOLVES_WANTED:
        q["state"] = 2
        world.hero.points += REWARD_POINTS
        world.send(packets.c1(bytes([0xA2, 0, 0, 2])))
        world.send(packets.c1(bytes([0xA3, 0x82, 0x00, 200, REWARD_POINTS])))
        world.log(f"demo: {world.hero.name} finishes the Wolf Hunt")


def on_kill(world, cls):
    """A monster the hero killed."""
    q = world.quest
    if q["state"] == 1 and cls == WOLF and q["wolves"] < WOLVES_WANTED:
        q["wolves"] += 1
        world.send(_kill_packet(world))


def on_jeweller(world, p):
    """C1 07 BC: Dannoch's pack or unpack request; the demo has no jewels to pack."""
    world.send(packets.notice("Dannoch: come back with loose jewels or a bundle."))


def _teleport(world, map_number):
    h = world.hero
    return packets.c3(bytes([0x1C, 0x0F, 0x00]) + packets.be16(map_number) + bytes([h.x, h.y]))


def back_home(world, what):
    """The hero back on the home map from an event map, with the home map's view sent again."""
    world.send(_teleport(world, 0))
    world.show_view()
    world.log(f"demo: {world.hero.name} leaves {what}")


def on_enter_keep(world, p):
    """C1 05 9A n FF: the entry request of the herald's box."""
    if world.event is not None:
        return
    world.send(packets.c1(bytes([0x9A, 0])))
    world.send(_teleport(world, KEEP_MAP))
    world.send(packets.c1(bytes([0x92, 3])))
    world.event = {"starts": world.now + COUNTDOWN_SECONDS, "ends": world.now + COUNTDOWN_SECONDS + MATCH_SECONDS, "left": None}
    world.log(f"demo: {world.hero.name} enters the keep")


def tick(world):
    e = world.event
    if e is None:
        return
    if world.now < e["starts"]:
        return
    left = max(0, int(e["ends"] - world.now))
    if left != e["left"]:
        e["left"] = left
        world.send(packets.c1(bytes([0x9B, 3]) + packets.le16(left) + packets.le16(0xFFFF) + packets.le16(0) + packets.le16(512) + b"\x02"))  # the hero carries the sword
    if world.now < e["ends"]:
        return
    world.send(packets.c1(bytes([0x9B, 2])))
    result = bytes([0x93, 1, 0xFF]) + bytes(12) + packets.le32(7) + packets.le32(5000) + packets.le32(2000)
    world.send(packets.c1(result))
    world.send(_teleport(world, 0))
    world.event = None
    world.log(f"demo: the keep's match ends, {world.hero.name} wins")


HANDLERS = {0xA0: on_quest_states, 0xA2: on_proceed, 0xBC: on_jeweller, 0x9A: on_enter_keep}
