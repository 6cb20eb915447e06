"""The characters of the demo world kept in a file (--keep FILE), so a restart of the demo finds
the characters made and what each kept of its last visit (demo/keep.py).

The file is JSON: {"format": 1, "characters": [{"name", "class", "level", "kept"}]}. It is written
whole to a file beside it and renamed over it, so a stop midway never leaves half a file. A file
that cannot be read (not JSON, another format, a damaged record) is renamed aside, never written
over, and the demo starts afresh with its own characters."""
import json
import os

from demo import keep

FORMAT = 1
NAME_BYTES = 10


class CharacterFile:
    def __init__(self, path, log):
        self.path, self.log = path, log
        self.last_text = None
        self.writable = True

    def load(self):
        """The kept characters as (name, class, level, kept) tuples; None when there is no file or
        it could not be read (then it is set aside and the demo's own characters stand)."""
        try:
            with open(self.path, "rb") as f:
                raw = f.read(1 << 22)
        except FileNotFoundError:
            return None
        except OSError as e:
            self.log(f"demo: the kept characters {self.path} cannot be read ({e.strerror}); "
                     "they are kept only while the server runs")
            self.writable = False
            return None
        try:
            table = json.loads(raw.decode("utf-8"))
            rows = self._rows(table)
        except (UnicodeDecodeError, ValueError) as e:
            self._set_aside(str(e))
            return None
        self.last_text = raw.decode("utf-8")
        self.log(f"demo: {len(rows)} characters kept in {self.path}")
        return rows

    @staticmethod
    def _rows(table):
        if not isinstance(table, dict) or table.get("format") != FORMAT or not isinstance(table.get("characters"), list):
            raise ValueError("not a kept-characters file of format 1")
        rows, names = [], set()
        for c in table["characters"]:
            if not isinstance(c, dict):
                raise ValueError("a character is not a record")
            name, cls, level, kept = c.get("name"), c.get("class"), c.get("level"), c.get("kept")
            if not (isinstance(name, str) and 0 < len(name.encode("utf-8")) <= NAME_BYTES and name not in names):
                raise ValueError(f"a character's name {name!r} is not one the list can carry")
            if not (isinstance(cls, int) and 0 <= cls <= 7 and isinstance(level, int) and 1 <= level <= 400):
                raise ValueError(f"{name}'s class or level is out of bounds")
            if kept is not None and not keep.valid(kept):
                raise ValueError(f"{name}'s kept record is damaged")
            names.add(name)
            rows.append((name, cls, level, kept))
        return rows

    def _set_aside(self, why):
        aside = self.path + ".unreadable"
        n = 1
        while os.path.exists(aside):
            n += 1
            aside = f"{self.path}.unreadable-{n}"
        try:
            os.rename(self.path, aside)
            self.log(f"demo: the kept characters {self.path} cannot be read ({why}); set aside as {aside}, "
                     "the demo starts afresh")
        except OSError as e:
            self.writable = False
            self.log(f"demo: the kept characters {self.path} cannot be read ({why}) nor set aside ({e.strerror}); "
                     "left as it is, and nothing is kept past this run")

    def save(self, characters):
        """Writes the characters (objects with name, class_number, level, kept) when they changed."""
        if not self.writable:
            return
        text = json.dumps({"format": FORMAT, "characters": [
            {"name": c.name, "class": c.class_number, "level": c.level, "kept": c.kept} for c in characters]},
            separators=(",", ":"), sort_keys=True)
        if text == self.last_text:
            return
        part = self.path + ".part"
        try:
            folder = os.path.dirname(os.path.abspath(self.path))
            os.makedirs(folder, mode=0o700, exist_ok=True)
            fd = os.open(part, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            with os.fdopen(fd, "w", encoding="utf-8") as f:
                f.write(text)
                f.flush()
                os.fsync(f.fileno())
            os.replace(part, self.path)
            self.last_text = text
        except OSError as e:
            self.log(f"demo: the kept characters could not be written to {self.path} ({e.strerror})")
