"""The demo world of one game connection: its clock, its state and the dispatch of the client's
packets to the features (one small module each).

The session calls `enter` once the character is in the world, `on_packet` with every packet
the client sends, and `tick` whenever `seconds_to_tick` has run out; everything happens on the
session's own thread, so the features need no locks. The work per tick is bounded by the rules'
caps (monsters, ground items, the bot) and nothing grows without one.
"""
import random
import time
from dataclasses import dataclass, field

from . import bag, boss, bot, bot_pings, buffs, cash_shop, combat, drops, fortress, friends, gm, guild, helper, hero, keep, market, mix, monsters, npc_stories, npcs, packets, party, progress, rules, skills, stalls, tower, trade, warp, weather


def dice(seed=None):
    """The world's random choices (where monsters wander, drops, the bot's round and lines): the
    same ones each run for a seed, as a test wants; fresh ones without, as scripts/run plays."""
    return random.Random(seed)


@dataclass
class World:
    send: object                       # send(packet): one server packet to the client
    log: object                        # log(text): a line on the server's standard error
    character: object                  # the picked character: name, class_number, level
    clock: object = time.monotonic
    rng: random.Random = field(default_factory=random.Random)
    now: float = 0.0
    next_tick: float = 0.0
    entered_at: float = 0.0
    hero: object = None
    monsters: dict = field(default_factory=dict)   # index -> monsters.Monster
    respawns: dict = field(default_factory=dict)   # monster index -> when it comes back
    ground: dict = field(default_factory=dict)     # index -> drops.GroundItem
    next_ground_index: int = 1
    bag: object = None
    vault: object = None
    npcs: dict = field(default_factory=dict)       # index -> npcs.Npc
    talking_to: object = None                      # the NPC whose window is open
    browsing: bool = False                         # Wren's store is open on the hero's screen (stalls.py)
    trade: object = None                           # the trade with Wren under way (trade.py)
    foe_rest_until: float = 0.0                    # no monster goes for the hero before this (monsters.rest_after)
    bot: object = None
    skill_keys: list = None                        # the bar as the client last sent it
    chat_rooms: object = None                      # the chat-room server (server.ChatRooms), if any
    letters: object = None                         # the friend list and letter box (friends.py)
    letter_due: float = None
    room_due: float = None
    room_after: float = None                       # seconds to Wren's chat room (rules.WREN_ROOM_AFTER)
    replies_due: list = None
    room_number: int = 0
    room_asked: bool = False                       # Wren asked this character into her room once (friends.py)
    kills: int = 0                                 # the hero's
    quest: dict = None                             # the Wolf Hunt: state and wolves (npc_stories)
    event: dict = None                             # the keep's match under way (npc_stories)
    first_loot_dropped: bool = False
    ale_until: float = None                        # when Wren's ale on the hero runs out
    buffs_given: dict = field(default_factory=dict)  # (index, effect) of the hero's buff skill -> when it ends
    shop: object = None                            # the cash shop's wallets and storage (cash_shop.py)
    boss: object = None                            # Xelvorn (boss.py)
    ticks: int = 0
    fortress: dict = None                          # the fortress event under way (fortress.py)
    tower: dict = None                             # the tower visit under way (tower.py)
    bot_ping_at: float = None                      # when the bot, in the hero's party, pings next
    on_keep: object = None                         # on_keep(record): what the character keeps (keep.py), now and then
    next_keep: float = 0.0

    # -- the session's side
    def enter(self):
        self.now = self.clock()
        self.entered_at = self.now
        self.next_tick = self.now + rules.TICK
        self.next_keep = self.now + rules.KEEP_EVERY
        self.hero = hero.make_hero(self)
        self.bag = bag.make_bag(self.character.class_number)
        self.vault = bag.make_vault()
        npc_stories.show(self)
        keep.restore(self, getattr(self.character, "kept", None))  # what the last visit left
        npc_stories.send_states(self)
        self.shop = cash_shop.Shop(log=self.log)
        hero.send_entry_numbers(self)
        bag.send_bag(self)
        skills.send_skills(self)
        npcs.show_npcs(self)
        monsters.spawn_dens(self)
        boss.enter(self)
        self.bot = bot.make_bot(self)
        friends.make_friends(self)
        stalls.show_titles(self)  # the bot keeps a personal store
        helper.enter(self)
        gm.enter(self)
        self.send(packets.notice("Demo world: hunt in the clearing, shop to the west."))
        self.log(f"demo: {self.character.name} entered the demo world")

    def seconds_to_tick(self):
        return max(0.0, self.next_tick - self.clock())

    def tick(self):
        self.now = self.clock()
        if self.now < self.next_tick:
            return
        # A late tick runs once, not once for every step it missed.
        self.next_tick = max(self.next_tick + rules.TICK, self.now)
        self.ticks += 1
        hero.tick(self)
        # The vale's life waits while the hero is on an event map: none of its walks, blows or
        # kills reach a client that draws another map; coming back sends the vale's view again.
        if self.hero.map == rules.DEMO_MAP:
            monsters.tick(self)
            boss.tick(self)
            drops.tick(self)
            bot.tick(self)
            bot_pings.tick(self)
        friends.tick(self)
        buffs.tick(self)
        npc_stories.tick(self)
        helper.tick(self)
        fortress.tick(self)
        tower.tick(self)
        if self.on_keep is not None and self.now >= self.next_keep:
            self.next_keep = self.now + rules.KEEP_EVERY
            self.on_keep(keep.snapshot(self))

    def on_packet(self, p):
        self.now = self.clock()
        if len(p) < 3:
            return
        code = p[2] if p[0] in (0xC1, 0xC3) else p[3] if len(p) > 3 else None
        handler = HANDLERS.get(code)
        if handler is not None:
            handler(self, p)

    def show_view(self):
        """Everything in the hero's view sent again: the NPCs, the living monsters, Wren with
        his store's title and what lies on the ground."""
        npcs.send_npcs(self)
        monsters.show_living(self)
        boss.show(self)
        bot.show(self)
        stalls.send_titles(self)
        drops.show_lying(self)

    # -- shared helpers for the features
    def distance_to_hero(self, tile):
        return max(abs(tile[0] - self.hero.x), abs(tile[1] - self.hero.y))


def _own_line(world, text):
    """The hero's public lines the world answers itself instead of the bot: the weather's word,
    the fortress's, the tower's and a game master's commands."""
    return (weather.on_line(world, text) or fortress.on_line(world, text)
            or tower.on_line(world, text) or gm.on_line(world, text))


HANDLERS = {
    0xD4: hero.on_step,
    0x11: lambda world, p: boss.on_attack(world, p) or combat.on_attack(world, p),
    0x19: skills.on_cast,
    0x1E: skills.on_area_cast,
    0x22: drops.on_pick_up,
    0x23: drops.on_drop_from_bag,
    0x24: lambda world, p: (mix.on_move(world, p) or trade.on_move(world, p) or stalls.on_move(world, p)
                            or bag.on_move(world, p)),
    0x86: mix.on_mix,
    0x26: bag.on_use,
    0x30: npcs.on_talk,
    0x31: npcs.on_talk_end,
    0x32: npcs.on_buy,
    0x33: npcs.on_sell,
    0x81: npcs.on_vault_pelk,
    0x8E: warp.on_warp,
    0xBD: fortress.on_event,
    0xD1: tower.on_event,
    **npc_stories.HANDLERS,
    0x00: lambda world, p: None if _own_line(world, bot.text_of(p) if len(p) >= 14 else "") else bot.on_chat(world, p),
    0x40: party.on_invite,
    0x42: party.on_list_request,
    0x43: party.on_leave,
    0x54: guild.on_master_answer,
    0x55: guild.on_create,
    0x66: guild.on_info_request,
    0x02: bot.on_whisper,
    # The messenger: friends, letters, chat rooms (C4 C5 carries its code at byte 3).
    0xC1: friends.on_packet,
    0xC2: friends.on_packet,
    0xC3: friends.on_packet,
    0xC5: friends.on_packet,
    0xC7: friends.on_packet,
    0xC8: friends.on_packet,
    0xCA: friends.on_packet,
    # The automatic helper's start and stop requests and its settings (demo/helper.py).
    0xBF: helper.on_request,
    0xAE: helper.on_settings,
    # Trading with the bot, personal stores and the market (demo/trade.py, stalls.py, market.py).
    0x36: trade.on_request,
    0x3A: trade.on_pelk,
    0x3C: trade.on_accept,
    0x3D: trade.on_cancel,
    0x3F: stalls.on_packet,
    0x7C: market.on_packet,
    # The cash shop (C1 D2, demo/cash_shop.py); a stored item taken goes into the bag.
    0xD2: lambda world, p: on_cash_shop(world, p),
    0xF3: lambda world, p: F3_HANDLERS.get(p[3] if len(p) > 3 else None, lambda w, q: None)(world, p),
}

def on_cash_shop(world, p):
    for answer in world.shop.on_packet(p):
        world.send(answer)
    while world.shop.taken:
        group, index, level = world.shop.taken.pop(0)
        item = packets.item_bytes(group, index, level=level, durability=1)
        slot = bag.take_in(world, item)
        if slot is not None:
            world.send(packets.item_picked(slot, world.bag[slot]))
            world.log(f"demo: {world.hero.name} took a stored item into bag slot {slot}")


F3_HANDLERS = {
    0x06: progress.on_add_point,
    0x30: skills.on_key_configuration,
}
