"""Experience, level-ups and stat points under the demo's rules."""
from . import packets, rules


def experience_for_level(n):
    """Experience needed to reach level n (the curve the client's experience bar draws)."""
    return 10 * n * n * (n + 9)


def maxima(level):
    return rules.HERO_LIFE + rules.LIFE_PER_LEVEL * level, rules.HERO_MANA + rules.MANA_PER_LEVEL * level


def start_experience(level):
    low, high = experience_for_level(level - 1), experience_for_level(level)
    return low + int((high - low) * rules.START_EXPERIENCE_SHARE)


def gain(world, amount, source):
    """Experience for a kill; each level reached raises the maxima, fills life and mana and
    gives points."""
    h = world.hero
    h.experience += amount
    world.send(packets.experience_gained(amount, source))
    levels = 0
    while h.experience >= experience_for_level(h.level) and levels < 10:
        h.level += 1
        levels += 1
        h.points += rules.POINTS_PER_LEVEL
        h.max_life, h.max_mana = maxima(h.level)
        h.life, h.mana = h.max_life, h.max_mana
        world.send(packets.level_up(h.level, h.points, h.max_life, h.max_mana))
        world.send(packets.vitals(h.life, h.mana))
        world.log(f"demo: {h.name} reached level {h.level}")


def on_add_point(world, p):
    """C1 F3 06 stat: one point into a base stat while points are left."""
    h = world.hero
    if len(p) < 5 or p[4] > 4 or h.points == 0:
        return
    stats = list(h.stats)
    stats[p[4]] += 1
    h.stats = tuple(stats)
    h.points -= 1
    world.send(packets.c1(bytes([0xF3, 0x06, p[4], 0x01]) + packets.le16(1)))
