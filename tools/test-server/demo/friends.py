"""The messenger in the demo world: Wren is on the hero's friend list (online), sends the hero a
letter a little after the entry and answers every letter the hero sends her; a while after a
character's first entry she asks the hero into a chat room, where she greets the hero and answers
each line: once for the character (kept with what it keeps, keep.py), not at every entry, and not
while the hero fights (the invitation waits for a quiet moment). The hero's Chat on her opens a
room at any time. The letter box and the friend list are the test server's own (letterbox.py);
the room is one of the chat-room server's (server.ChatRooms), registered by its number with
Wren's answers."""
import time

import letterbox

from . import hero as hero_rules
from . import monsters, rules


def make_friends(world):
    """At the entry: the friend list with Wren online and the empty box."""
    state = dict(box=rules.LETTER_BOX, friends=[[rules.BOT_NAME, rules.WREN_ONLINE]],
                 online={rules.BOT_NAME: rules.WREN_ONLINE}, letters=[], sent=[])
    world.letters = letterbox.LetterBox(state, log=world.log)
    world.letter_due = world.now + rules.WREN_LETTER_AFTER
    # Her invitation is a first meeting's: a character she asked once is not asked again.
    world.room_due = None if world.room_asked else \
        world.now + (rules.WREN_ROOM_AFTER if world.room_after is None else world.room_after)
    world.replies_due = []
    world.room_number = rules.WREN_ROOM
    for packet in world.letters.entry_packets():
        world.send(packet)


def date_now():
    return time.strftime("%Y-%m-%d %H:%M")


def send_letter(world, title, text):
    if len(world.letters.state["letters"]) >= rules.LETTER_BOX:
        return
    world.send(world.letters.add_letter(rules.BOT_NAME, date_now(), title, text))
    world.log(f"demo: {rules.BOT_NAME} sent {world.character.name} a letter")


def room_reply(line):
    line = line.strip()
    if not line:
        return None
    return rules.WREN_ROOM_LINES[len(line) % len(rules.WREN_ROOM_LINES)]


def open_room(world):
    """Wren asks the hero into a room: the room server learns its members, the client its ticket."""
    rooms = getattr(world, "chat_rooms", None)
    if rooms is None:
        return
    world.room_number += 1
    rooms.rooms[world.room_number] = dict(members=[rules.BOT_NAME, world.character.name], reply=room_reply,
                                          greeting=f"Hello {world.character.name}! Fancy a chat while we hunt?")
    world.send(letterbox.room_answer(world.room_number, rules.WREN_TICKET, rules.BOT_NAME))
    world.log(f"demo: {rules.BOT_NAME} opened chat room {world.room_number}")


def in_a_fight(world):
    """Whether the hero fights now: a monster goes for it, the boss is at it, or a blow came within
    the last rules.QUIET_SECONDS (as for the heals out of a fight); a fallen hero counts too."""
    h = world.hero
    return (h.dead or monsters.anyone_chasing(world) or monsters.boss_fighting(world)
            or world.now - h.last_hurt < rules.QUIET_SECONDS)


def tick(world):
    if world.letter_due is not None and world.now >= world.letter_due:
        world.letter_due = None
        send_letter(world, "Hello from Wren", rules.WREN_FIRST_LETTER)
    if world.room_due is not None and world.now >= world.room_due and hero_rules.in_vale(world) \
            and not in_a_fight(world):
        world.room_due = None
        world.room_asked = True
        open_room(world)
    while world.replies_due and world.replies_due[0][0] <= world.now:
        _, title = world.replies_due.pop(0)
        send_letter(world, ("Re: " + title)[:32], rules.WREN_REPLY_LETTER)


def on_packet(world, p):
    """The client's friend, letter and chat-room packets."""
    if len(p) >= 13 and p[0] == 0xC1 and p[2] == 0xCA:
        name = letterbox.text_of(p, 3, 10)
        if name.lower() == rules.BOT_NAME.lower():
            open_room(world)
        else:
            world.send(letterbox.room_answer(0, 0, name, result=2))
        return
    answers = world.letters.on_packet(p)
    for answer in answers:
        world.send(answer)
    sent = world.letters.state["sent"]
    if answers and p[0] == 0xC4 and sent and sent[-1]["to"].lower() == rules.BOT_NAME.lower():
        if len(world.replies_due) < rules.WREN_REPLIES_HELD:
            world.replies_due.append((world.now + rules.WREN_REPLY_AFTER, sent[-1]["title"]))
    del sent[:-rules.WREN_REPLIES_HELD]  # the demo keeps no archive
