"""The demo's NPC stories: Dannoch, whose jewel service is the client's chain of choice menus (he
unpacks a bundle of jewels into loose ones and packs loose ones into a bundle; the bag starts with
a bundle of ten Vale Jewels, so both menus offer something);
Ardel, whose Wolf Hunt (quest 0 of the demo data's quest table: two wolves) the hero can take and
finish; and the keep's herald, whose entry box (window kind 6) opens a short timed event.

The event is Skarvane Keep (map 12, the demo data's walled keep yard, folder World12): the hero
goes there, sees the countdown, the match's timer and the result box, is paid what the box shows
(its experience and pelk) and comes back to the vale at the end. The vale's monsters, boss and bot
leave the hero alone while it is away (hero.in_vale).
"""
from . import hero as hero_rules
from . import bag, packets, progress, rules

# (index, class, tile, direction, role): beside the shop and the vault, west of the entry; after
# the other NPCs' indexes and below Wren's (rules.BOT_INDEX), as one index is one actor.
NPCS = (
    (303, 229, (128, 114), 3, "quest"),
    (304, 248, (121, 120), 3, "jeweller"),   # in the merchant's robe under a jeweller's hat
    (305, 247, (131, 114), 3, "herald"),     # an archer of the keep
)
ROLES = {"quest", "jeweller", "herald"}

WOLF = 1                       # the quest's monster class
WOLVES_WANTED = 2
REWARD_POINTS = 5              # stat points (reward type 200)
COUNTDOWN_SECONDS = 30           # the client counts the same 30 s
MATCH_SECONDS = 30
KEEP_MAP = 12
# What the won match brings, as its result box shows it: the score, experience and pelk.
KEEP_SCORE, KEEP_EXPERIENCE, KEEP_PELK = 7, 5000, 2000
# Dannoch's jewels by kind (the client's jewel menus number them so): the loose jewel and the index
# of its bundle (group 12); a bundle of item level v holds 10 + 10 v jewels, and packing s jewels
# costs s / 10 x 500,000 pelk, as his menus say. The price is the client's: it names it in the
# menu and asks nothing of a hero with less pelk, so a demo character starts with enough for one
# pack (rules.START_PELK).
JEWELS = (((14, 13), 30), ((14, 14), 31), ((14, 16), 136), ((14, 22), 137), ((14, 31), 138), ((14, 41), 139),
          ((14, 42), 140), ((12, 15), 141), ((14, 43), 142), ((14, 44), 143))
PACK_PRICE = 500000            # pelk per ten jewels


def show(world):
    """On the entry: the quest not taken, no event under way (npcs.show_npcs puts the story NPCs
    in view with the others)."""
    world.quest = {"state": 0, "wolves": 0}
    world.event = None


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


def send_states(world):
    """At the world entry: the quest states as the server keeps them (A0), and the wolves of a hunt
    under way (A4), so the quest window tells the truth before any talk to Ardel."""
    world.send(_states(world))
    if world.quest["state"] == 1:
        world.send(_kill_packet(world))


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
    """C1 07 BC: Dannoch's pack (00 kind size-code 00) or unpack (01 kind level slot) request,
    answered with the bag's changes and his word; a request he cannot do gets his word why."""
    if len(p) < 7 or p[4] >= len(JEWELS):
        return
    (jewel, bundle_index), h = JEWELS[p[4]], world.hero
    if p[3] == 0:
        count, price = (p[5] + 1) * 10, (p[5] + 1) * PACK_PRICE
        slots = sorted(s for s, item in world.bag.items() if s >= rules.BAG_FIRST and bag.kind(item) == jewel)
        if len(slots) < count:
            world.send(packets.notice(f"Dannoch: a bundle takes {count} loose jewels; you hold {len(slots)}."))
        elif h.pelk < price:
            world.send(packets.notice(f"Dannoch: a bundle of {count} costs {price:,} pelk."))
        else:
            for s_ in slots[:count]:
                del world.bag[s_]
            h.pelk -= price
            world.send(packets.money(h.pelk))
            _give(world, [packets.item_bytes(12, bundle_index, level=p[5], durability=1)])
            world.send(packets.notice(f"Dannoch: {count} jewels packed into a bundle."))
            world.log(f"demo: Dannoch packs {count} jewels of kind {p[4]}, pelk {h.pelk}")
    elif p[3] == 1:
        item = world.bag.get(p[6])
        if item is None or bag.kind(item) != (12, bundle_index) or item[2] != p[5]:
            world.send(packets.notice("Dannoch: that is no bundle of mine."))
            return
        count = 10 + 10 * p[5]
        loose = [packets.item_bytes(*jewel, durability=1)] * count
        if not _room_for({s_: i for s_, i in world.bag.items() if s_ != p[6]}, loose):
            world.send(packets.notice(f"Dannoch: make room in the bag for {count} jewels first."))
            return
        del world.bag[p[6]]
        _give(world, loose)
        world.send(packets.notice(f"Dannoch: the bundle is {count} loose jewels again."))
        world.log(f"demo: Dannoch unpacks a bundle of kind {p[4]} in slot {p[6]}")


def _room_for(grid, items):
    """Whether the bag as `grid` holds takes every item of the list."""
    grid = dict(grid)
    for item in items:
        slot = bag.free_slot(grid, item, rules.BAG_FIRST, 8, 8)
        if slot is None:
            return False
        grid[slot] = item
    return True


def _give(world, items):
    """Items into the bag, and the bag sent whole: one change for the client, with no "picked up"
    line for each of ten jewels (as a pick-up answer per item would give)."""
    for item in items:
        slot = bag.free_slot(world.bag, item, rules.BAG_FIRST, 8, 8)
        if slot is not None:
            world.bag[slot] = item
    bag.send_bag(world)


def back_home(world, what):
    """The hero back on the home map from an event map, with the home map's view sent again."""
    hero_rules.teleport(world, 0)
    world.show_view()
    world.log(f"demo: {world.hero.name} leaves {what}")


def on_enter_keep(world, p):
    """C1 05 9A n FF: the entry request of the herald's box."""
    if world.event is not None:
        return
    world.send(packets.c1(bytes([0x9A, 0])))
    hero_rules.teleport(world, KEEP_MAP)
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
    result = bytes([0x93, 1, 0xFF]) + bytes(12) + packets.le32(KEEP_SCORE) + packets.le32(KEEP_EXPERIENCE) + packets.le32(KEEP_PELK)
    world.send(packets.c1(result))
    # The box's promise kept: its pelk and experience are the hero's.
    world.hero.pelk += KEEP_PELK
    world.send(packets.money(world.hero.pelk))
    progress.gain(world, KEEP_EXPERIENCE, 0)
    world.event = None
    back_home(world, "the keep")
    world.log(f"demo: the keep's match ends, {world.hero.name} wins {KEEP_PELK} pelk, pelk {world.hero.pelk}")


HANDLERS = {0xA0: on_quest_states, 0xA2: on_proceed, 0xBC: on_jeweller, 0x9A: on_enter_keep}
