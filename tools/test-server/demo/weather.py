"""Weather in the demo world: the hero's line "/weather" takes the hero to Ombrath Court (map 9:
rain that splashes on the ground, lightning and, with the enhanced look, thunder), "/weather
heaven" to map 10 (the glowing rain), "/weather home" back to the home map. The client makes the
weather of each map on its own; these maps need their folders in the game data (the generated
demo data has only the home map, so the client stays there without them)."""
from . import hero as hero_rules
from . import packets

MAPS = {"rain": 9, "heaven": 10, "home": 0}


def on_line(world, text):
    """True when the hero's public line was the weather word."""
    words = text.split()
    if not words or words[0] != "/weather":
        return False
    where = MAPS.get(words[1] if len(words) > 1 else "rain")
    if where is None:
        world.send(packets.notice("Weather: /weather, /weather heaven or /weather home"))
        return True
    hero_rules.teleport(world, where)
    world.log(f"demo: {world.hero.name} goes to map {where} for its weather")
    return True
