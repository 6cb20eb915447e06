"""The hero's blows on monsters: damage, the health the client's target bar shows, and what a
kill brings (experience, a drop)."""
from . import bag, drops, monsters, npc_stories, packets, progress, rules


def monster_of(world, index, reach):
    m = world.monsters.get(index)
    if m is None or not m.alive or world.hero.dead:
        return None
    if world.distance_to_hero(m.tile) > reach:
        world.log(f"demo: monster {index} is out of reach ({world.distance_to_hero(m.tile)} tiles)")
        return None
    return m


def damage(world, m, amount, killer=packets.HERO):
    """Takes life off the monster and shows the hit; a kill brings its rewards (the experience
    only to the hero)."""
    m.life = max(0, m.life - amount)
    health = m.life * 250 // max(1, m.max_life)
    if killer == packets.HERO:
        world.send(packets.hit(m.index, amount, health=health))
        monsters.provoke(world, m)
    else:
        # Only the striker and the struck get the hit itself; the hero sees the health left.
        world.send(packets.hit_notice(m.index, health))
    if m.life == 0:
        kill(world, m, killer)


def kill(world, m, killer):
    monsters.fall(world, m, killer)
    reward = rules.MONSTER_CLASSES[m.cls]
    if killer == packets.HERO:
        world.kills += 1
        progress.gain(world, reward["experience"], m.index)
        npc_stories.on_kill(world, m.cls)
    world.log(f"demo: monster {m.index} ({reward['name']}) falls to {killer}, the hero's kill {world.kills}")
    drops.drop_loot(world, m)


def on_attack(world, p):
    """C1 07 11: the target (high byte first), the action, the direction."""
    if len(p) < 6:
        return
    m = monster_of(world, (p[3] << 8 | p[4]) & 0x7FFF, rules.REACH)
    if m is None:
        return
    low, high = rules.HIT_DAMAGE
    bonus = rules.WEAPON_BONUS if bag.weapon_in_hand(world) else 0
    damage(world, m, world.rng.randint(low, high) + bonus)
