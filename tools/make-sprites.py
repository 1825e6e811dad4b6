#!/usr/bin/env python3
"""Writes the HUD's sprites under assets/sprites/: the on-screen joystick's ring and knob, the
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


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "joystick_base.png"), 128, disc(128, (255, 255, 255), 0.18, ring=(6, 0.7)))
    write_png(os.path.join(ROOT, "joystick_knob.png"), 64, disc(64, (255, 255, 255), 0.75))
    write_png(os.path.join(ROOT, "round_button.png"), 128, disc(128, (255, 255, 255), 0.9, ring=(8, 1.0)))
    # Lock-on markers: a thin ring over every target in the seeker's cone, a bold one over the lock.
    write_png(os.path.join(ROOT, "lock_on.png"), 64, disc(64, (120, 255, 140), 0.0, ring=(3, 0.9)))
    write_png(os.path.join(ROOT, "locked.png"), 96, disc(96, (255, 70, 50), 0.12, ring=(7, 1.0)))
    # The weapon-switch button's icon per weapon: rockets, lock-on missiles, cannon, cluster.
    for name, rgb in [("weapon_rockets", (235, 120, 40)), ("weapon_missiles", (240, 210, 60)),
                      ("weapon_cannon", (150, 200, 255)), ("weapon_cluster", (200, 90, 220))]:
        write_png(os.path.join(ROOT, name + ".png"), 96, disc(96, rgb, 0.85, ring=(6, 1.0)))


if __name__ == "__main__":
    main()
