#!/usr/bin/env python3
"""Draws the store's placeholder art: the coat textures the dog and the cat wear, the store icon
of every item, the tab icons and the store's small UI sprites.

    scripts/make_store_art.py        # rewrites everything under assets/store/

Every look is one entry of LOOKS below: a name, the pet, and a coat pattern (a function of the
texture coordinates u, v in 0..1 that gives a colour). The coat texture tiles, and the icon is
the pet's head filled with the same coat, so the icon shows what the pet will wear. An artist may
replace any PNG by hand; this script only rewrites the files it draws.

Plain Python (zlib + struct): no imaging library needed.
"""
import math
import os

from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "store")
TEXTURE_SIZE = 128
ICON_SIZE = 160
OUTLINE = (40, 36, 48)


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def smooth(edge, x, width=0.04):
    """0 below edge, 1 above, with a soft step of `width` (anti-aliasing inside patterns)."""
    return min(max((x - edge) / width + 0.5, 0.0), 1.0)


# --- Coat patterns: (u, v) in 0..1 -> (r, g, b). Each tiles across u and v. ------------------

def plain(base, shade):
    def f(u, v):
        # Soft fur streaks so a plain coat still reads as fur.
        s = 0.5 + 0.5 * math.sin((u * 9 + math.sin(v * 12.566) * 0.3) * 6.283)
        return mix(base, shade, 0.25 * s)
    return f


def stripes(base, stripe, count=4, wave=0.08):
    def f(u, v):
        x = (v * count + math.sin(u * 6.283 * 2) * wave * count) % 1.0
        return mix(base, stripe, smooth(0.62, x, 0.08) * (1 - smooth(0.92, x, 0.08)))
    return f


def spots(base, spot, count=4, radius=0.17, jitter=0.22):
    def f(u, v):
        d = 9.0
        for i in range(-1, count + 1):
            for j in range(-1, count + 1):
                # Deterministic jitter per cell, the same in every tile.
                ci, cj = i % count, j % count
                h = math.sin(ci * 12.9898 + cj * 78.233) * 43758.5453
                ox = (h - math.floor(h)) - 0.5
                h2 = math.sin(ci * 39.3468 + cj * 11.135) * 24634.6345
                oy = (h2 - math.floor(h2)) - 0.5
                cx, cy = (i + 0.5 + ox * jitter * 2) / count, (j + 0.5 + oy * jitter * 2) / count
                d = min(d, math.hypot(u - cx, v - cy) * count)
        return mix(base, spot, 1 - smooth(radius * 2, d, 0.08))
    return f


def checks(a, b, count=4):
    def f(u, v):
        cu = math.sin(u * count * math.pi)
        cv = math.sin(v * count * math.pi)
        return mix(a, b, smooth(0.0, cu * cv, 0.12))
    return f


def patches(base, patch, second=None, phase=0.0):
    def f(u, v):
        n = (math.sin(u * 6.283 * 2 + 1.3 + phase) + math.sin(v * 6.283 * 2 + 0.4 + phase * 2) +
             math.sin((u + v) * 6.283 * 3 + 2.1) * 0.6)
        c = mix(base, patch, smooth(0.9, n, 0.15))
        if second:
            m = (math.sin(u * 6.283 * 3 + 4.0 + phase) + math.sin(v * 6.283 * 1 + 2.5) +
                 math.sin((u - v) * 6.283 * 2) * 0.7)
            c = mix(c, second, smooth(1.2, m, 0.15))
        return c
    return f


def zigzag(base, line, count=4):
    def f(u, v):
        x = abs((u * count * 2) % 2.0 - 1.0)  # triangle wave across u
        y = (v * count + x * 0.5) % 1.0
        return mix(base, line, smooth(0.55, y, 0.06) * (1 - smooth(0.85, y, 0.06)))
    return f


def rainbow(_=None):
    colours = [hex_rgb(c) for c in ("#E94B4B", "#F39C34", "#F4D03F", "#58C472", "#4A90D9", "#8E5CC2")]

    def f(u, v):
        x = (v * len(colours)) % len(colours)
        i = int(x)
        return mix(colours[i], colours[(i + 1) % len(colours)], smooth(0.85, x - i, 0.1))
    return f


def star_sdf(x, y, r, rf=0.45):
    """Distance to a five-pointed star of outer radius r at the origin, point up (< 0 inside)."""
    k1x, k1y = 0.809016994375, -0.587785252292
    k2x, k2y = -k1x, k1y
    px, py = abs(x), -y  # image rows grow downwards
    d = max(k1x * px + k1y * py, 0.0)
    px, py = px - 2 * d * k1x, py - 2 * d * k1y
    d = max(k2x * px + k2y * py, 0.0)
    px, py = px - 2 * d * k2x, py - 2 * d * k2y
    px = abs(px)
    py -= r
    bax, bay = rf * -k1y, rf * k1x - 1.0
    h = min(max((px * bax + py * bay) / (bax * bax + bay * bay), 0.0), r)
    dist = math.hypot(px - bax * h, py - bay * h)
    return dist if py * bax - px * bay > 0 else -dist


def heart_sdf(x, y, r):
    """Distance to a heart about 2r tall centred at the origin, point down (< 0 inside)."""
    scale = 2.0 * r
    px, py = abs(x) / scale, -y / scale + 0.5
    if px + py > 1.0:
        return (math.hypot(px - 0.25, py - 0.75) - math.sqrt(2.0) / 4.0) * scale
    m = 0.5 * max(px + py, 0.0)
    d = math.sqrt(min(px * px + (py - 1.0) ** 2, (px - m) ** 2 + (py - m) ** 2))
    return d * scale * (1 if px - py > 0 else -1)


def shapes(base, ink, sdf, count=3, size=0.3):
    def f(u, v):
        gx, gy = (u * count) % 1.0 - 0.5, (v * count) % 1.0 - 0.5
        # Every other row shifted by half a cell.
        if int(v * count) % 2 == 1:
            gx = ((u * count + 0.5) % 1.0) - 0.5
        d = sdf(gx, gy, size)
        return mix(base, ink, 1 - smooth(0.0, d, 0.05))
    return f


def galaxy(base, dots):
    sparkle = spots(base, dots, count=7, radius=0.06, jitter=0.4)

    def f(u, v):
        swirl = 0.5 + 0.5 * math.sin(u * 6.283 + math.sin(v * 6.283) * 1.5)
        return mix(sparkle(u, v), hex_rgb("#3A2A7A"), 0.35 * swirl)
    return f


def tabby(base, stripe):
    inner = stripes(base, stripe, count=5, wave=0.12)

    def f(u, v):
        c = inner(u, v)
        return mix(c, stripe, 0.15 * (0.5 + 0.5 * math.sin(u * 40)))
    return f


def point(base, tip):
    def f(u, v):
        t = 0.5 + 0.5 * math.cos(v * 6.283)  # dark at both ends of the body
        return mix(base, tip, t * t)
    return f


# name, pet, coat
LOOKS = [
    ("golden", "dogs", plain(hex_rgb("#E0A94B"), hex_rgb("#B97F2A"))),
    ("dalmatian", "dogs", spots(hex_rgb("#F4F1EA"), hex_rgb("#222222"))),
    ("chocolate", "dogs", plain(hex_rgb("#6B3E22"), hex_rgb("#3E2312"))),
    ("brindle", "dogs", stripes(hex_rgb("#C9925A"), hex_rgb("#5A3A1E"), count=5)),
    ("picnic", "dogs", checks(hex_rgb("#E04848"), hex_rgb("#FAFAFA"))),
    ("beagle", "dogs", patches(hex_rgb("#F6F2EA"), hex_rgb("#B8722C"), hex_rgb("#2C2420"))),
    ("starry", "dogs", shapes(hex_rgb("#24306E"), hex_rgb("#FFD84A"), star_sdf, count=3, size=0.32)),
    ("rainbow", "dogs", rainbow()),
    ("zigzag", "dogs", zigzag(hex_rgb("#6CC46A"), hex_rgb("#1F5E2F"))),
    ("ginger", "cats", tabby(hex_rgb("#F0923A"), hex_rgb("#A9541A"))),
    ("silver", "cats", plain(hex_rgb("#A7ADB5"), hex_rgb("#6E747C"))),
    ("tuxedo", "cats", patches(hex_rgb("#26262B"), hex_rgb("#F5F5F5"), phase=1.1)),
    ("calico", "cats", patches(hex_rgb("#F7F3EC"), hex_rgb("#E08A3C"), hex_rgb("#2A2A2A"), phase=2.4)),
    ("siamese", "cats", point(hex_rgb("#F1E2C6"), hex_rgb("#5B3B2A"))),
    ("leopard", "cats", spots(hex_rgb("#E8C16A"), hex_rgb("#4A3018"), count=5, radius=0.14)),
    ("hearts", "cats", shapes(hex_rgb("#F7B6CF"), hex_rgb("#D6336C"), heart_sdf, count=3, size=0.28)),
    ("galaxy", "cats", galaxy(hex_rgb("#5B3FA8"), hex_rgb("#FFFFFF"))),
    ("polka", "cats", spots(hex_rgb("#3CB7B0"), hex_rgb("#FFF4D6"), count=4, radius=0.16, jitter=0.0)),
]


def texture(coat):
    n = TEXTURE_SIZE
    out = bytearray(n * n * 4)
    for y in range(n):
        for x in range(n):
            c = coat((x + 0.5) / n, (y + 0.5) / n)
            i = (y * n + x) * 4
            out[i:i + 4] = bytes((c[0], c[1], c[2], 255))
    return out


# --- Icons: the pet's head (signed distances in icon pixels, y down) -------------------------

def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def ellipse(px, py, cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    dx, dy = px - cx, py - cy
    x, y = dx * ca + dy * sa, -dx * sa + dy * ca
    k = math.hypot(x / rx, y / ry)
    return (k - 1.0) * min(rx, ry)


def triangle(px, py, a, b, c):
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        t = min(max(((px - p[0]) * ex + (py - p[1]) * ey) / (ex * ex + ey * ey), 0.0), 1.0)
        return math.hypot(px - p[0] - ex * t, py - p[1] - ey * t)
    d = min(edge(a, b), edge(b, c), edge(c, a))
    s1 = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])
    s2 = (c[0] - b[0]) * (py - b[1]) - (c[1] - b[1]) * (px - b[0])
    s3 = (a[0] - c[0]) * (py - c[1]) - (a[1] - c[1]) * (px - c[0])
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def dog_head(px, py):
    """(distance to the head, distance to the dark features) at an icon pixel."""
    s = ICON_SIZE / 160
    head = min(circle(px, py, 80 * s, 84 * s, 50 * s), ellipse(px, py, 80 * s, 112 * s, 30 * s, 24 * s))
    ears = min(ellipse(px, py, 34 * s, 80 * s, 17 * s, 38 * s, 0.35), ellipse(px, py, 126 * s, 80 * s, 17 * s, 38 * s, -0.35))
    features = min(circle(px, py, 62 * s, 78 * s, 7 * s), circle(px, py, 98 * s, 78 * s, 7 * s),
                   ellipse(px, py, 80 * s, 104 * s, 12 * s, 8 * s))
    return min(head, ears), features, ears


def cat_head(px, py):
    s = ICON_SIZE / 160
    head = ellipse(px, py, 80 * s, 92 * s, 54 * s, 46 * s)
    ears = min(triangle(px, py, (32 * s, 74 * s), (40 * s, 18 * s), (72 * s, 52 * s)),
               triangle(px, py, (128 * s, 74 * s), (120 * s, 18 * s), (88 * s, 52 * s)))
    whisker = 9.0
    for side in (-1, 1):
        for k in (-1, 0, 1):
            ax, ay = 80 * s + side * 22 * s, 104 * s + k * 6 * s
            bx, by = 80 * s + side * 56 * s, 100 * s + k * 10 * s
            abx, aby = bx - ax, by - ay
            t = min(max(((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby), 0.0), 1.0)
            whisker = min(whisker, math.hypot(px - ax - abx * t, py - ay - aby * t) - 1.4 * s)
    features = min(ellipse(px, py, 60 * s, 84 * s, 7 * s, 10 * s), ellipse(px, py, 100 * s, 84 * s, 7 * s, 10 * s),
                   triangle(px, py, (72 * s, 98 * s), (88 * s, 98 * s), (80 * s, 107 * s)), whisker)
    return min(head, ears), features, 9.0


def icon(pet, coat):
    n = ICON_SIZE
    head_of = dog_head if pet == "dogs" else cat_head
    out = bytearray(n * n * 4)
    outline = 3.5 * n / 160
    for y in range(n):
        for x in range(n):
            px, py = x + 0.5, y + 0.5
            shape, features, ears = head_of(px, py)
            coverage = min(max(0.5 - shape, 0.0), 1.0)
            if coverage <= 0.0:
                continue
            # The coat is sampled twice as large as on the pet so its pattern reads on the icon.
            c = coat((px / n * 1.5) % 1.0, (py / n * 1.5) % 1.0)
            if ears < 0:
                c = mix(c, (0, 0, 0), 0.18)  # floppy ears a shade darker
            c = mix(c, OUTLINE, min(max(0.5 - features, 0.0), 1.0))
            c = mix(c, OUTLINE, min(max(shape + outline + 0.5, 0.0), 1.0))
            i = (y * n + x) * 4
            out[i:i + 4] = bytes((c[0], c[1], c[2], round(255 * coverage)))
    return out


# --- UI sprites ----------------------------------------------------------------------------

def rounded_box(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sprite(size, layers):
    """layers: [(sdf, rgb)], painted in order over a transparent background."""
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            colour, alpha = (0, 0, 0), 0.0
            for sdf, rgb in layers:
                a = min(max(0.5 - sdf(px, py), 0.0), 1.0)
                if a > 0:
                    colour = mix(colour, rgb, a if alpha > 0 else 1.0)
                    alpha = max(alpha, a)
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((colour[0], colour[1], colour[2], round(255 * alpha)))
    return out


def padlock(size=128):
    s = size / 128
    shackle = lambda px, py: abs(circle(px, py, 64 * s, 52 * s, 24 * s)) - 7 * s if py < 60 * s else min(
        math.hypot(px - 40 * s, max(py - 60 * s, 0)) - 7 * s, math.hypot(px - 88 * s, max(py - 60 * s, 0)) - 7 * s)
    body = lambda px, py: rounded_box(px, py, 30 * s, 56 * s, 98 * s, 112 * s, 10 * s)
    hole = lambda px, py: min(circle(px, py, 64 * s, 78 * s, 8 * s), rounded_box(px, py, 60 * s, 78 * s, 68 * s, 98 * s, 3 * s))
    return sprite(size, [(lambda px, py: min(shackle(px, py), body(px, py)) - 3 * s, OUTLINE),
                         (shackle, (200, 204, 214)), (body, (246, 196, 72)), (hole, OUTLINE)])


def coin(size=96):
    s = size / 96
    return sprite(size, [(lambda px, py: circle(px, py, 48 * s, 48 * s, 44 * s), (176, 122, 18)),
                         (lambda px, py: circle(px, py, 48 * s, 48 * s, 38 * s), (255, 214, 10)),
                         (lambda px, py: rounded_box(px, py, 42 * s, 26 * s, 54 * s, 70 * s, 5 * s), (224, 160, 20))])


def play(size=96):
    s = size / 96
    return sprite(size, [(lambda px, py: rounded_box(px, py, 6 * s, 18 * s, 90 * s, 78 * s, 14 * s), (255, 255, 255)),
                         (lambda px, py: triangle(px, py, (38 * s, 32 * s), (38 * s, 64 * s), (64 * s, 48 * s)),
                          (232, 96, 40))])


def cross(size=96):
    s = size / 96

    def bar(px, py, ax, ay, bx, by):
        abx, aby = bx - ax, by - ay
        t = min(max(((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby), 0.0), 1.0)
        return math.hypot(px - ax - abx * t, py - ay - aby * t) - 8 * s
    return sprite(size, [(lambda px, py: min(bar(px, py, 26 * s, 26 * s, 70 * s, 70 * s),
                                             bar(px, py, 70 * s, 26 * s, 26 * s, 70 * s)), (255, 255, 255))])


def main():
    for name, pet, coat in LOOKS:
        write_png(os.path.join(ROOT, "textures", pet, name + ".png"), TEXTURE_SIZE, TEXTURE_SIZE, texture(coat))
        write_png(os.path.join(ROOT, "icons", pet, name + ".png"), ICON_SIZE, ICON_SIZE, icon(pet, coat))
    first = {pet: coat for _, pet, coat in reversed(LOOKS)}
    for pet in ("dogs", "cats"):
        write_png(os.path.join(ROOT, "ui", "tab_" + pet + ".png"), ICON_SIZE, ICON_SIZE, icon(pet, first[pet]))
    write_png(os.path.join(ROOT, "ui", "locked.png"), 128, 128, padlock())
    write_png(os.path.join(ROOT, "ui", "coin.png"), 96, 96, coin())
    write_png(os.path.join(ROOT, "ui", "watch.png"), 96, 96, play())
    write_png(os.path.join(ROOT, "ui", "close.png"), 96, 96, cross())


if __name__ == "__main__":
    main()
