#!/usr/bin/env python3
"""Writes the seeds of fuzz_world into tools/fuzz/seeds/world/ from the packets the project's own
tests send: the test server's scripts (tools/test-server/scripts, every `send` line) and the packets
the feature tests spell out as byte lists ({0xC1, size, code, ...} in tests/**/*.cpp, made as long
as their size says, the rest zeros).

Seeds: one file per packet kind (head class, code, sub code), the first found, and one file per
script with its first packets in order (what the features see together: a monster in view, then
its hits). Each file is plain packets back to back, as the target reads them.
usage: tools/fuzz/make_world_seeds.py   (run again when the tests' packets change; the old seeds
are replaced)"""
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "test-server"))
import script  # noqa: E402

OUT = ROOT / "tools" / "fuzz" / "seeds" / "world"
MAX_SEQUENCE_PACKETS = 16
MAX_SEQUENCE_BYTES = 768
BYTE_LIST = re.compile(r"\{\s*(0x[Cc][1-4]\s*(?:,\s*(?:0x[0-9A-Fa-f]{1,2}|\d{1,3})\s*)+)\}")


def framed(packet):
    """The packet with its size field made to match its length (C1/C3 at most 255 bytes)."""
    p = bytearray(packet)
    if p[0] in (0xC1, 0xC3):
        p = p[:255]
        p[1] = len(p)
    else:
        if len(p) < 3:
            return None
        p[1], p[2] = len(p) >> 8, len(p) & 0xFF
    return bytes(p)


def from_tests():
    for path in sorted((ROOT / "tests").rglob("*.cpp")):
        for m in BYTE_LIST.finditer(path.read_text(errors="ignore")):
            values = [int(v, 0) for v in re.split(r"\s*,\s*", m.group(1).strip())]
            if any(v > 255 for v in values) or len(values) < 3:
                continue
            head = values[0]
            declared = values[1] if head in (0xC1, 0xC3) else (values[1] << 8 | values[2])
            if declared > len(values):
                values += [0] * (declared - len(values))
            packet = framed(values)
            if packet:
                yield packet


def from_scripts():
    """(script name, [packets in order])."""
    for path in sorted((ROOT / "tools" / "test-server" / "scripts").glob("*.script")):
        parsed = script.parse_script(path.read_text())
        sections = list(parsed.at.values()) + [steps for _, steps in parsed.when]
        packets = [framed(step.data) for steps in sections for step in steps if step.verb == "send" and step.data]
        yield path.stem, [p for p in packets if p]


def kind(packet):
    code_at = 2 if packet[0] in (0xC1, 0xC3) else 3
    code = packet[code_at] if len(packet) > code_at else None
    sub = packet[code_at + 1] if len(packet) > code_at + 1 else None
    return (packet[0] in (0xC1, 0xC3), code, sub)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.iterdir():
        old.unlink()
    scripts = list(from_scripts())
    by_kind = {}
    for packet in list(from_tests()) + [p for _, packets in scripts for p in packets]:
        seen = by_kind.setdefault(kind(packet), [])
        if not seen:
            seen.append(packet)
    written = 0
    for (short, code, sub), packets in sorted(by_kind.items(), key=lambda kv: str(kv[0])):
        for packet in packets:
            name = f"{'c1' if short else 'c2'}-{code if code is not None else 0:02x}-{sub if sub is not None else 0:02x}-" \
                   f"{hashlib.sha1(packet).hexdigest()[:8]}"
            (OUT / name).write_bytes(packet)
            written += 1
    for name, packets in scripts:
        sequence = b""
        for packet in packets[:MAX_SEQUENCE_PACKETS]:
            if len(sequence) + len(packet) > MAX_SEQUENCE_BYTES:
                break
            sequence += packet
        if sequence:
            (OUT / f"script-{name}").write_bytes(sequence)
            written += 1
    print(f"make_world_seeds: {written} seeds ({len(by_kind)} packet kinds, {len(scripts)} scripts) in {OUT}")


if __name__ == "__main__":
    main()
