"""What the demo world keeps of a character between its visits (a demo rule): its level,
experience, points and stats, life, mana and pelk, the bag with the worn gear, the vault, the
skill bar, the helper's settings, the Wolf Hunt and whether Wren has asked it into her chat room.
The hero comes back at the entry with these; what the character list shows (its level and worn
gear) is read from them too.

`snapshot` takes them from the world of a visit, `numbers` and `restore` put them into a fresh
one, and
`valid` says whether a kept record read back from a file is whole, so a damaged file is never
half-applied (tools/test-server/character_file.py sets such a file aside).
"""
from . import bag, progress, rules

WORN = {"right": 0, "left": 1, "helm": 2, "armour": 3, "pants": 4, "gloves": 5, "boots": 6}
STATS = 5
KEY_SLOTS = 10


def snapshot(world):
    """The kept record of the character now: plain numbers, lists and texts (JSON as it is)."""
    h = world.hero
    return {
        "level": h.level, "experience": h.experience, "points": h.points, "stats": list(h.stats),
        "life": h.max_life if h.dead else h.life, "mana": h.mana, "pelk": h.pelk,
        "bag": {str(slot): item.hex() for slot, item in sorted(world.bag.items())},
        "vault": {"pelk": world.vault["pelk"],
                  "items": {str(slot): item.hex() for slot, item in sorted(world.vault["items"].items())}},
        "keys": [None if k is None else int(k) for k in world.skill_keys] if world.skill_keys else None,
        "quest": {"state": world.quest["state"], "wolves": world.quest["wolves"]},
        "helper": world.helper_block.hex() if getattr(world, "helper_block", None) else None,
        "room": world.room_asked,
    }


def _items(kept):
    return {int(slot): bytes.fromhex(item) for slot, item in kept.items()}


def helper_block(kept):
    """The helper's settings block the character stored last, or None (a record kept before the
    demo kept them has none)."""
    text = kept.get("helper") if kept else None
    return bytes.fromhex(text) if text else None


def restore(world, kept):
    """A fresh world's bag, vault, skill bar and quest (after `World.enter` made them) set to the
    kept record; nothing changes without one. The hero's numbers come with `numbers`."""
    if not kept:
        return
    world.bag = _items(kept["bag"])
    world.vault = {"pelk": kept["vault"]["pelk"], "items": _items(kept["vault"]["items"])}
    world.skill_keys = list(kept["keys"]) if kept["keys"] else None
    world.quest = dict(kept["quest"])
    world.room_asked = bool(kept.get("room", False))  # a record kept before the demo kept it has none


def numbers(character):
    """(level, experience, points, stats, life, mana, pelk) a character enters with: the kept ones,
    else the demo's start (the hero a little short of its next level and hurt)."""
    kept = getattr(character, "kept", None)
    if kept:
        level = kept["level"]
        most_life, most_mana = progress.maxima(level)
        return (level, kept["experience"], kept["points"], tuple(kept["stats"]),
                min(most_life, max(1, kept["life"])), min(most_mana, max(0, kept["mana"])), kept["pelk"])
    level = max(1, character.level)
    life, mana = progress.maxima(level)
    return (level, progress.start_experience(level), 0, rules.BASE_STATS, int(life * rules.START_LIFE_SHARE), mana,
            rules.START_PELK)


def worn(kept):
    """The worn gear of a kept record as the gear block's pieces: name -> (group, index)."""
    if not kept:
        return {}
    items = _items(kept["bag"])
    return {name: bag.kind(items[slot]) for name, slot in WORN.items() if slot in items}


def _count(v, most=2**31 - 1):
    return isinstance(v, int) and not isinstance(v, bool) and 0 <= v <= most


def _item_map(v, first, last):
    if not isinstance(v, dict):
        return False
    for slot, item in v.items():
        if not (isinstance(slot, str) and slot.isdigit() and first <= int(slot) <= last and isinstance(item, str)):
            return False
        try:
            if len(bytes.fromhex(item)) != 5:
                return False
        except ValueError:
            return False
    return True


def _helper_text(v):
    if v is None:
        return True
    try:
        return isinstance(v, str) and len(bytes.fromhex(v)) == 257
    except ValueError:
        return False


def valid(kept):
    """Whether a kept record read back from a file is whole: every field there, of its kind and
    within the demo's bounds."""
    try:
        return (isinstance(kept, dict) and _count(kept["level"], 400) and kept["level"] >= 1
                and _count(kept["experience"], 2**63 - 1) and _count(kept["points"], 65535)
                and isinstance(kept["stats"], list) and len(kept["stats"]) == STATS
                and all(_count(s, 65535) for s in kept["stats"])
                and _count(kept["life"]) and _count(kept["mana"]) and _count(kept["pelk"], 2**32 - 1)
                and _item_map(kept["bag"], 0, rules.BAG_LAST)
                and isinstance(kept["vault"], dict) and _count(kept["vault"]["pelk"], 2**32 - 1)
                and _item_map(kept["vault"]["items"], 0, rules.VAULT_SLOTS - 1)
                and (kept["keys"] is None or (isinstance(kept["keys"], list) and len(kept["keys"]) == KEY_SLOTS
                                              and all(k is None or _count(k, 65535) for k in kept["keys"])))
                and isinstance(kept["quest"], dict) and kept["quest"].get("state") in (0, 1, 2)
                and _count(kept["quest"].get("wolves"), 255)
                and _helper_text(kept.get("helper")) and isinstance(kept.get("room", False), bool))
    except (KeyError, TypeError):
        return False
