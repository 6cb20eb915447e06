"""Wren, once in the hero's party, pings the spot she walks to (or stands on) every so often, as
a client of the party does: a party chat line "~[ping:map:x:y]" in her name."""
from . import packets, rules


def tick(world):
    if not getattr(world, "in_party", False):
        world.bot_ping_at = None
        return
    if world.bot_ping_at is None:
        world.bot_ping_at = world.now + rules.BOT_PING_FIRST
        return
    if world.now < world.bot_ping_at:
        return
    world.bot_ping_at = world.now + world.rng.uniform(*rules.BOT_PING_EVERY)
    b = world.bot
    x, y = b.path[-1] if b.path else (b.x, b.y)
    world.send(packets.chat(rules.BOT_NAME, f"~[ping:{rules.DEMO_MAP}:{x}:{y}]"))
    world.log(f"demo: {rules.BOT_NAME} pings {x},{y}")
