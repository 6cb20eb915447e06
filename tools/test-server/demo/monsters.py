"""Monsters: one lives at each den, wanders around it, goes for the hero when it comes near,
strikes it, falls, leaves view and comes back after a while."""
import math
from dataclasses import dataclass, field

from . import hero as hero_rules
from . import packets, rules


@dataclass
class Monster:
    index: int
    cls: int
    den: tuple
    x: int
    y: int
    life: int
    max_life: int
    path: list = field(default_factory=list)   # tiles still to step onto, in order
    next_step_at: float = 0.0
    goal: tuple = None                         # the tile its walk goes to
    chasing: bool = False
    next_think: float = 0.0
    next_attack: float = 0.0
    dead_at: float = None                      # when it fell
    gone: bool = False                         # left view after falling

    @property
    def tile(self):
        return (self.x, self.y)

    @property
    def alive(self):
        return self.dead_at is None


def den_index(den_number):
    return rules.FIRST_INDEX + den_number


def spawn(world, den_number, fresh):
    cls, (x, y) = rules.DENS[den_number]
    life = rules.MONSTER_CLASSES[cls]["life"]
    m = Monster(index=den_index(den_number), cls=cls, den=(x, y), x=x, y=y, life=life, max_life=life,
                next_think=world.now + world.rng.uniform(*rules.ROAM_EVERY))
    world.monsters[m.index] = m
    d = world.rng.randrange(8)
    world.send(packets.monsters_in_view([(m.index, cls, x, y, x, y, d, fresh)]))
    return m


def spawn_dens(world):
    for n in range(min(rules.MAX_MONSTERS, len(rules.DENS))):
        spawn(world, n, fresh=False)


def straight_path(fx, fy, tx, ty, limit=24):
    """Steps from one tile toward another: diagonally first, then straight."""
    path = []
    x, y = fx, fy
    while (x, y) != (tx, ty) and len(path) < limit:
        x += (tx > x) - (tx < x)
        y += (ty > y) - (ty < y)
        path.append((x, y))
    return path


def walk_to(world, m, goal):
    if goal == m.goal and m.path:
        return
    m.path = straight_path(m.x, m.y, *goal)
    m.goal = goal
    if not m.path:
        return
    m.next_step_at = world.now + step_seconds(m.tile, m.path[0])
    world.send(packets.walk(m.index, m.x, m.y, goal[0], goal[1]))


def step_seconds(a, b):
    return rules.DIAGONAL_SECONDS if a[0] != b[0] and a[1] != b[1] else rules.STEP_SECONDS


def taken_tiles(world, but=None):
    return {m.tile for m in world.monsters.values() if m.alive and m is not but} | \
           {m.goal for m in world.monsters.values() if m.alive and m is not but and m.goal}


def beside_hero(world, m):
    """The free tile next to the hero nearest the monster."""
    h = world.hero
    taken = taken_tiles(world, but=m)
    options = [(h.x + dx, h.y + dy) for dx, dy in packets.STEPS]
    options = [t for t in options if t not in taken] or options
    return min(options, key=lambda t: (max(abs(t[0] - m.x), abs(t[1] - m.y)), t))


def within_area(tile):
    return math.hypot(tile[0] - rules.ENTRY[0], tile[1] - rules.ENTRY[1]) <= rules.AREA_RADIUS


def think(world, m):
    h = world.hero
    near_den = max(abs(h.x - m.den[0]), abs(h.y - m.den[1])) <= rules.LEASH_RADIUS
    if not h.dead and near_den and (m.chasing or world.distance_to_hero(m.tile) <= rules.NOTICE_RADIUS):
        if not m.chasing:
            world.log(f"demo: monster {m.index} goes for {h.name}")
        m.chasing = True
        if world.distance_to_hero(m.tile) > 1:
            goal = beside_hero(world, m)
            if within_area(goal):
                walk_to(world, m, goal)
        else:
            m.path, m.goal = [], None
        m.next_think = world.now + 0.5
        return
    if m.chasing:
        m.chasing = False
        walk_to(world, m, m.den)
        m.next_think = world.now + world.rng.uniform(*rules.ROAM_EVERY)
        return
    r = rules.ROAM_RADIUS
    goal = (m.den[0] + world.rng.randint(-r, r), m.den[1] + world.rng.randint(-r, r))
    if goal not in taken_tiles(world, but=m):
        walk_to(world, m, goal)
    m.next_think = world.now + world.rng.uniform(*rules.ROAM_EVERY)


def advance(world, m):
    while m.path and world.now >= m.next_step_at:
        nxt = m.path.pop(0)
        m.x, m.y = nxt
        if m.path:
            m.next_step_at += step_seconds(nxt, m.path[0])
    if not m.path:
        m.goal = None


def strike(world, m):
    h = world.hero
    if h.dead or m.path or world.distance_to_hero(m.tile) > 1 or world.now < m.next_attack:
        return
    m.next_attack = world.now + rules.ATTACK_EVERY
    world.send(packets.swing(m.index, packets.direction_to(m.x, m.y, h.x, h.y), packets.HERO))
    hero_rules.hurt(world, world.rng.randint(*rules.MONSTER_CLASSES[m.cls]["damage"]), m.index)


def fall(world, m, killer):
    """The monster's life ran out: its death shows at once; view and respawn follow later."""
    m.dead_at = world.now
    m.path, m.goal, m.chasing = [], None, False
    world.send(packets.killed(m.index, killer))
    world.respawns[m.index] = world.now + rules.CORPSE_SECONDS + world.rng.uniform(*rules.RESPAWN_SECONDS)


def tick(world):
    for m in list(world.monsters.values()):
        if not m.alive:
            if not m.gone and world.now - m.dead_at >= rules.CORPSE_SECONDS:
                m.gone = True
                world.send(packets.out_of_view([m.index]))
            continue
        advance(world, m)
        if world.now >= m.next_think:
            think(world, m)
        strike(world, m)
    for index, when in list(world.respawns.items()):
        if world.now >= when:
            del world.respawns[index]
            spawn(world, index - rules.FIRST_INDEX, fresh=True)
