"""The messenger's side of the test server: a friend list and a letter box that answer the client's
friend and letter packets (--mailbox FILE, and the demo world's friends).

The box's ids are positions, as the client expects: deleting letter k confirms k and moves every
later letter one place up, so the next id the client sends names the letter now at that place.
The state lives in a JSON file the end-to-end tests write first and read afterwards:

    {"box": 50, "friends": [["Wren", 0]], "online": {"Rowan": 5},
     "letters": [{"sender": "Rowan", "date": "2026-01-05 10:22", "title": "T", "text": "...", "state": 1}],
     "sent": [{"to": "Rowan", "title": "T", "body": "...", "serial": 1}]}

`online` gives the state byte a friend takes when added (255, offline, for anyone else); a
letter's state is 0 read, 1 unread, 2 just arrived. The file is written again after every change.
"""
import json
import struct

from demo.packets import c1, c2, c3, c4, text_field as field


def text_of(data, start, width):
    return bytes(data[start:start + width]).split(b"\0", 1)[0].decode("utf-8", "replace")


def letter_packet(number, letter):
    """C3 C6: one letter of the box."""
    return c3(bytes([0xC6, 0]) + struct.pack("<H", number) + field(letter["sender"], 10) + field(letter["date"], 30)
              + field(letter["title"], 32) + bytes([letter.get("state", 1)]))


def letter_text_packet(number, text):
    """C4 C7: the letter's text from byte 50."""
    return c4(bytes([0xC7]) + struct.pack("<H", number) + bytes(44) + text.encode("utf-8") + b"\0")


def room_answer(room, ticket, friend, result=1, address="127.0.0.1"):
    """C3 CA: a chat room granted (result 1) with that friend."""
    return c3(bytes([0xCA]) + field(address, 15) + struct.pack("<HI", room, ticket) + b"\0" + field(friend, 10)
              + bytes([result]))


class LetterBox:
    def __init__(self, state, path=None, log=lambda text: None):
        self.state = state
        self.path = path
        self.log = log
        state.setdefault("box", 50)
        state.setdefault("friends", [])
        state.setdefault("online", {})
        state.setdefault("letters", [])
        state.setdefault("sent", [])

    @classmethod
    def from_file(cls, path, log=lambda text: None):
        with open(path, encoding="utf-8") as f:
            return cls(json.load(f), path, log)

    def save(self):
        if self.path:
            with open(self.path + ".part", "w", encoding="utf-8") as f:
                json.dump(self.state, f, indent=1)
            import os
            os.replace(self.path + ".part", self.path)

    # -- what the client is told
    def friend_list(self):
        s = self.state
        waiting = sum(1 for l in s["letters"] if l.get("state", 1) != 0)
        entries = b"".join(field(name, 10) + bytes([state & 0xFF]) for name, state in s["friends"])
        return c2(bytes([0xC0, waiting & 0xFF, s["box"] & 0xFF, len(s["friends"])]) + entries)

    def entry_packets(self):
        return [self.friend_list()] + [letter_packet(i + 1, l) for i, l in enumerate(self.state["letters"])]

    def add_letter(self, sender, date, title, text):
        """A new letter at the end of the box: the packet announcing it."""
        letter = dict(sender=sender, date=date, title=title, text=text, state=2)
        self.state["letters"].append(letter)
        self.save()
        packet = letter_packet(len(self.state["letters"]), letter)
        letter["state"] = 1
        return packet

    # -- the client's packets
    def on_packet(self, p):
        """The answers to one client packet (deciphered, head first); [] for any other packet."""
        if len(p) >= 13 and p[0] == 0xC1 and p[2] == 0xC1:
            return self._add_friend(text_of(p, 3, 10))
        if len(p) >= 14 and p[0] == 0xC1 and p[2] == 0xC2:
            return self._add_friend(text_of(p, 4, 10)) if p[3] == 1 else []
        if len(p) >= 13 and p[0] == 0xC1 and p[2] == 0xC3:
            name = text_of(p, 3, 10)
            self.state["friends"] = [f for f in self.state["friends"] if f[0] != name]
            self.save()
            return [c1(bytes([0xC3, 1]) + field(name, 10))]
        if len(p) >= 6 and p[0] == 0xC1 and p[2] == 0xC7:
            number = p[4] | p[5] << 8
            letters = self.state["letters"]
            if not 1 <= number <= len(letters):
                return []
            letters[number - 1]["state"] = 0
            self.save()
            return [letter_text_packet(number, letters[number - 1]["text"])]
        if len(p) >= 6 and p[0] == 0xC1 and p[2] == 0xC8:
            number = p[4] | p[5] << 8
            letters = self.state["letters"]
            if not 1 <= number <= len(letters):
                return [c1(bytes([0xC8, 0]))]
            gone = letters.pop(number - 1)
            self.save()
            self.log(f"letterbox: letter {number} ({gone['title']}) deleted, {len(letters)} left")
            return [c1(bytes([0xC8, 1]) + struct.pack("<H", number))]
        if len(p) >= 82 and p[0] == 0xC4 and p[3] == 0xC5:
            length = p[80] | p[81] << 8
            sent = dict(serial=struct.unpack_from("<I", p, 4)[0], to=text_of(p, 8, 10), title=text_of(p, 18, 60),
                        body=bytes(p[82:82 + length]).decode("utf-8", "replace"))
            self.state["sent"].append(sent)
            self.save()
            self.log(f"letterbox: letter {sent['serial']} to {sent['to']} ({len(sent['body'])} characters)")
            return [c1(bytes([0xC5, 1]))]
        return []

    def _add_friend(self, name):
        if not name:
            return []
        state = self.state["online"].get(name, 255)
        if all(f[0] != name for f in self.state["friends"]):
            self.state["friends"].append([name, state])
            self.save()
        return [c1(bytes([0xC1, 1]) + field(name, 10) + bytes([state & 0xFF])),
                c1(bytes([0xC4]) + field(name, 10) + bytes([state & 0xFF]))]
