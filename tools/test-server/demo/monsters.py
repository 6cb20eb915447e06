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


def show_living(world):
    """The monsters standing or walking now, in view again (after the hero's view was cleared)."""
    records = [(m.index, m.cls, m.x, m.y, *(m.goal or m.tile),
                packets.direction_to(m.x, m.y, world.hero.x, world.hero.y), False)
               for m in world.monsters.values() if m.alive]
    if records:
        world.send(packets.monsters_in_view(records))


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
    """The tiles other monsters stand on or walk to, and Wren's (a demo rule: no monster stands on
    the bot player's tile, so a foe beside the hero never hides Wren, whom the command window's
    Trade and Party need the pointer on)."""
    return {m.tile for m in world.monsters.values() if m.alive and m is not but} | \
           {m.goal for m in world.monsters.values() if m.alive and m is not but and m.goal} | wren_tiles(world)


def wren_tiles(world):
    """The tile the bot player stands on and the one his walk ends on."""
    b = world.bot
    if b is None:
        return set()
    return {(b.x, b.y)} | ({b.path[-1]} if b.path else set())


def beside_hero(world, m):
    """The free tile next to the hero nearest the monster, off the safe zone; None when every tile
    beside the hero lies in it."""
    h = world.hero
    taken = taken_tiles(world, but=m)
    options = [(h.x + dx, h.y + dy) for dx, dy in packets.STEPS]
    options = [t for t in options if not hero_rules.safe_tile(t)]
    options = [t for t in options if t not in taken] or [t for t in options if t not in wren_tiles(world)]
    return min(options, key=lambda t: (max(abs(t[0] - m.x), abs(t[1] - m.y)), t)) if options else None


def halt(world, m):
    """Stops the monster on the tile it has reached. A walk broken off is ended on the client too,
    with a walk to that tile: else the client draws it walking on to the old goal, a tile or two
    from where the server has it, and striking the hero from there."""
    if m.path:
        world.send(packets.walk(m.index, m.x, m.y, m.x, m.y))
    m.path, m.goal = [], None


def within_leash(world, m):
    """Whether the hero stands, alive and on the vale, near enough the monster's den to be gone for,
    and off the ground where no monster fights (hero.at_peace: the safe zone, where the client lets
    the hero neither swing nor cast, and the NPCs' ground; a demo rule: a monster going for a hero
    who steps onto it gives up and goes home)."""
    h = world.hero
    return hero_rules.in_vale(world) and not hero_rules.at_peace(world) and \
        max(abs(h.x - m.den[0]), abs(h.y - m.den[1])) <= rules.LEASH_RADIUS


def anyone_chasing(world, but=None):
    """Whether a living monster other than `but` is going for the hero."""
    return any(o.chasing and o.alive for o in world.monsters.values() if o is not but)


def boss_fighting(world):
    """Whether the boss, alive, is near enough the hero to strike it (demo/boss.py)."""
    b = world.boss
    return b is not None and b.dead_at is None and hero_rules.in_vale(world) and \
        world.distance_to_hero(rules.BOSS_TILE) <= rules.BOSS_NOTICE


def may_go_for_hero(world, m):
    """A demo rule: one foe at a time goes for the hero, so a newcomer trying the features is
    never swarmed: no other monster chases it, the boss is not fighting it, and no window the demo
    opened is up (window_open)."""
    return hero_rules.in_vale(world) and not anyone_chasing(world, but=m) and not boss_fighting(world) \
        and not window_open(world)


def provoke(world, m):
    """The hero struck the monster: it goes for the hero, unless another foe already does (then it
    takes the blow and lets the hero be, by the one-at-a-time rule). The hero's own blow starts a
    fight even while the foes rest (rules.FOE_REST_SECONDS)."""
    if not m.chasing and may_go_for_hero(world, m):
        m.chasing = True


def talking_near(world):
    """Whether the hero has an NPC's window open: a talk not yet ended, with the NPC still within
    the talk's reach (a window the client closed without a word ends with the walk away)."""
    npc = world.talking_to
    return npc is not None and world.distance_to_hero((npc.x, npc.y)) <= 5


def window_open(world):
    """A demo rule: whether the hero has a window open that the demo world answered: an NPC's (the
    shop, the vault, the market, a story NPC's dialog), Wren's store browsed (at any distance, as
    the client browses a store whose title is in view) or a trade with him. While one is, no
    monster and not the boss fights the hero: none starts, and one going for the hero breaks off (a
    newcomer reads, buys and trades unbitten)."""
    return talking_near(world) or world.trade is not None or world.browsing


def rest_after(world, m):
    """The monster going for the hero stopped (it fell, gave up or broke off): the others rest for
    a while before one goes for the hero (a demo rule: one at a time, and not the next at once)."""
    if m.chasing:
        world.foe_rest_until = world.now + rules.FOE_REST_SECONDS


def hold_rest(world):
    """While a window of the demo is open the foes' rest stands still at its full length, so it runs
    from the window's close: a newcomer closing a trade or a shop has the rest's seconds before a
    foe comes (a foe that broke off under the window has gone home out of the hero's notice)."""
    if window_open(world):
        world.foe_rest_until = max(world.foe_rest_until, world.now + rules.FOE_REST_SECONDS)


def notices(world, m):
    """Whether the monster, not yet going for the hero, starts to now (one at a time, not while the
    foes rest after a fight, and never while the hero has a window of the demo open)."""
    if not may_go_for_hero(world, m) or world.now < world.foe_rest_until:
        return False
    return within_leash(world, m) and world.distance_to_hero(m.tile) <= rules.NOTICE_RADIUS


def within_area(tile):
    return math.hypot(tile[0] - rules.ENTRY[0], tile[1] - rules.ENTRY[1]) <= rules.AREA_RADIUS


def clear_of_hero(world, tile):
    """Whether a monster that is not going for the hero may stand on the tile: not beside the hero
    on the vale (a demo rule: only the one foe of the moment comes up to the hero, so a newcomer
    never sees two at its side)."""
    return not hero_rules.in_vale(world) or world.distance_to_hero(tile) >= rules.KEEP_CLEAR


def clear_walk(world, m, goal):
    """Whether the walk from the monster's tile to the goal passes nowhere beside the hero."""
    return all(clear_of_hero(world, t) for t in straight_path(m.x, m.y, *goal))


def out_of_notice(world, tile):
    """Whether a monster on the tile stands beyond the hero's notice (rules.NOTICE_RADIUS) on the
    vale."""
    return not hero_rules.in_vale(world) or world.distance_to_hero(tile) > rules.NOTICE_RADIUS


def home_spot(world, m):
    """Where a monster that gave up or broke off goes: its den, or, when the den lies within the
    hero's notice (a hero standing among the dens), the spot nearest the den beyond it, inside the
    monsters' ground, so it does not take the hero up again the moment it may."""
    if out_of_notice(world, m.den):
        return m.den
    r = rules.NOTICE_RADIUS + 1
    taken = taken_tiles(world, but=m)
    spots = [(m.den[0] + dx, m.den[1] + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1)]
    spots = [t for t in spots if out_of_notice(world, t) and within_area(t) and not hero_rules.safe_tile(t) and t not in taken]
    return min(spots, key=lambda t: (max(abs(t[0] - m.den[0]), abs(t[1] - m.den[1])), t)) if spots else m.den


def step_aside(world, m):
    """A monster that is not the hero's foe and stands beside it steps off the hero's side, to the
    nearest free tile clear of it (toward its den when two are as near)."""
    taken = taken_tiles(world, but=m)
    for reach in (1, 2):
        spots = [(m.x + dx, m.y + dy) for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)]
        spots = [t for t in spots if clear_of_hero(world, t) and t not in taken and not hero_rules.safe_tile(t) and clear_walk(world, m, t)]
        if spots:
            walk_to(world, m, min(spots, key=lambda t: (max(abs(t[0] - m.den[0]), abs(t[1] - m.den[1])), t)))
            return


def think(world, m):
    h = world.hero
    # A window of the demo opened meanwhile: the monster going for the hero breaks off.
    fighting = m.chasing and not window_open(world)
    if within_leash(world, m) and (fighting or notices(world, m)):
        if not m.chasing:
            world.log(f"demo: monster {m.index} goes for {h.name}")
        m.chasing = True
        if world.distance_to_hero(m.tile) > 1 or m.tile in wren_tiles(world):  # off Wren's tile too
            goal = beside_hero(world, m)
            if goal is not None and within_area(goal):
                walk_to(world, m, goal)
        else:
            halt(world, m)
        m.next_think = world.now + 0.5
        return
    if m.chasing:
        rest_after(world, m)
        m.chasing = False
        walk_to(world, m, home_spot(world, m))
        m.next_think = world.now + world.rng.uniform(*rules.ROAM_EVERY)
        return
    r = rules.ROAM_RADIUS
    goal = (m.den[0] + world.rng.randint(-r, r), m.den[1] + world.rng.randint(-r, r))
    if goal not in taken_tiles(world, but=m) and not hero_rules.safe_tile(goal) and clear_walk(world, m, goal):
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
    # Only the monster going for the hero strikes it: one that wanders by, or came back to its
    # den beside the hero, leaves it be (the one-at-a-time rule of `notices`).
    if not hero_rules.in_vale(world) or hero_rules.at_peace(world) or not m.chasing or m.path \
            or world.distance_to_hero(m.tile) > 1 or world.now < m.next_attack or window_open(world):
        return
    m.next_attack = world.now + rules.ATTACK_EVERY
    world.send(packets.swing(m.index, packets.direction_to(m.x, m.y, h.x, h.y), packets.HERO))
    hero_rules.hurt(world, world.rng.randint(*rules.MONSTER_CLASSES[m.cls]["damage"]), m.index)


def fall(world, m, killer):
    """The monster's life ran out: its death shows at once; view and respawn follow later."""
    m.dead_at = world.now
    rest_after(world, m)
    m.path, m.goal, m.chasing = [], None, False
    world.send(packets.killed(m.index, killer))
    world.respawns[m.index] = world.now + rules.CORPSE_SECONDS + world.rng.uniform(*rules.RESPAWN_SECONDS)


def tick(world):
    hold_rest(world)
    for m in list(world.monsters.values()):
        if not m.alive:
            if not m.gone and world.now - m.dead_at >= rules.CORPSE_SECONDS:
                m.gone = True
                world.send(packets.out_of_view([m.index]))
            continue
        advance(world, m)
        # A hero who comes near is noticed at once, not only at the monster's next wander; one
        # that is not its foe and stands beside it steps aside at once; the foe breaks off at once
        # when a window of the demo opens, however soon the window closes again.
        if world.now >= m.next_think or (not m.chasing and notices(world, m)) or (m.chasing and window_open(world)):
            think(world, m)
        elif not m.chasing and not m.path and not clear_of_hero(world, m.tile):
            step_aside(world, m)
        strike(world, m)
    for index, when in list(world.respawns.items()):
        if world.now >= when:
            del world.respawns[index]
            spawn(world, index - rules.FIRST_INDEX, fresh=True)
