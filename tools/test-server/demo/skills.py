"""The hero's skills: the list and the bar's keys at entry, casts on monsters and on the boss that
cost mana and deal damage, the buff skill cast on the hero or on Wren while he is in the hero's party, and the
key configuration the client keeps on the server.

The numbers (mana, reach) match the skill table that orv-fixtures --demo writes."""
from . import boss, buffs, combat, hero, packets, rules


def send_skills(world):
    numbers = list(rules.SKILLS) + list(rules.BUFF_SKILLS)
    world.send(packets.skill_list(numbers))
    keys = world.skill_keys or list(rules.SKILL_KEYS)
    main = next((k for k in keys if k is not None), 0xFFFF)
    world.send(packets.key_configuration(keys, main))


def on_cast(world, p):
    """C3 07 19: the skill and the target, both high byte first."""
    if len(p) < 7:
        return
    number = p[3] << 8 | p[4]
    if number in rules.BUFF_SKILLS:
        return on_buff(world, number, (p[5] << 8 | p[6]) & 0x7FFF)
    skill = rules.SKILLS.get(number)
    h = world.hero
    if skill is None or h.dead:
        return
    target = (p[5] << 8 | p[6]) & 0x7FFF
    if target == boss.INDEX:
        if not boss.within_reach(world, skill["reach"]) or h.mana < skill["mana"]:
            return
        h.mana -= skill["mana"]
        world.send(packets.skill_used(number, packets.HERO, boss.INDEX))
        hero.send_vitals(world)
        boss.on_skill(world, skill["damage"])
        return
    m = combat.monster_of(world, target, skill["reach"])
    if m is None or h.mana < skill["mana"]:
        return
    h.mana -= skill["mana"]
    world.send(packets.skill_used(number, packets.HERO, m.index))
    hero.send_vitals(world)
    combat.damage(world, m, world.rng.randint(*skill["damage"]))


def on_buff(world, number, target):
    """The buff skill on the hero, or on Wren in the hero's party and within its reach."""
    skill = rules.BUFF_SKILLS[number]
    h, b = world.hero, world.bot
    if h.dead or h.mana < skill["mana"]:
        return
    if target == rules.BOT_INDEX:
        if not getattr(world, "in_party", False) or world.distance_to_hero((b.x, b.y)) > skill["reach"]:
            return
    else:
        target = packets.HERO
    h.mana -= skill["mana"]
    world.send(packets.skill_used(number, packets.HERO, target))
    hero.send_vitals(world)
    buffs.give(world, target, skill["effect"], skill["seconds"])
    world.log(f"demo: buff {number} on {rules.BOT_NAME if target == rules.BOT_INDEX else world.hero.name}")


def on_area_cast(world, p):
    """C3 0D 1E: the skill (high byte first), the spot, a rotation, two bytes, the target: every
    monster within the skill's area of the spot is struck, and the boss when he stands there."""
    if len(p) < 8:
        return
    number = p[3] << 8 | p[4]
    skill = rules.SKILLS.get(number)
    h = world.hero
    if skill is None or h.dead or h.mana < skill["mana"]:
        return
    x, y = p[5], p[6]
    if world.distance_to_hero((x, y)) > skill["reach"]:
        return
    h.mana -= skill["mana"]
    world.send(packets.area_skill_used(number, packets.HERO, x, y, p[7] if len(p) > 7 else 0))
    hero.send_vitals(world)
    area = skill.get("area", 1)
    for m in list(world.monsters.values()):
        if m.alive and max(abs(m.x - x), abs(m.y - y)) <= area:
            combat.damage(world, m, world.rng.randint(*skill["damage"]))
    if boss.within_reach(world, skill["reach"] + area) and max(abs(boss.TILE[0] - x), abs(boss.TILE[1] - y)) <= area:
        boss.on_skill(world, skill["damage"])


def on_key_configuration(world, p):
    """C1 F3 30 from the client: its bar after a change, kept while this world lasts."""
    if len(p) < 24:
        return
    words = [(p[4 + 2 * k] << 8 | p[5 + 2 * k]) for k in range(10)]
    slots = words[1:9] + [words[9], words[0]]
    world.skill_keys = [None if w == 0xFFFF else w for w in slots]
