"""Xelvorn, the demo's one boss: he stands in his own corner at the vale's east edge (rules.BOSS_TILE)
with his staff, strikes a hero who comes near (one foe at a time: not while a monster fights it,
nor while a window of the demo is open or the foes' rest after it runs), turns immune to magic for a while now and then (his
chrome shell: a skill then lands as a miss), takes the hero's blows and skills, and when they
bring him down he bursts, breaks apart and leaves his ghost; he comes back later. He keeps his own
state (he is not one of the dens' monsters)."""
from dataclasses import dataclass

from . import hero as hero_rules
from . import monsters, packets, progress, rules

CLASS = 275
INDEX = 320
TILE = rules.BOSS_TILE
LIFE = 900
DAMAGE = (3, 7)
EXPERIENCE = 20000
STRIKE_EVERY = 2.6     # seconds between his blows on a hero beside him
NOTICE = rules.BOSS_NOTICE
SHIELD_EVERY = 30.0    # seconds between his shields ...
SHIELD_SECONDS = 11.0  # ... each up this long (the client's shell runs out after 11 s) ...
SHIELD_NEAR = 8        # ... raised while the hero is this near
TAKES = 3              # he takes the hero's blows and skills three times as hard as a den's monster does
GONE_AFTER = 12.0      # seconds a fallen boss stays in view (his pieces and ghost play out)
BACK_AFTER = 40.0      # ... and when he comes back


@dataclass
class Boss:
    life: int = LIFE
    dead_at: float = None
    gone: bool = False
    next_strike: float = 0.0
    next_shield: float = 0.0
    shield_until: float = 0.0   # immune to magic until then

    @property
    def alive(self):
        return self.dead_at is None


def show(world):
    b = world.boss
    if b is not None and b.alive:
        world.send(packets.monsters_in_view([(INDEX, CLASS, *TILE, *TILE, 3, False)]))


def enter(world):
    world.boss = Boss(next_shield=world.now + SHIELD_EVERY)
    show(world)


def tick(world):
    b = world.boss
    if b is None:
        return
    if not b.alive:
        if not b.gone and world.now - b.dead_at >= GONE_AFTER:
            b.gone = True
            world.send(packets.out_of_view([INDEX]))
        if world.now - b.dead_at >= BACK_AFTER:
            world.boss = Boss(next_shield=world.now + SHIELD_EVERY)
            world.send(packets.monsters_in_view([(INDEX, CLASS, *TILE, *TILE, 3, True)]))
            world.log("demo: Xelvorn is back")
        return
    # His shield belongs to the fight: raised only while the hero is near his corner, not cast at a
    # hero twenty tiles away by the shops.
    if world.now >= b.next_shield:
        b.next_shield = world.now + SHIELD_EVERY
        if hero_rules.in_vale(world) and world.distance_to_hero(TILE) <= SHIELD_NEAR:
            b.shield_until = world.now + SHIELD_SECONDS
            world.send(packets.skill_used(201, INDEX, packets.HERO))
    h = world.hero
    if not hero_rules.in_vale(world) or world.distance_to_hero(TILE) > NOTICE or world.now < b.next_strike:
        return
    # One foe at a time: not while a monster fights the hero, a window of the demo is open or the
    # foes' rest after a fight or a window runs.
    if monsters.anyone_chasing(world) or monsters.window_open(world) or world.now < world.foe_rest_until:
        return
    b.next_strike = world.now + STRIKE_EVERY
    world.send(packets.swing(INDEX, packets.direction_to(*TILE, h.x, h.y), packets.HERO))
    hero_rules.hurt(world, world.rng.randint(*DAMAGE), INDEX)


def take(world, amount):
    """The hero's blow or skill on him: the hit (0 shows as a miss), and his fall when his life
    runs out."""
    b = world.boss
    b.life = max(0, b.life - amount)
    world.send(packets.hit(INDEX, amount, health=b.life * 250 // LIFE))
    if b.life == 0:
        b.dead_at = world.now
        world.send(packets.killed(INDEX, packets.HERO))
        progress.gain(world, EXPERIENCE, INDEX)
        world.log("demo: Xelvorn falls to the hero")


def within_reach(world, reach):
    """Whether he stands alive within `reach` tiles of a hero who is alive."""
    b = world.boss
    return b is not None and b.alive and not world.hero.dead and world.distance_to_hero(TILE) <= reach


def on_attack(world, p):
    """A blow of the hero (C1 07 11) on the boss; True when it was his, so the dens' monsters are
    not asked."""
    if len(p) < 6 or ((p[3] << 8 | p[4]) & 0x7FFF) != INDEX:
        return False
    if within_reach(world, rules.REACH):
        low, high = rules.HIT_DAMAGE
        take(world, world.rng.randint(low, high) * TAKES)
    return True


def on_skill(world, damage):
    """A skill of the hero that reached him (demo/skills.py spent its mana and showed the cast):
    its damage, or a miss while his shell makes him immune to magic."""
    if world.now < world.boss.shield_until:
        take(world, 0)
        world.log("demo: Xelvorn's shell turns the skill")
    else:
        take(world, world.rng.randint(*damage) * TAKES)
