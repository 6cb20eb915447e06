#!/usr/bin/env python3
"""Draws the touch controls' built-in pictures (round faces, glyphs, the bar tab and the aim
pieces) and writes them as PNG files into src/touch/pictures/. Pure Python: run it again
after changing a drawing and commit the files it writes."""
import math
import os
import struct
import sys
import zlib

GOLD = (0.91, 0.77, 0.42)
LIGHT = (0.98, 0.90, 0.66)
DARK = (0.05, 0.045, 0.04)


def png_bytes(w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = px[y * w + x]
            raw += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Signed distances in pixels (negative inside).
def d_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def d_ring(cx, cy, r, half):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half


def d_segment(ax, ay, bx, by, half):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1.0)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half
    return f


def d_poly(points):
    def f(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1.0)))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return -best if inside else best
    return f


def d_arc(cx, cy, r, a0, a1, half):
    """A ring piece from angle a0 to a1 (radians, y down)."""
    def f(x, y):
        a = math.atan2(y - cy, x - cx)
        while a < a0:
            a += 2 * math.pi
        if a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - half
        ends = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half
    return f


def d_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def d_minus(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def render(w, h, layers, unit=1.0):
    """layers: (distance function, colour (r, g, b, a) or a function of (x, y) giving it), drawn
    in design units of `unit` pixels each on a w x h design-unit picture."""
    px = []
    for j in range(round(h * unit)):
        for i in range(round(w * unit)):
            x, y = (i + 0.5) / unit, (j + 0.5) / unit
            r = g = b = a = 0.0
            for dist, colour in layers:
                cov = max(0.0, min(1.0, 0.5 - dist(x, y) * unit))
                if cov <= 0.0:
                    continue
                cr, cg, cb, ca = colour(x, y) if callable(colour) else colour
                sa = ca * cov
                na = sa + a * (1.0 - sa)
                if na > 0:
                    r = (cr * sa + r * a * (1.0 - sa)) / na
                    g = (cg * sa + g * a * (1.0 - sa)) / na
                    b = (cb * sa + b * a * (1.0 - sa)) / na
                a = na
            px.append((r, g, b, a))
    return png_bytes(round(w * unit), round(h * unit), px)


def glow(cx, cy, r, width, colour, strength, ring=False):
    """A soft glow fading over `width` pixels outside the radius r; filling the disk inside, or
    with `ring` fading inward as well."""
    def c(x, y):
        d = math.hypot(x - cx, y - cy) - r
        t = max(0.0, 1.0 - (abs(d) if ring else d) / width)
        return (*colour, strength * t * t)
    return (d_circle(cx, cy, r + width), c)


def face(size, rim, body=(0.07, 0.06, 0.05), body_alpha=0.78, rim_width=2.5, lit=0.0):
    side = size + 32
    c = side / 2
    r = size / 2

    def body_colour(x, y):
        # Lighter towards the top: a rounded face.
        t = max(0.0, min(1.0, (y - (c - r)) / (2 * r)))
        k = 1.25 - 0.5 * t
        return (min(1, body[0] * k + lit * 0.25), min(1, body[1] * k + lit * 0.2), min(1, body[2] * k + lit * 0.08), body_alpha)

    layers = [glow(c, c + 2, r, 14, (0, 0, 0), 0.45)]
    if lit:
        layers.append(glow(c, c, r, 14, rim, 0.55 * lit))
    layers += [(d_circle(c, c, r), body_colour),
               (d_ring(c, c, r - rim_width / 2 - 0.5, rim_width / 2), (*rim, 0.95)),
               (d_ring(c, c, r - rim_width - 2.5, 0.6), (*rim, 0.35))]
    # Three pixels a unit: the faces stay sharp on dense screens.
    return render(side, side, layers, 3.0)


def glyph(shapes, fill=LIGHT, size=72):
    layers = []
    for s in shapes:
        f, colour = (s, fill) if callable(s) else s
        layers.append((lambda x, y, f=f: f(x, y) - 2.2, (*DARK, 0.85)))
    for s in shapes:
        f, colour = (s, fill) if callable(s) else s
        layers.append((f, (*colour, 1.0) if len(colour) == 3 else colour))
    return render(64, 64, layers, size / 64)


def weapons():
    out = {}
    glyph = lambda shapes: globals()["glyph"](shapes, size=144)
    out["axe"] = glyph([d_segment(20, 54, 40, 12, 3), d_poly([(34, 10), (54, 18), (50, 36), (40, 26)])])
    out["bow"] = glyph([d_arc(12, 32, 30, -1.15, 1.15, 3), d_segment(24, 5, 24, 59, 1.2)])
    out["crossbow"] = glyph([d_segment(32, 8, 32, 58, 3), d_arc(32, 40, 24, -2.7, -0.44, 3), d_segment(12, 28, 52, 28, 1.2)])
    out["mace"] = glyph([d_segment(22, 56, 38, 26, 3),
                         d_union(d_circle(42, 20, 10), *[d_segment(42, 20, 42 + 15 * math.cos(a), 20 + 15 * math.sin(a), 2.2)
                                                        for a in [i * math.pi / 4 for i in range(8)]])])
    out["spear"] = glyph([d_segment(14, 54, 44, 20, 2.5), d_poly([(40, 18), (54, 8), (48, 24)])])
    out["scythe"] = glyph([d_segment(20, 58, 38, 8, 2.8), d_arc(22, 16, 18, -1.6, 0.25, 3.2)])
    out["staff"] = glyph([d_segment(24, 58, 38, 18, 2.8), d_ring(40, 13, 7, 2.5), d_circle(40, 13, 3)])
    out["scepter"] = glyph([d_segment(24, 58, 38, 22, 2.8), d_poly([(40, 6), (48, 16), (40, 26), (32, 16)])])
    out["sword"] = glyph([d_poly([(47, 8), (52, 12), (26, 42), (22, 38)]), d_segment(16, 32, 32, 48, 3), d_segment(21, 43, 12, 52, 3)])
    return out


def icons():
    out = {}
    out["map"] = glyph([d_minus(d_poly([(8, 14), (24, 8), (40, 14), (56, 8), (56, 50), (40, 56), (24, 50), (8, 56)]),
                                d_union(d_segment(24, 10, 24, 50, 1), d_segment(40, 14, 40, 54, 1)))])
    bubble = d_union(d_poly([(10, 12), (54, 12), (54, 42), (28, 42), (16, 54), (18, 42), (10, 42)]))
    out["chat"] = glyph([bubble])
    out["chatw"] = glyph([d_minus(bubble, d_union(d_segment(18, 22, 46, 22, 1.5), d_segment(18, 32, 38, 32, 1.5)))])
    out["menu"] = glyph([d_segment(14, 18, 50, 18, 3.5), d_segment(14, 32, 50, 32, 3.5), d_segment(14, 46, 50, 46, 3.5)])
    out["pin"] = glyph([d_minus(d_union(d_circle(32, 24, 15), d_poly([(19, 31), (45, 31), (32, 58)])), d_circle(32, 24, 6))],
                       fill=(1.0, 0.95, 0.85))
    out["tag"] = glyph([d_minus(d_poly([(8, 32), (24, 14), (56, 14), (56, 50), (24, 50)]), d_circle(24, 32, 4))])
    out["hand"] = glyph([d_circle(32, 40, 14), d_segment(22, 38, 20, 16, 3.5), d_segment(29, 36, 28, 10, 3.5),
                         d_segment(36, 36, 37, 11, 3.5), d_segment(42, 38, 45, 17, 3.5), d_segment(20, 44, 10, 34, 3.5)])
    out["crosshair"] = glyph([d_ring(32, 32, 16, 2.5), d_segment(32, 6, 32, 20, 2.2), d_segment(32, 44, 32, 58, 2.2),
                              d_segment(6, 32, 20, 32, 2.2), d_segment(44, 32, 58, 32, 2.2), d_circle(32, 32, 3)])
    out["swords"] = glyph([d_segment(12, 12, 50, 50, 3), d_segment(52, 12, 14, 50, 3), d_segment(8, 44, 20, 56, 2.5),
                           d_segment(56, 44, 44, 56, 2.5)])
    out["plus"] = glyph([d_segment(32, 12, 32, 52, 5), d_segment(12, 32, 52, 32, 5)])
    out["more"] = glyph([d_circle(16, 32, 5), d_circle(32, 32, 5), d_circle(48, 32, 5)])
    out["look"] = glyph([d_minus(d_union(d_arc(32, 52, 30, -2.35, -0.79, 2.5), d_arc(32, 12, 30, 0.79, 2.35, 2.5)),
                                 d_circle(32, 32, 0)), d_circle(32, 32, 8)])
    out["wiki"] = glyph([d_poly([(8, 14), (30, 18), (30, 54), (8, 50)]), d_poly([(34, 18), (56, 14), (56, 50), (34, 54)])])
    out["party"] = glyph([d_circle(32, 20, 8), d_poly([(18, 52), (20, 34), (44, 34), (46, 52)]), d_circle(14, 26, 6),
                          d_circle(50, 26, 6)])
    out["trade"] = glyph([d_segment(12, 22, 48, 22, 3), d_poly([(44, 12), (56, 22), (44, 32)]), d_segment(16, 42, 52, 42, 3),
                          d_poly([(20, 32), (8, 42), (20, 52)])])
    out["quest"] = glyph([d_segment(32, 10, 32, 40, 5), d_circle(32, 52, 5)])
    out["command"] = glyph([d_poly([(32 + r * math.cos(a), 32 + r * math.sin(a))
                                    for k in range(10) for a, r in [(k * math.pi / 5 - math.pi / 2, 24 if k % 2 == 0 else 10)]])])
    out["guild"] = glyph([d_poly([(12, 10), (52, 10), (52, 32), (32, 56), (12, 32)])])
    for name, liquid in (("potion_red", (0.85, 0.16, 0.12)), ("potion_blue", (0.22, 0.42, 0.95))):
        out[name] = glyph([d_union(d_circle(32, 40, 16), d_segment(32, 10, 32, 28, 6)),
                           (d_circle(32, 41, 12.5), liquid), (d_circle(26, 36, 3), (1, 1, 1))])
    out["up"] = glyph([d_poly([(10, 42), (32, 18), (54, 42)])])
    out["down"] = glyph([d_poly([(10, 22), (32, 46), (54, 22)])])
    return out


def faces():
    out = {}
    for n in (44, 50, 54, 38, 88):
        out[f"face_{n}"] = face(n, GOLD)
    out["face_38_pvp"] = face(38, (0.95, 0.32, 0.25), body=(0.12, 0.04, 0.03))
    out["face_88_pvp"] = face(88, (0.95, 0.32, 0.25), body=(0.12, 0.04, 0.03))
    out["face_50_held"] = face(50, LIGHT, lit=1.0)
    out["face_soft"] = face(36, GOLD, body_alpha=0.45, rim_width=1.5)
    out["face_soft_lit"] = face(36, (1.0, 0.82, 0.35), body_alpha=0.55, rim_width=2.0, lit=1.0)
    return out


def tabs():
    out = {}
    w, h = 128, 28
    body = d_poly([(0, 28), (12, 0), (116, 0), (128, 28)])
    for name, arrow in (("tab_up", [(50, 20), (64, 7), (78, 20)]), ("tab_down", [(50, 8), (64, 21), (78, 8)])):
        out[name] = render(w, h, [(body, (0.07, 0.06, 0.05, 0.8)), (d_minus(body, d_poly([(3, 28), (14, 3), (114, 3), (125, 28)])),
                                                                     (*GOLD, 0.9)), (d_poly(arrow), (*LIGHT, 1.0))])
    return out


def aims():
    out = {}

    def piece(t, layers_for):
        side = t + 32
        return render(side, side, layers_for(side / 2, t / 2), 3.0)

    out["aim_wheel"] = piece(120, lambda c, r: [glow(c, c, r, 14, (0, 0, 0), 0.35), (d_circle(c, c, r), (0.05, 0.05, 0.06, 0.35)),
                                                 (d_ring(c, c, r - 2, 2), (*GOLD, 0.9)), (d_ring(c, c, r * 0.62, 0.8), (*GOLD, 0.35))])
    # The halo rings the aimed button and the dead zone only tints it: the button stays readable.
    out["aim_halo"] = piece(44, lambda c, r: [glow(c, c, r, 12, GOLD, 0.35, ring=True), (d_ring(c, c, r - 2, 2.0), (*LIGHT, 1.0))])
    out["aim_dead"] = piece(44, lambda c, r: [(d_circle(c, c, r), (0.9, 0.75, 0.4, 0.12)), (d_ring(c, c, r - 1, 0.8), (*GOLD, 0.6))])
    out["aim_knob"] = piece(30, lambda c, r: [glow(c, c, r, 10, GOLD, 0.5, ring=True), (d_circle(c, c, r), (0.98, 0.86, 0.55, 1.0)),
                                               (d_ring(c, c, r - 1.5, 1.5), (0.55, 0.38, 0.12, 1.0)), (d_circle(c - 4, c - 4, 4), (1, 1, 1, 0.7))])
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src/touch/pictures")
    os.makedirs(out_dir, exist_ok=True)
    pictures = {**weapons(), **icons(), **faces(), **tabs(), **aims()}
    for name, data in pictures.items():
        with open(os.path.join(out_dir, name + ".png"), "wb") as f:
            f.write(data)
    print(f"{len(pictures)} pictures in {out_dir}")


if __name__ == "__main__":
    main()
