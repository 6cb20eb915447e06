"""What an item is worth, as the client reckons it: the merchant pays the selling value its item
tooltips show ("Value: N" while a shop is open), so what he pays is what the player reads.

The rule is the client's item value for the kinds the demo deals in: the default formula (weapons,
shields and armour), the group-14 formula (potions and jewels, the fixed jewel values among it),
the fixed prices of groups 12 and 15 and the jewel bundles (group 12, 30 and 31), and the selling
value's wear step. The definitions' numbers (drop level, durability, two-handed) are the client's
built-in rows of those kinds (src/items/item_defs.inc); a kind the demo does not deal in is worth
nothing here.
"""
import math
import struct

# (group, index) -> (drop level, durability, two-handed): the built-in rows of the demo's kinds.
DEFINITIONS = {
    (0, 0): (6, 20, False),    # the Practice Sword
    (6, 0): (3, 22, False),    # the Wooden Shield
    (11, 5): (5, 30, False),   # the Armoured Boots
    (14, 3): (0, 40, False),   # the Healing Potion
}
# Kinds defined without numbers (the client's placeholder rows): worth their fixed values only.
PLACEHOLDERS = {(12, 30), (12, 31), (14, 13), (14, 14), (14, 16), (14, 22)}

LEVEL_BONUS = (0, 0, 0, 0, 0, 4, 10, 25, 45, 65, 95, 135, 185, 245, 305, 365)
# Group 14's base values by index, for its formula H.
GROUP_14_BASE = {0: 5, 1: 10, 2: 20, 3: 30, 4: 10, 5: 20, 6: 30, 7: 30, 8: 10, 9: 30, 10: 30, 13: 150, 14: 150,
                 31: 75, 35: 50, 36: 80, 37: 100, 38: 20, 39: 40, 40: 60, 41: 150, 42: 150, 43: 150, 44: 150}
# Group 14's values by index that skip the formula.
GROUP_14_FIXED = {13: 9000000, 14: 6000000, 16: 45000000, 22: 36000000, 31: 60000000}


def rounded_down(v):
    """Above 999 the last two digits go, from 100 to 999 the last one."""
    if v > 999:
        return v // 100 * 100
    if v >= 100:
        return v // 10 * 10
    return v


def f32(x):
    """x as the nearest 32-bit float (the client reckons the wear step in them)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def max_durability(durability, level):
    m = durability
    m += min(level, 4)
    for lv in range(5, level + 1):
        m += 2 if lv <= 9 else lv - 7 if lv <= 14 else 8
    m = min(m, 255)
    return min(255, m or 1)


def value(item, selling):
    """The item's value in pelk (5 item bytes as the demo sends them); with `selling`, what a shop
    pays for it."""
    group, index = item[0] >> 4, ((item[0] & 0x0F) << 8) | item[1]
    level, durability = item[2], item[3]
    known = DEFINITIONS.get((group, index))
    if known is None and (group, index) not in PLACEHOLDERS:
        return 0
    drop_level, full_durability, two_handed = known or (0, 0, False)
    q = drop_level + 3 * level
    if group == 14:
        if index in GROUP_14_FIXED:
            v = GROUP_14_FIXED[index]
        else:
            w = GROUP_14_BASE.get(index, 0)
            v = 750 if index in (3, 6) else w * w * 10 // 12
            if index <= 8:
                v = (v << min(level, 15)) // 10 * durability * 10
                return v // 30 * 10 if selling else v
    elif group == 12 and index in (30, 31):
        v = (90000000 if index == 30 else 60000000) * (level + 1)
    else:
        q += LEVEL_BONUS[min(level, 15)]
        v = q * q * (q + 40) // 8 + 100
        if group < 7 and not two_handed:
            v = v * 80 // 100
    v = min(v, 3000000000)
    r = v // 3 if selling else v
    # The selling value of gear and of group 12's kinds outside 7..19 has the wear step; the rest
    # is the value rounded down.
    if not selling or group >= 13 or (group == 12 and 7 <= index <= 19):
        return rounded_down(r)
    most = max_durability(full_durability, level)
    third = v // 3
    wear = f32(1.0 - f32(durability / most))
    paid = f32(f32(f32(third) * f32(0.6)) * wear)
    return rounded_down(third - math.trunc(paid))
