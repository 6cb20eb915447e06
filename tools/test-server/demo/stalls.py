"""Personal stores: the bot keeps one open ("Potions, fair prices") whose title the hero sees
over its head; browsing it lists its goods, buying takes the pelk and gives the item. While the bot
is in the hero's party his store is closed (a demo rule: the client refuses a trade with a player
whose store is open, so a party member trades instead of selling). The hero's own store: prices,
title and opening are answered as a server does."""
from . import bag, packets, rules

OWN = 512
BOT_TITLE = "Potions, fair prices"
# The bot's goods: (store slot, item, price in pelk).
BOT_GOODS = {
    0: (packets.item_bytes(*rules.POTION, durability=10), 250),
    1: (bag.GEAR["boots"], 650),
}


def title_entry(index, title):
    return packets.be16(index) + packets.text_field(title, 36)


def send_titles(world):
    """C2 3F 00: the store titles of the players in view (none while the bot's store is closed)."""
    if not getattr(world, "in_party", False):
        world.send(packets.c2(bytes([0x3F, 0x00, 1]) + title_entry(rules.BOT_INDEX, BOT_TITLE)))


def close_bot_store(world):
    """C1 3F 03 00 <index>: the bot's store closed, its title gone from over his head (and from
    the hero's screen, when it was browsed)."""
    world.browsing = False
    world.send(packets.c1(bytes([0x3F, 0x03, 0x00]) + packets.be16(rules.BOT_INDEX)))


def show_titles(world):
    # C1 04 7E 00: every personal store here sells for pelk (the home map's stores would price in
    # jewels otherwise), so the prices the store window shows are the pelk a purchase takes.
    world.send(packets.c1(bytes([0x7E, 0x00])))
    send_titles(world)
    world.own_store = {"items": {}, "prices": {}, "open": False}


def view(world):
    body = bytearray([0x3F, 0x05, 0x01]) + packets.be16(rules.BOT_INDEX) + packets.text_field(rules.BOT_NAME, 10)
    body += packets.text_field(BOT_TITLE, 36) + bytes([len(BOT_GOODS)])
    for slot, (item, price) in sorted(BOT_GOODS.items()):
        body += packets.le32(price) + bytes(4) + bytes([204 + slot]) + item
    return packets.c2(body)


def on_move(world, p):
    """A move into or out of the hero's store box (store 4); False for other moves."""
    if len(p) < 7 or 4 not in (p[3], p[5]):
        return False
    store = world.own_store["items"]
    from_store, from_slot, to_store, to_slot = p[3], p[4], p[5], p[6]
    if from_store == 0 and to_store == 4 and from_slot in world.bag and 204 <= to_slot < 236 and to_slot not in store:
        store[to_slot] = world.bag.pop(from_slot)
        world.send(packets.move_answer(4, to_slot, store[to_slot]))
    elif from_store == 4 and to_store == 0 and from_slot in store and bag.place_allowed(world.bag, to_slot, store[from_slot], None):
        world.bag[to_slot] = store.pop(from_slot)
        world.own_store["prices"].pop(from_slot, None)
        world.send(packets.move_answer(0, to_slot, world.bag[to_slot]))
    else:
        world.send(packets.move_refused())
    return True


def on_packet(world, p):
    """C3 .. 3F <sub>: prices, opening and closing our store; browsing the bot's (05 until 07, the
    window closed) and buying from it."""
    if len(p) < 4:
        return
    sub = p[3]
    own = world.own_store
    if sub == 0x01 and len(p) >= 9:      # a price for an inventory position
        own["prices"][p[4]] = int.from_bytes(p[5:9], "little")
        world.send(packets.c3(bytes([0x3F, 0x01, 0x01, 0x00])))
    elif sub == 0x02 and len(p) >= 30:   # open with a title
        title = bytes(p[4:30]).split(b"\0", 1)[0].decode("utf-8", "replace")
        own["open"] = True
        world.send(packets.c1([0x3F, 0x02, 0x01]))
        world.send(packets.c2(bytes([0x3F, 0x00, 1]) + title_entry(OWN, title)))
        world.log(f"demo: {world.hero.name} opened a store '{title}'")
    elif sub == 0x03:                     # close
        own["open"] = False
        world.send(packets.c1(bytes([0x3F, 0x03, 0x00]) + packets.be16(OWN)))
    elif sub == 0x05 and len(p) >= 6 and ((p[4] & 0x7F) << 8 | p[5]) == rules.BOT_INDEX:
        world.browsing = True    # until the client's C3 10 3F 07 (the store's window closed)
        world.send(view(world))
    elif sub == 0x07:
        world.browsing = False
    elif sub == 0x06 and len(p) >= 17:   # buy from the bot
        goods = BOT_GOODS.get(p[16] - 204)
        h = world.hero
        if goods is None or h.pelk < goods[1]:
            world.send(packets.c1([0x3F, 0x06, 0, 0, 7 if goods else 3]))
            return
        slot = bag.take_in(world, goods[0])
        if slot is None:
            world.send(packets.c1([0x3F, 0x06, 0, 0, 8]))
            return
        h.pelk -= goods[1]
        world.send(packets.c1(bytes([0x3F, 0x06, 0, 0, 1, slot]) + world.bag[slot]))
        world.send(packets.money(h.pelk))
