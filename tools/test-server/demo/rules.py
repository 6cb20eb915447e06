"""The demo world's rules: numbers made up for the demo, not the game's.

Everything the demo's features tune lives here, so the bounds on its work and memory are in one
place.
"""

TICK = 0.1                      # the world clock's step, seconds (10 Hz)

# The entry and the ground the world's life keeps to (the generated vale's clearing).
ENTRY = (128, 120)
AREA_RADIUS = 12                # monsters stay within this many tiles of the entry: the clearing of
                                # the demo map, where no tree stands between them and the camera
# The merchants' corner west of the entry, the demo map's safe zone: the tiles within SAFE_RADIUS of
# SAFE_CENTRE, as the demo data's walk map marks them (tools/fixtures/demo_data.cpp, bit 1 of the
# attributes; keep the two in step). There the client refuses the hero's skills and swings, so no
# monster goes for a hero in it, follows one into it or steps onto it, and none starts a fight while
# the hero has an NPC's window open (demo/monsters.py).
SAFE_CENTRE = (123, 119)
SAFE_RADIUS = 4.5
# The NPCs' ground: no monster goes for or strikes a hero within this many tiles of an NPC (a demo
# rule of the server alone; the client knows only the safe zone), so one going for the hero gives
# up when the hero walks up to an NPC, as at the merchants'.
NPC_GROUND = 2

# Monsters: the classes the demo data has bodies for, with their life, blows and rewards.
MONSTER_CLASSES = {
    0: dict(name="boar", life=100, damage=(2, 5), experience=2200, pelk=(40, 90)),
    1: dict(name="wolf", life=130, damage=(3, 6), experience=3000, pelk=(60, 120)),
    2: dict(name="beetle", life=80, damage=(2, 4), experience=1600, pelk=(30, 70)),
}
# The dens: (class, home tile). One monster lives at each; the first stands nearest the entry,
# far enough that it notices a hero only once the hero walks toward it.
DENS = (
    (0, (132, 126)),
    (1, (135, 116)),
    (2, (136, 124)),
    (0, (138, 120)),
    (1, (127, 129)),
    (2, (133, 111)),
)
MAX_MONSTERS = len(DENS)
# The boss (demo/boss.py) keeps to a corner of his own at the vale's east edge, twenty tiles from
# the entry and beyond every den's leash, so a newcomer at the shops or the dens never meets him.
# The demo data keeps trees off the ground around it (tools/fixtures, kDemoBossX/Y).
BOSS_TILE = (148, 121)
BOSS_NOTICE = 3                 # tiles: this near he goes for the hero
FIRST_INDEX = 257               # monsters are 257 upwards; NPCs and the bot above them
ROAM_RADIUS = 2                 # tiles around the den a monster wanders
ROAM_EVERY = (4.0, 9.0)         # seconds between wanders
NOTICE_RADIUS = 3               # a monster this near the hero goes for it
LEASH_RADIUS = 8                # ... and gives up once the hero is this far from its den
FOE_REST_SECONDS = 8.0          # after the hero's foe falls or gives up, none goes for the hero this long
KEEP_CLEAR = 2                  # tiles a monster not going for the hero keeps from it (never beside it)
ATTACK_EVERY = 1.8              # seconds between a monster's blows
STEP_SECONDS = 0.6              # a straight step (the client draws 166.7 units a second)
DIAGONAL_SECONDS = 0.85
CORPSE_SECONDS = 3.0            # a dead monster leaves view after this
RESPAWN_SECONDS = (12.0, 20.0)  # ... and a new one comes to its den after this

# The hero.
HERO_LIFE = 200
HERO_MANA = 100
LIFE_PER_LEVEL = 4
MANA_PER_LEVEL = 2
POINTS_PER_LEVEL = 5
BASE_STATS = (120, 120, 60, 60, 0)  # strength, agility, vitality, energy, command: the gear fits
HIT_DAMAGE = (16, 24)           # the hero's blow bare-handed ...
WEAPON_BONUS = 10               # ... and this much more with a weapon in hand
REACH = 2                       # tiles a blow reaches (the client walks closer before it swings)
REGEN_EVERY = 2.0               # seconds between small heals of life and mana out of a fight
REGEN_LIFE, REGEN_MANA = 1, 2
QUIET_SECONDS = 5.0             # no blow taken for this long: out of the fight
RESPAWN_AFTER_DEATH = 3.0       # a fallen hero stands up again at the entry after this
START_EXPERIENCE_SHARE = 0.85   # the hero enters 85% of the way to its next level (the second kill reaches it) ...
START_LIFE_SHARE = 0.5          # ... and hurt, so that its potions have work to do

# Skills: number -> mana, damage; the bar's first two keys.
SKILLS = {17: dict(mana=8, damage=(30, 42), reach=6),
          12: dict(mana=14, damage=(40, 55), reach=5, area=2)}
SKILL_KEYS = (17, 12)
# The hero's buff skill (demo/skills.py): cast on the hero or a party member within reach, it puts
# its effect on them for a while; the helper's party buff casts it on Wren.
BUFF_SKILLS = {27: dict(mana=10, reach=7, effect=2, seconds=60)}

# What a character keeps between visits (demo/keep.py): taken at the way out and this often
# meanwhile, so a server stopped mid-visit loses at most this much of it.
KEEP_EVERY = 20.0               # seconds
MAX_CHARACTERS = 5              # an account's characters: the character list carries five

# Ground items.
MAX_GROUND_ITEMS = 12
ITEM_SECONDS = 60.0             # an item nobody takes vanishes after this
PICK_REACH = 3

# The bag: slot numbers 12..75 are the 8 x 8 grid.
BAG_FIRST, BAG_LAST = 12, 75
POTION = (14, 3)                # the healing potion kind
POTION_HEAL = 80
START_POTIONS = 5
START_PELK = 600000             # enough for one of Dannoch's packs (demo/npc_stories.py: the client's 500,000 for ten jewels)

# The automatic helper (demo/helper.py): who may start it and how often it is charged (what a
# minute costs is what the client's settings window shows for the stored settings).
HELPER_MIN_LEVEL = 20
HELPER_CHARGE_EVERY = 60.0

# NPCs: (index, class, tile, direction, role).
NPCS = (
    (300, 230, (124, 118), 3, "shop"),
    (301, 250, (124, 122), 3, "vault"),
    (302, 708, (126, 116), 3, "market"),   # the Market Clerk (demo/market.py), the client's clerk class
    (306, 226, (123, 123), 3, "mix"),      # the combination machine (demo/mix.py), off the way west of the entry and out of the wolves' notice
    (307, 371, (132, 121), 3, "guildmaster"),  # the guild master (demo/guild.py), an unarmed soldier (the demo data names him)
)
VAULT_START_PELK = 20000
VAULT_SLOTS = 120

# The bot player.
BOT_INDEX = 310
BOT_NAME = "Wren"
BOT_ROUTE = ((124, 126), (129, 128), (133, 127), (131, 124), (126, 124))
BOT_WALK_EVERY = (5.0, 9.0)
BOT_TALK_EVERY = (25.0, 40.0)
BOT_FIRST_WHISPER = 12.0        # seconds after the entry
BOT_HUNT_EVERY = (20.0, 35.0)   # seconds between the bot's hunts ...
BOT_SPARES_NEAR_HERO = 6        # ... of monsters no nearer the hero than this, and not fighting it,
HEROS_DEN = 0                   # ... and never of this den's monster (a demo rule: bot.spared)
BOT_HIT_EVERY = 1.2
BOT_WAITS_NEAR = 5              # the bot stands still while the hero is this near (its Trade, Party)
BOT_PING_FIRST = 5.0            # seconds after joining the party to the bot's first ping (bot_pings.py) ...
BOT_PING_EVERY = (18.0, 30.0)   # ... and between its pings
DEMO_MAP = 0                    # the map the demo world plays on
BOT_HIT_DAMAGE = (12, 20)
BOT_ANSWER_DELAY = 1.5
ALE = 11                        # the buff Wren shares (demo/buffs.py) ...
ALE_SECONDS = 90.0              # ... and how long it lasts
BOT_LINES = (
    "The boars in the clearing are easy game.",
    "Anyone seen the wolf den?",
    "Potions at my store, fair prices.",
    "The merchant west of the entry sells potions.",
    "Lovely weather in the vale today.",
)

# The messenger (friends.py): Wren on the friend list, a letter, a chat room.
LETTER_BOX = 50                 # letters the box holds
WREN_ONLINE = 0                 # her state byte: on server 1
WREN_LETTER_AFTER = 20.0        # seconds after the entry
WREN_ROOM_AFTER = 45.0          # seconds after the entry: she asks the hero into a chat room
WREN_ROOM = 700                 # the number before her first room's
WREN_TICKET = 424242
WREN_REPLY_AFTER = 6.0          # seconds before she answers a letter ...
WREN_REPLIES_HELD = 4           # ... of at most this many waiting
WREN_FIRST_LETTER = ("Hi! The boars east of the entry are easy game, the wolves less so. "
                     "Meet me by the merchant when your bag is full.")
WREN_REPLY_LETTER = "Thanks for your letter! See you in the clearing."
WREN_ROOM_LINES = (
    "Ha, quite!",
    "I just took down a wolf.",
    "Watch out for the beetles, they bite.",
    "The merchant pays well for boar hides.",
)
