"""A guild made in the demo world (demo rule): a talk to the guild master NPC east of the entry
opens his dialog (C1 54), which lives as long as that talk; the name and mark it sends (C1 55)
are accepted, the hero becomes the master of guild 1, and the client's question for guild 1
(C1 66) is answered with that name and mark."""
from . import packets

GUILD_NUMBER = 1


def open_master(world):
    """The guild master talked to: his dialog."""
    world.send(packets.c1([0x54]))


def on_master_answer(world, p):
    """C1 04 54 <0 closed, 1 create>: the dialog closed; nothing to do."""


def on_create(world, p):
    """C1 2C 55 00 <name 8> <mark 32>."""
    if len(p) < 44:
        return
    world.guild = (bytes(p[4:12]), bytes(p[12:44]))
    world.send(packets.c1([0x56, 1, 0]))
    # C2 65: our own hero (index 512) in the new guild, as its master.
    world.send(packets.c2(bytes([0x65, 1]) + packets.le32(GUILD_NUMBER) + bytes([0x80, 0, 0, 0x02, 0x00, 0, 0, 0])))
    world.log(f"demo: guild {p[4:12].rstrip(bytes(1)).decode('utf-8', 'replace')} made")


def on_info_request(world, p):
    """C1 08 66 00 <number>: the guild's name and mark."""
    made = getattr(world, "guild", None)
    if len(p) < 8 or made is None or int.from_bytes(p[4:8], "little") != GUILD_NUMBER:
        return
    name, mark = made
    world.send(packets.c1(bytes([0x66, 0]) + packets.le32(GUILD_NUMBER) + bytes(1) + bytes(8) + name + mark))
