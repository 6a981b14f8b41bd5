#!/usr/bin/env python3
"""Draws the browser build's app icons (app/web/icons/icon-192.png, icon-512.png, and a maskable
512 with the picture inside the central safe circle), as the web app manifest lists them.

    scripts/make_web_icons.py            # rewrites app/web/icons/*.png

A house with a red roof on the game's blue, a yellow window. Plain Python (zlib + struct).
"""
import os

from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "web", "icons")
BLUE = (49, 77, 121)
WALL = (246, 233, 208)
ROOF = (214, 69, 65)
WINDOW = (255, 214, 10)
DOOR = (123, 97, 255)


def inside_triangle(x, y, ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, rx, ry):
        return (px - rx) * (qy - ry) - (qx - rx) * (py - ry)
    d1, d2, d3 = side(x, y, ax, ay, bx, by), side(x, y, bx, by, cx, cy), side(x, y, cx, cy, ax, ay)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def colour_at(u, v, scale):
    """The picture at (u, v) in 0..1 (v down), drawn at `scale` of the full square about its centre."""
    u = (u - 0.5) / scale + 0.5
    v = (v - 0.5) / scale + 0.5
    if inside_triangle(u, v, 0.5, 0.14, 0.12, 0.48, 0.88, 0.48):
        return ROOF
    if 0.2 <= u <= 0.8 and 0.46 <= v <= 0.86:
        if 0.28 <= u <= 0.46 and 0.54 <= v <= 0.70:
            return WINDOW
        if 0.56 <= u <= 0.72 and 0.60 <= v <= 0.86:
            return DOOR
        return WALL
    return BLUE


def icon(size, scale, path, samples=3):
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size, scale)
                    for i in range(3):
                        acc[i] += c[i]
            n = samples * samples
            o = (y * size + x) * 4
            rgba[o:o + 4] = bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255])
    write_png(path, size, size, rgba)


if __name__ == "__main__":
    icon(192, 1.0, os.path.join(ROOT, "icon-192.png"))
    icon(512, 1.0, os.path.join(ROOT, "icon-512.png"))
    icon(512, 0.8, os.path.join(ROOT, "icon-maskable-512.png"))
