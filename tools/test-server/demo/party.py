"""The party with the bot: an invitation aimed at the bot (C1 40) is accepted at once; the
server lists the party (the hero leading, the bot second) and sends the members' life in tenths,
so the bot's card and the life bar over its head show; the bot's share follows its own fights.
In the party the bot's store is closed (stalls.py), so a command-window Trade reaches him."""
from . import packets, rules, stalls


def member_record(name, number, x, y, life, max_life, map_number=0):
    return (packets.text_field(name, 10) + bytes([number, map_number, x, y, 0, 0]) + packets.le32(life)
            + packets.le32(max_life))


def tenths(life, max_life):
    return min(10, life * 10 // max_life) if max_life else 0


def on_invite(world, p):
    """C1 05 40 <index>: the hero invites a player; only the bot is there to accept."""
    if len(p) < 5 or ((p[3] & 0x7F) << 8 | p[4]) != rules.BOT_INDEX:
        return
    h, b = world.hero, world.bot
    if not getattr(world, "in_party", False):
        stalls.close_bot_store(world)  # a party member trades with the hero instead of selling
    world.in_party = True
    records = member_record(h.name, 0, h.x, h.y, h.life, h.max_life) + member_record(rules.BOT_NAME, 1, b.x, b.y, 80, 100)
    world.send(packets.c1(bytes([0x42, 0x01, 2]) + records))
    world.send(packets.c1([0x44, 2, tenths(h.life, h.max_life), 0x10 | 8]))
    world.log(f"demo: {rules.BOT_NAME} joined {h.name}'s party")


def on_list_request(world, p):
    """C1 03 42: the party window asks for the member list."""
    if getattr(world, "in_party", False):
        on_invite(world, bytes([0xC1, 0x05, 0x40, rules.BOT_INDEX >> 8, rules.BOT_INDEX & 0xFF]))


def on_leave(world, p):
    """C1 04 43 <number>: the hero leaves or sends the bot away; either ends the party of two."""
    if len(p) < 4 or not getattr(world, "in_party", False):
        return
    world.in_party = False
    world.send(packets.c1([0x43, 0]))
    stalls.send_titles(world)  # back at his store
