"""Wren's ale: a buff on the hero with a clock on the HUD's buff row, shared with Wren's first
whisper and again with each answer to the hero's whispers; it goes off when the clock runs out."""
from . import packets, rules


def share_ale(world):
    world.ale_until = world.now + rules.ALE_SECONDS
    world.send(packets.buff_state(packets.HERO, rules.ALE, True))
    world.send(packets.buff_clock(rules.ALE, int(rules.ALE_SECONDS)))


def tick(world):
    if world.ale_until is not None and world.now >= world.ale_until:
        world.ale_until = None
        world.send(packets.buff_state(packets.HERO, rules.ALE, False))
