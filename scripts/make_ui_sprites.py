#!/usr/bin/env python3
"""Draws the UI's placeholder sprites (assets/ui/*.png) from signed-distance shapes.

    scripts/make_ui_sprites.py            # rewrites assets/ui/*.png (finger, tick, cross, gear, coin, arrow, joystick base and knob)

Plain Python (zlib + struct): no imaging library needed. Sprites are white shapes (tinted by the
Image colour in the game) with a dark outline where a sprite must read on any background.
"""
import math
import os

from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")


def capsule(px, py, ax, ay, bx, by, r):
    """Distance from (px, py) to a capsule from a to b of radius r (< 0 inside)."""
    abx, aby = bx - ax, by - ay
    t = ((px - ax) * abx + (py - ay) * aby) / max(abx * abx + aby * aby, 1e-9)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + abx * t), py - (ay + aby * t)) - r


def rounded_box(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def render(size, sdf, outline, fill=(255, 255, 255), line=(40, 40, 48)):
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            d = sdf(x + 0.5, y + 0.5)
            coverage = min(max(0.5 - d, 0.0), 1.0)
            inner = min(max(-d - outline + 0.5, 0.0), 1.0) if outline > 0 else 1.0
            i = (y * size + x) * 4
            for c in range(3):
                out[i + c] = round(line[c] + (fill[c] - line[c]) * inner)
            out[i + 3] = round(255 * coverage)
    return out


def finger(px, py):
    # A pointing hand: index finger up, palm below, folded fingers and thumb.
    shapes = [
        capsule(px, py, 56, 18, 56, 70, 13),    # index finger
        rounded_box(px, py, 36, 58, 102, 120, 20),  # palm
        capsule(px, py, 76, 60, 76, 74, 11),    # folded middle finger
        capsule(px, py, 92, 66, 92, 78, 10),    # folded ring finger
        capsule(px, py, 42, 84, 22, 64, 10),    # thumb
    ]
    return min(shapes)


def tick(px, py):
    return min(capsule(px, py, 26, 66, 52, 92, 10), capsule(px, py, 52, 92, 102, 36, 10))


def ring(px, py):
    # The joystick's base: a ring (drawn half transparent by its Image colour).
    d = math.hypot(px - 64, py - 64)
    return max(d - 60, 46 - d)


def disc(px, py):
    return math.hypot(px - 64, py - 64) - 58


def gear(px, py):
    # A cog for the settings button: eight rounded teeth around a ring with a hole.
    x, y = px - 64, py - 64
    r = math.hypot(x, y)
    teeth = 0.5 + 0.5 * math.tanh(4.0 * math.cos(8 * math.atan2(y, x)))
    outer = r - (40 + 13 * teeth)
    hole = 17 - r
    return max(outer, hole)


def coin(px, py):
    # A coin for the win's flying money: a disc with a raised rim (the outline) and an inner ring.
    d = math.hypot(px - 64, py - 64)
    return max(d - 58, -max(d - 40, 34 - d))


def cross(px, py):
    # The room verdict's "wrong" mark, the tick's companion.
    return min(capsule(px, py, 34, 34, 94, 94, 11), capsule(px, py, 94, 34, 34, 94, 11))


def arrow(px, py):
    # A chevron pointing up (rotated by its RectTransform): the tutorial's way to swipe.
    return min(capsule(px, py, 24, 84, 64, 40, 12), capsule(px, py, 64, 40, 104, 84, 12))


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "finger.png"), 128, 128, render(128, finger, 5.0))
    write_png(os.path.join(ROOT, "tick.png"), 128, 128, render(128, tick, 0.0))
    write_png(os.path.join(ROOT, "joystick_base.png"), 128, 128, render(128, ring, 0.0))
    write_png(os.path.join(ROOT, "joystick_knob.png"), 128, 128, render(128, disc, 4.0))
    write_png(os.path.join(ROOT, "gear.png"), 128, 128, render(128, gear, 0.0))
    write_png(os.path.join(ROOT, "coin.png"), 128, 128, render(128, coin, 4.0))
    write_png(os.path.join(ROOT, "cross.png"), 128, 128, render(128, cross, 0.0))
    write_png(os.path.join(ROOT, "arrow.png"), 128, 128, render(128, arrow, 5.0))


if __name__ == "__main__":
    main()
