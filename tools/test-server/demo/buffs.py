"""Buffs on the demo's people: Wren's ale on the hero (effect 11) with its 90 s clock on the HUD's
buff row, shared with his first whisper and again with each answer to the hero's whispers; and
the effects of the hero's buff skill (demo/skills.py) on the hero or on Wren. Each goes off when
its time runs out."""
from . import packets, rules


def share_ale(world):
    world.ale_until = world.now + rules.ALE_SECONDS
    world.send(packets.buff_state(packets.HERO, rules.ALE, True))
    world.send(packets.buff_clock(rules.ALE, int(rules.ALE_SECONDS)))


def give(world, index, effect, seconds):
    """An effect on the hero (with its clock) or on Wren, renewed when it is given again."""
    world.buffs_given[(index, effect)] = world.now + seconds
    world.send(packets.buff_state(index, effect, True))
    if index == packets.HERO:
        world.send(packets.buff_clock(effect, int(seconds)))


def tick(world):
    if world.ale_until is not None and world.now >= world.ale_until:
        world.ale_until = None
        world.send(packets.buff_state(packets.HERO, rules.ALE, False))
    for (index, effect), until in list(world.buffs_given.items()):
        if world.now >= until:
            del world.buffs_given[(index, effect)]
            world.send(packets.buff_state(index, effect, False))
