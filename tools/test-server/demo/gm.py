"""The demo world's game master: the first demo character (Aldric) carries the game-master mark
(effect 28 on the hero, C1 07), and the server answers his "/who" with the "#who" notices the
console reads (the hero as a GM, Wren as a bot) and his item lines with a short notice. The other
characters' lines go on to the bot as before."""
from . import packets, rules

GAME_MASTER = "Aldric"
GM_MARK = 28


def is_game_master(world):
    return world.character.name == GAME_MASTER


def enter(world):
    if is_game_master(world):
        world.send(packets.buff_state(512, GM_MARK, True))


def _who(world):
    h, b = world.hero, world.bot
    rows = [f"#who {world.character.name} tester {world.character.level} {world.character.class_number} 0 {h.x} {h.y} gm 0"]
    if b is not None:
        rows.append(f"#who {rules.BOT_NAME} bots 30 2 0 {b.x} {b.y} ai 0")
    world.send(packets.notice(f"#who begin 1 {len(rows)}"))
    for row in rows:
        world.send(packets.notice(row))
    world.send(packets.notice("#who end"))


def on_line(world, text):
    """True when a game master's line was a command the demo answers."""
    if not is_game_master(world):
        return False
    words = text.split()
    if not words:
        return False
    if words[0] == "/who" and len(words) == 1:
        _who(world)
        return True
    if words[0] in ("/item", "/give"):
        world.send(packets.notice("The demo makes no items, but it heard: " + " ".join(words[:3])))
        return True
    return False
