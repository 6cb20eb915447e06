"""A bot player who walks a round near the entry, hunts the monsters the hero leaves alone,
talks now and then, whispers the hero once and answers the hero's whispers; and the hero's own
public lines, echoed as a server does."""
from collections import deque
from dataclasses import dataclass, field

from . import buffs, combat, packets, rules
from . import hero as hero_rules
from .monsters import straight_path

REPLIES_HELD = 4           # whispers waiting for the bot's answer at most


@dataclass
class Bot:
    x: int
    y: int
    stop: int = 0                       # the route's stop it walks to next
    path: list = field(default_factory=list)
    next_step_at: float = 0.0
    next_walk: float = 0.0
    next_talk: float = 0.0
    whispered: bool = False
    replies: deque = field(default_factory=deque)   # (when, text, whether an ale comes with it)
    prey: int = None                    # the monster it hunts
    next_hunt: float = 0.0
    next_hit: float = 0.0
    waiting: bool = False               # standing still for the hero near him


def gear():
    # A sword in the right hand, a shield in the left and boots: the kinds the demo data draws.
    return packets.gear_block(1 << 2, right=(0, 0), left=(6, 0), boots=(11, 5))


def make_bot(world):
    x, y = rules.BOT_ROUTE[0]
    b = Bot(x, y, stop=1, next_walk=world.now + world.rng.uniform(*rules.BOT_WALK_EVERY),
            next_talk=world.now + world.rng.uniform(*rules.BOT_TALK_EVERY),
            next_hunt=world.now + world.rng.uniform(*rules.BOT_HUNT_EVERY))
    world.send(packets.player_in_view(rules.BOT_INDEX, x, y, x, y, 5, rules.BOT_NAME, gear(), new=True))
    return b


def show(world):
    """Wren in view again where he stands, walking on to where he goes."""
    b = world.bot
    goal = b.path[-1] if b.path else (b.x, b.y)
    world.send(packets.player_in_view(rules.BOT_INDEX, b.x, b.y, *goal, 5, rules.BOT_NAME, gear()))


def walk(world, b, goal):
    b.path = straight_path(b.x, b.y, *goal)
    b.next_step_at = world.now + rules.STEP_SECONDS / 2
    if b.path:
        world.send(packets.walk(rules.BOT_INDEX, b.x, b.y, *goal))


def spared(world, m):
    # A demo rule: the den nearest the entry is the hero's, so its monster is always there for a
    # newcomer (and for the end-to-end test that fights it); the bot hunts the others.
    return not m.alive or m.chasing or m.den == rules.DENS[rules.HEROS_DEN][1] or \
        world.distance_to_hero(m.tile) < rules.BOT_SPARES_NEAR_HERO


def hunt(world, b):
    """Walks up to its prey and strikes it until it falls; the monster strikes back in vain."""
    m = world.monsters.get(b.prey)
    if m is None or spared(world, m):
        b.prey = None
        b.next_hunt = world.now + world.rng.uniform(*rules.BOT_HUNT_EVERY)
        return
    if max(abs(m.x - b.x), abs(m.y - b.y)) > 1:
        if not b.path and world.now >= b.next_hit:
            walk(world, b, (m.x - (m.x > b.x) + (m.x < b.x), m.y - (m.y > b.y) + (m.y < b.y)))
            b.next_hit = world.now + 1.0
        return
    if b.path or world.now < b.next_hit:
        return
    b.next_hit = world.now + rules.BOT_HIT_EVERY
    world.send(packets.swing(rules.BOT_INDEX, packets.direction_to(b.x, b.y, m.x, m.y), m.index))
    world.send(packets.swing(m.index, packets.direction_to(m.x, m.y, b.x, b.y), rules.BOT_INDEX))
    combat.damage(world, m, world.rng.randint(*rules.BOT_HIT_DAMAGE), killer=rules.BOT_INDEX)


def hero_beside(world, b):
    """Whether the hero stands near the bot (and on the vale): a demo rule keeps the bot still
    then, so the command window's Trade or Party, or a click on its store, reaches it."""
    return hero_rules.in_vale(world) and world.distance_to_hero((b.x, b.y)) <= rules.BOT_WAITS_NEAR


def wait_for_hero(world, b):
    """Stops the bot where it stands: its walk broken off (on the client too) and its hunt put off.
    The server's log says where, once a stop (a maintainer finds him there), and when he walks on."""
    if not b.waiting:
        b.waiting = True
        world.log(f"demo: {rules.BOT_NAME} waits at {b.x},{b.y} by {world.hero.name}")
    if b.path:
        b.path = []
        world.send(packets.walk(rules.BOT_INDEX, b.x, b.y, b.x, b.y))
    if b.prey is not None:
        b.prey = None
        b.next_hunt = world.now + world.rng.uniform(*rules.BOT_HUNT_EVERY)
    b.next_walk = max(b.next_walk, world.now + rules.BOT_WALK_EVERY[0])


def tick(world):
    b = world.bot
    while b.path and world.now >= b.next_step_at:
        b.x, b.y = b.path.pop(0)
        b.next_step_at += rules.STEP_SECONDS / 2
    if b.waiting and not hero_beside(world, b):
        b.waiting = False
        world.log(f"demo: {rules.BOT_NAME} walks on from {b.x},{b.y}")
    if hero_beside(world, b):
        wait_for_hero(world, b)
    elif b.prey is None and world.now >= b.next_hunt:
        quarry = [m for m in world.monsters.values() if not spared(world, m)]
        if quarry:
            b.prey = min(quarry, key=lambda m: (max(abs(m.x - b.x), abs(m.y - b.y)), m.index)).index
            if b.path:  # the round broken off: the client stops it here too
                b.path = []
                world.send(packets.walk(rules.BOT_INDEX, b.x, b.y, b.x, b.y))
        else:
            b.next_hunt = world.now + world.rng.uniform(*rules.BOT_HUNT_EVERY)
    if hero_beside(world, b):
        pass
    elif b.prey is not None:
        hunt(world, b)
    elif not b.path and world.now >= b.next_walk:
        goal = rules.BOT_ROUTE[b.stop]
        b.stop = (b.stop + 1) % len(rules.BOT_ROUTE)
        b.next_walk = world.now + world.rng.uniform(*rules.BOT_WALK_EVERY)
        walk(world, b, goal)
    if world.now >= b.next_talk:
        b.next_talk = world.now + world.rng.uniform(*rules.BOT_TALK_EVERY)
        world.send(packets.chat(rules.BOT_NAME, world.rng.choice(rules.BOT_LINES)))
    if not b.whispered and world.now - world.entered_at >= rules.BOT_FIRST_WHISPER:
        b.whispered = True
        world.send(packets.whisper(rules.BOT_NAME, f"Hi {world.hero.name}! Whisper me back, I answer. An ale on me!"))
        buffs.share_ale(world)
    while b.replies and world.now >= b.replies[0][0]:
        _, text, ale = b.replies.popleft()
        world.send(packets.whisper(rules.BOT_NAME, text))
        if ale:
            buffs.share_ale(world)


def text_of(p):
    return bytes(p[13:]).split(b"\0", 1)[0].decode("utf-8", "replace")


def name_of(p):
    return bytes(p[3:13]).split(b"\0", 1)[0].decode("utf-8", "replace")


def on_chat(world, p):
    """C1 00: the hero's public line, which everyone in view sees (the hero too)."""
    if len(p) < 14:
        return
    text = text_of(p)
    world.send(packets.chat(world.hero.name, text))
    if rules.BOT_NAME.lower() in text.lower() and len(world.bot.replies) < REPLIES_HELD:
        world.bot.replies.append((world.now + rules.BOT_ANSWER_DELAY, f"You called, {world.hero.name}?", False))


def on_whisper(world, p):
    """C1 02: a whisper to the named player; only the bot is there to get it."""
    if len(p) < 14:
        return
    target, text = name_of(p), text_of(p)
    if target.lower() != rules.BOT_NAME.lower():
        world.send(packets.notice(f"{target} is not in the demo world."))
        return
    if len(world.bot.replies) < REPLIES_HELD:
        world.bot.replies.append((world.now + rules.BOT_ANSWER_DELAY, f"You said \"{text[:30]}\". Another ale!", True))
