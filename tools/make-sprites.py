#!/usr/bin/env python3
"""Writes the HUD's sprites under assets/sprites/: the on-screen joystick's outlined ring and knob, the
round frame of the fire button, the lock-on markers and the weapon icons. They are drawn here in
code (anti-aliased discs), so a change of look is one edit and a re-run:

    python3 tools/make-sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, size, pixel):
    """An RGBA PNG of size x size; pixel(x, y) gives (r, g, b, a) in 0..255 for the pixel's centre."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            rows.extend(pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(distance, edge):
    """How much of a pixel lies inside an edge at `edge` from the centre (one pixel of smoothing)."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def disc(size, rgb, alpha, ring=None):
    """A disc filling the square; with `ring` (width in pixels, alpha) a brighter rim as well."""
    centre = size / 2.0
    radius = size / 2.0 - 1.0

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        inside = coverage(d, radius)
        a = alpha
        if ring is not None:
            width, rim_alpha = ring
            a = alpha + (rim_alpha - alpha) * coverage(-d, -(radius - width))
        return (*rgb, int(round(255 * a * inside)))

    return pixel


def outlined_ring(size, fill_alpha, ring_width, outline):
    """The stick's ring: a dark see-through disc with a white rim between two dark outlines, so it
    shows on white snow as well as on black asphalt."""
    centre = size / 2.0
    radius = size / 2.0 - 1.0

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        inside = coverage(d, radius)
        # From the outside in: outline, white rim, outline, then the tinted disc.
        rim_out = radius - outline
        rim_in = rim_out - ring_width
        inner = rim_in - outline
        white = coverage(d, rim_out) * coverage(-d, -rim_in)
        dark = inside - white
        in_disc = coverage(d, inner)
        a_dark = (dark - in_disc) * 0.85 + in_disc * fill_alpha
        a = white + a_dark
        if a <= 0.0:
            return (0, 0, 0, 0)
        v = int(round(255 * white / a))
        return (v, v, v, int(round(255 * min(1.0, a))))

    return pixel


def outlined_disc(size, alpha, outline):
    """The stick's knob: a light disc with a dark outline."""
    centre = size / 2.0
    radius = size / 2.0 - 1.0

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        inside = coverage(d, radius)
        light = coverage(d, radius - outline)
        a = light * alpha + (inside - light) * 0.85
        if a <= 0.0:
            return (0, 0, 0, 0)
        v = int(round(255 * light * alpha / a))
        return (v, v, v, int(round(255 * a)))

    return pixel


def diamond(size, rgb, alpha, rim):
    """A square turned on its corner, filling the square, with a solid rim `rim` pixels wide."""
    centre = size / 2.0
    radius = size / 2.0 - 1.0

    def pixel(x, y):
        d = abs(x + 0.5 - centre) + abs(y + 0.5 - centre)
        inside = coverage(d, radius)
        a = alpha + (1.0 - alpha) * coverage(-d, -(radius - rim))
        return (*rgb, int(round(255 * a * inside)))

    return pixel


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "joystick_base.png"), 128, outlined_ring(128, 0.22, 6, 2.5))
    write_png(os.path.join(ROOT, "joystick_knob.png"), 64, outlined_disc(64, 0.85, 2.5))
    write_png(os.path.join(ROOT, "round_button.png"), 128, disc(128, (255, 255, 255), 0.9, ring=(8, 1.0)))
    # Lock-on markers: a thin ring over every target in the seeker's cone, a bold one over the lock.
    write_png(os.path.join(ROOT, "lock_on.png"), 64, disc(64, (120, 255, 140), 0.0, ring=(3, 0.9)))
    write_png(os.path.join(ROOT, "locked.png"), 96, disc(96, (255, 70, 50), 0.12, ring=(7, 1.0)))
    # The lock told apart by shape as well: a closed diamond where the candidates have open rings.
    write_png(os.path.join(ROOT, "locked_diamond.png"), 96, diamond(96, (255, 70, 50), 0.12, 9))
    # The weapon-switch button's icon per weapon: rockets, lock-on missiles, cannon, cluster.
    for name, rgb in [("weapon_rockets", (235, 120, 40)), ("weapon_missiles", (240, 210, 60)),
                      ("weapon_cannon", (150, 200, 255)), ("weapon_cluster", (200, 90, 220))]:
        write_png(os.path.join(ROOT, name + ".png"), 96, disc(96, rgb, 0.85, ring=(6, 1.0)))


if __name__ == "__main__":
    main()
