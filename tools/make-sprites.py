#!/usr/bin/env python3
"""Writes the HUD's sprites under assets/sprites/: the on-screen joystick's outlined ring and knob, the
round frame of the fire button, the lock-on sights, and the icons of the weapons, the forms and
the menus' buttons. They are drawn here in
code (anti-aliased discs), so a change of look is one edit and a re-run:

    python3 tools/make-sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, size, pixel):
    """An RGBA PNG of size x size (or width x height for a pair); pixel(x, y) gives (r, g, b, a) in
    0..255 for the pixel's centre."""
    width, height = size if isinstance(size, tuple) else (size, size)
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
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



# Icons are signed-distance shapes on a square from -1 to 1 (y up), negative inside; a glyph is
# drawn white inside a dark outline so it reads over a light sky as well as on a dark button.

def sd_circle(p, c, r):
    return math.hypot(p[0] - c[0], p[1] - c[1]) - r


def sd_box(p, c, half, radius=0.0):
    qx = abs(p[0] - c[0]) - half[0] + radius
    qy = abs(p[1] - c[1]) - half[1] + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def sd_segment(p, a, b, width):
    abx, aby = b[0] - a[0], b[1] - a[1]
    apx, apy = p[0] - a[0], p[1] - a[1]
    t = max(0.0, min(1.0, (apx * abx + apy * aby) / (abx * abx + aby * aby)))
    return math.hypot(apx - abx * t, apy - aby * t) - width * 0.5


def sd_polygon(p, points):
    """A convex or concave polygon (points in order)."""
    d = (p[0] - points[0][0]) ** 2 + (p[1] - points[0][1]) ** 2
    s = 1.0
    n = len(points)
    j = n - 1
    for i in range(n):
        ex, ey = points[j][0] - points[i][0], points[j][1] - points[i][1]
        wx, wy = p[0] - points[i][0], p[1] - points[i][1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        bx, by = wx - ex * t, wy - ey * t
        d = min(d, bx * bx + by * by)
        c1 = p[1] >= points[i][1]
        c2 = p[1] < points[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def sd_ring(p, c, r, width):
    return abs(math.hypot(p[0] - c[0], p[1] - c[1]) - r) - width * 0.5


def union(*ds):
    return min(ds)


def cut(d, hole):
    return max(d, -hole)


def glyph(size, shape, outline=0.06, fill=(255, 255, 255)):
    """A glyph of `shape(p)` (distance in units of half the square): `fill` inside a dark outline."""
    units = size / 2.0

    def pixel(x, y):
        p = ((x - units) / units, (units - y) / units)
        d = shape(p) * units
        inner = coverage(d, 0.0)
        outer = coverage(d, outline * units)
        if outer <= 0.0:
            return (0, 0, 0, 0)
        c = tuple(int(round(v * inner / outer)) for v in fill)
        dark = (outer - inner) * 0.85
        return (*c, int(round(255 * (inner + dark))))

    return pixel


def robot(p):
    head = cut(sd_box(p, (0, 0.52), (0.3, 0.2), 0.06), sd_box(p, (0, 0.54), (0.2, 0.05), 0.03))
    body = sd_box(p, (0, -0.05), (0.38, 0.32), 0.08)
    chest = sd_box(p, (0, 0.02), (0.16, 0.1), 0.03)
    arms = union(sd_box(p, (-0.58, -0.05), (0.11, 0.3), 0.06), sd_box(p, (0.58, -0.05), (0.11, 0.3), 0.06))
    legs = union(sd_box(p, (-0.18, -0.62), (0.12, 0.24), 0.04), sd_box(p, (0.18, -0.62), (0.12, 0.24), 0.04))
    return union(head, cut(body, chest), arms, legs)


def car(p):
    body = sd_box(p, (0, -0.12), (0.85, 0.2), 0.1)
    cabin = sd_polygon(p, [(-0.5, 0.06), (-0.28, 0.42), (0.3, 0.42), (0.56, 0.06)])
    glass = sd_polygon(p, [(-0.36, 0.12), (-0.21, 0.33), (0.22, 0.33), (0.4, 0.12)])
    wheels = union(sd_circle(p, (-0.48, -0.34), 0.2), sd_circle(p, (0.48, -0.34), 0.2))
    return union(cut(union(body, cabin), glass), wheels)


def bike(p):
    wheels = union(sd_ring(p, (-0.52, -0.3), 0.3, 0.12), sd_ring(p, (0.52, -0.3), 0.3, 0.12))
    frame = union(sd_segment(p, (-0.52, -0.3), (-0.08, 0.12), 0.13), sd_segment(p, (-0.08, 0.12), (0.36, 0.12), 0.13),
                  sd_segment(p, (0.36, 0.12), (0.52, -0.3), 0.13), sd_segment(p, (-0.1, 0.12), (0.05, -0.25), 0.13),
                  sd_segment(p, (0.36, 0.12), (0.3, 0.42), 0.12), sd_segment(p, (0.2, 0.45), (0.46, 0.45), 0.12))
    seat = sd_box(p, (-0.16, 0.2), (0.2, 0.07), 0.05)
    return union(wheels, frame, seat)


def helicopter(p):
    body = sd_circle(p, (-0.12, -0.02), 0.34)
    glass = sd_polygon(p, [(-0.36, 0.0), (-0.2, 0.2), (-0.05, 0.2), (-0.05, 0.0)])
    boom = sd_segment(p, (0.1, 0.02), (0.8, 0.14), 0.13)
    fin = sd_polygon(p, [(0.7, 0.1), (0.86, 0.38), (0.9, 0.38), (0.86, 0.1)])
    mast = sd_segment(p, (-0.1, 0.3), (-0.1, 0.5), 0.1)
    rotor = sd_box(p, (-0.1, 0.52), (0.78, 0.045), 0.04)
    skids = union(sd_box(p, (-0.14, -0.56), (0.48, 0.045), 0.04), sd_segment(p, (-0.34, -0.3), (-0.38, -0.55), 0.08),
                  sd_segment(p, (0.08, -0.3), (0.12, -0.55), 0.08))
    return union(cut(body, glass), boom, fin, mast, rotor, skids)


def plane(p):
    # Seen from above, nose up.
    fuselage = sd_box(p, (0, 0.0), (0.11, 0.82), 0.1)
    wings = sd_polygon(p, [(-0.9, -0.04), (-0.1, 0.34), (0.1, 0.34), (0.9, -0.04), (0.9, -0.18), (-0.9, -0.18)])
    tail = sd_polygon(p, [(-0.38, -0.8), (-0.06, -0.55), (0.06, -0.55), (0.38, -0.8), (0.38, -0.9), (-0.38, -0.9)])
    return union(fuselage, wings, tail)


def arrow(direction):
    def shape(p):
        q = p if direction > 0 else (p[0], -p[1])
        head = sd_polygon(q, [(-0.62, 0.05), (0.0, 0.72), (0.62, 0.05)])
        shaft = sd_box(q, (0, -0.3), (0.2, 0.42), 0.04)
        return union(head, shaft)
    return shape


def fly(p):
    # An arrow up with a wing each side: take off.
    wings = union(sd_polygon(p, [(-0.92, -0.1), (-0.3, 0.1), (-0.3, -0.18), (-0.8, -0.3)]),
                  sd_polygon(p, [(0.92, -0.1), (0.3, 0.1), (0.3, -0.18), (0.8, -0.3)]))
    up = union(sd_polygon(p, [(-0.42, 0.3), (0.0, 0.82), (0.42, 0.3)]), sd_box(p, (0, -0.2), (0.14, 0.52), 0.04))
    return union(wings, up)


def land(p):
    ground = sd_box(p, (0, -0.78), (0.8, 0.07), 0.05)
    down = union(sd_polygon(p, [(-0.42, -0.1), (0.0, -0.58), (0.42, -0.1)]), sd_box(p, (0, 0.28), (0.14, 0.44), 0.04))
    return union(ground, down)


def rocket(p):
    # Pointing up and to the right.
    c, s = math.cos(-math.pi / 4), math.sin(-math.pi / 4)
    q = (p[0] * c - p[1] * s, p[0] * s + p[1] * c)
    body = sd_box(q, (0, -0.05), (0.17, 0.5), 0.12)
    nose = sd_polygon(q, [(-0.17, 0.4), (0.0, 0.8), (0.17, 0.4)])
    fins = sd_polygon(q, [(-0.4, -0.62), (-0.17, -0.22), (0.17, -0.22), (0.4, -0.62)])
    flame = sd_polygon(q, [(-0.1, -0.6), (0.0, -0.92), (0.1, -0.6)])
    return union(body, nose, fins, flame)


def missile(p):
    # A missile under a lock's brackets.
    body = union(sd_box(p, (-0.05, 0), (0.5, 0.16), 0.14), sd_polygon(p, [(0.4, 0.16), (0.76, 0.0), (0.4, -0.16)]),
                 sd_polygon(p, [(-0.62, 0.0), (-0.7, 0.34), (-0.36, 0.0)]), sd_polygon(p, [(-0.62, 0.0), (-0.7, -0.34), (-0.36, 0.0)]))
    brackets = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            brackets.append(sd_segment(p, (sx * 0.82, sy * 0.78), (sx * 0.5, sy * 0.78), 0.13))
            brackets.append(sd_segment(p, (sx * 0.82, sy * 0.78), (sx * 0.82, sy * 0.46), 0.13))
    return union(body, *brackets)


def cannon(p):
    # Three rounds side by side.
    rounds = []
    for x in (-0.5, 0.0, 0.5):
        rounds.append(union(sd_box(p, (x, -0.25), (0.16, 0.42), 0.03), sd_circle(p, (x, 0.2), 0.16),
                            sd_box(p, (x, -0.7), (0.2, 0.06), 0.02)))
    return union(*rounds)


def cluster(p):
    # A burst: a shell and the bomblets it scatters.
    shells = [sd_circle(p, (0.0, 0.0), 0.26)]
    for i in range(6):
        a = i * math.pi / 3 + 0.3
        shells.append(sd_circle(p, (0.64 * math.cos(a), 0.64 * math.sin(a)), 0.15))
    return union(*shells)


def burst(p):
    # The fire button's blast: an eight-pointed star.
    points = []
    for i in range(16):
        a = math.pi / 2 + i * math.pi / 8
        r = 0.88 if i % 2 == 0 else 0.42
        points.append((r * math.cos(a), r * math.sin(a)))
    return sd_polygon(p, points)


def crosshair(p):
    ring = sd_ring(p, (0, 0), 0.52, 0.16)
    ticks = union(sd_box(p, (0, 0.6), (0.08, 0.26)), sd_box(p, (0, -0.6), (0.08, 0.26)),
                  sd_box(p, (0.6, 0), (0.26, 0.08)), sd_box(p, (-0.6, 0), (0.26, 0.08)))
    return union(ring, ticks, sd_circle(p, (0, 0), 0.13))


def pause(p):
    return union(sd_box(p, (-0.28, 0), (0.15, 0.6), 0.05), sd_box(p, (0.28, 0), (0.15, 0.6), 0.05))


def play(p):
    return sd_polygon(p, [(-0.42, 0.66), (0.66, 0.0), (-0.42, -0.66)]) - 0.06


def gear(p):
    a = math.atan2(p[1], p[0])
    r = math.hypot(p[0], p[1])
    teeth = 0.62 + 0.16 * max(-1.0, min(1.0, 3.0 * math.cos(8 * a)))
    return max(r - teeth, 0.26 - r)


def star(p):
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = 0.86 if i % 2 == 0 else 0.36
        points.append((r * math.cos(a), r * math.sin(a) - 0.06))
    return sd_polygon(p, points) - 0.03


def exit_door(p):
    door = cut(sd_box(p, (-0.3, 0), (0.4, 0.72), 0.04), sd_box(p, (-0.3, 0), (0.26, 0.58)))
    out = union(sd_box(p, (0.2, 0), (0.36, 0.1)), sd_polygon(p, [(0.48, 0.32), (0.88, 0.0), (0.48, -0.32)]))
    return union(door, out)


def back(p):
    return union(sd_polygon(p, [(-0.8, 0.0), (-0.2, 0.6), (-0.2, -0.6)]), sd_box(p, (0.25, 0), (0.5, 0.17), 0.04))


def shield(p):
    outline = sd_polygon(p, [(-0.62, 0.6), (0.0, 0.82), (0.62, 0.6), (0.56, -0.1), (0.0, -0.82), (-0.56, -0.1)])
    tick = union(sd_segment(p, (-0.26, 0.02), (-0.06, -0.2), 0.14), sd_segment(p, (-0.06, -0.2), (0.3, 0.28), 0.14))
    return cut(outline, tick)


def reticle(size, rgb, ring_width, tick, dot, shape="ring"):
    """A lock-on marker that reads as a sight: an outline (a ring, or a diamond for the lock),
    four ticks pointing in and, for the lock, a dot in the middle; dark-edged so it shows on snow."""
    edge = (size / 2.0 - 1.5) / (size / 2.0)
    w = ring_width / (size / 2.0)

    def shape_at(p):
        if shape == "ring":
            outline = sd_ring(p, (0, 0), edge - w / 2, w)
        else:
            outline = abs((abs(p[0]) + abs(p[1])) - (edge - w / 2)) - w / 2
        ticks = union(sd_box(p, (0, edge - tick / 2), (w * 0.45, tick / 2)), sd_box(p, (0, -edge + tick / 2), (w * 0.45, tick / 2)),
                      sd_box(p, (edge - tick / 2, 0), (tick / 2, w * 0.45)), sd_box(p, (-edge + tick / 2, 0), (tick / 2, w * 0.45)))
        d = union(outline, ticks)
        if dot > 0:
            d = union(d, sd_circle(p, (0, 0), dot))
        return d

    return glyph(size, shape_at, outline=0.035, fill=rgb)

# The game's name as a logo: bold strokes on a slanted grid, steel with an orange edge below and
# to the right (an extrusion), inside a dark outline. Letters are polylines in a box one unit high.
LETTERS = {
    "I": (0.2, [[(0.1, 0), (0.1, 1)]]),
    "R": (0.8, [[(0, 0), (0, 1), (0.5, 1), (0.72, 0.88), (0.72, 0.62), (0.5, 0.5), (0, 0.5)], [(0.36, 0.5), (0.76, 0)]]),
    "O": (0.85, [[(0.2, 0), (0.65, 0), (0.85, 0.2), (0.85, 0.8), (0.65, 1), (0.2, 1), (0, 0.8), (0, 0.2), (0.2, 0)]]),
    "N": (0.8, [[(0, 0), (0, 1), (0.8, 0), (0.8, 1)]]),
    "S": (0.78, [[(0.78, 1), (0.18, 1), (0, 0.84), (0, 0.66), (0.16, 0.5), (0.62, 0.5), (0.78, 0.34), (0.78, 0.16), (0.6, 0), (0, 0)]]),
    "H": (0.8, [[(0, 0), (0, 1)], [(0.8, 0), (0.8, 1)], [(0, 0.5), (0.8, 0.5)]]),
    "F": (0.7, [[(0, 0), (0, 1), (0.7, 1)], [(0, 0.52), (0.52, 0.52)]]),
    "T": (0.8, [[(0, 1), (0.8, 1)], [(0.4, 1), (0.4, 0)]]),
}


def logo(text, width, height):
    stroke, gap, slant = 0.2, 0.24, 0.2
    # Each letter's segments, placed along the line in units.
    segments, x = [], 0.0
    for ch in text:
        advance, lines = LETTERS[ch]
        for line in lines:
            for a, b in zip(line, line[1:]):
                segments.append(((a[0] + x, a[1]), (b[0] + x, b[1])))
        x += advance + gap
    span = x - gap + stroke + slant
    unit = min((width - 24) / span, (height - 24) / (1.0 + stroke + 0.12))
    left = (width - span * unit) / 2.0 + stroke * unit / 2.0
    base = height / 2.0 + unit * 0.5

    def distance(ux, uy):
        # Undo the slant, then the nearest stroke.
        ux -= slant * uy
        near = [sd_segment((ux, uy), a, b, stroke) for a, b in segments if min(a[0], b[0]) - 0.5 <= ux <= max(a[0], b[0]) + 0.5]
        return min(near, default=1.0)

    edge = 0.06  # the extrusion's depth, units

    def pixel(px, py):
        ux, uy = (px - left) / unit, (base - py) / unit
        face = distance(ux, uy) * unit
        below = distance(ux - edge, uy + edge) * unit
        outline = 2.0
        d = min(face, below)
        outer = coverage(d, outline)
        if outer <= 0.0:
            return (0, 0, 0, 0)
        in_face = coverage(face, 0.0)
        in_edge = coverage(below, 0.0) * (1.0 - in_face)
        t = max(0.0, min(1.0, uy))
        steel = (int(150 + 100 * t), int(162 + 90 * t), int(182 + 70 * t))
        orange = (255, 136, 28)
        paint = in_face + in_edge
        rgb = [0.0, 0.0, 0.0]
        for i in range(3):
            rgb[i] = (steel[i] * in_face + orange[i] * in_edge)
        dark = max(0.0, outer - paint)
        a = paint + dark * 0.9
        if a <= 0.0:
            return (0, 0, 0, 0)
        c = tuple(int(round(min(255.0, (v + 18.0 * dark * 0.9) / a))) for v in rgb)
        return (*c, int(round(255 * min(1.0, a))))

    return pixel


ICONS = {
    "form_robot": robot, "form_car": car, "form_bike": bike, "form_helicopter": helicopter, "form_plane": plane,
    "icon_fly": fly, "icon_land": land, "icon_fire": burst, "icon_shoot": crosshair, "icon_pause": pause,
    "icon_play": play, "icon_settings": gear, "icon_rate": star, "icon_exit": exit_door, "icon_back": back,
    "icon_privacy": shield,
}


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "joystick_base.png"), 128, outlined_ring(128, 0.22, 6, 2.5))
    write_png(os.path.join(ROOT, "joystick_knob.png"), 64, outlined_disc(64, 0.85, 2.5))
    write_png(os.path.join(ROOT, "round_button.png"), 128, disc(128, (255, 255, 255), 0.9, ring=(8, 1.0)))
    # Lock-on markers, as sights: a thin ring with ticks over every target in the seeker's cone, a
    # bold one with a centre dot over the lock.
    write_png(os.path.join(ROOT, "lock_on.png"), 64, reticle(64, (120, 255, 140), 3.5, 0.3, 0.0))
    write_png(os.path.join(ROOT, "locked.png"), 96, reticle(96, (255, 70, 50), 7, 0.32, 0.09))
    # The lock told apart by shape as well: a closed diamond where the candidates have open rings.
    write_png(os.path.join(ROOT, "locked_diamond.png"), 96, reticle(96, (255, 70, 50), 8, 0.3, 0.09, shape="diamond"))
    # The weapon-switch button's icon per weapon, each in the colour of its model on the robot.
    for name, shape, rgb in [("weapon_rockets", rocket, (255, 160, 80)), ("weapon_missiles", missile, (250, 222, 90)),
                             ("weapon_cannon", cannon, (170, 215, 255)), ("weapon_cluster", cluster, (225, 140, 240))]:
        write_png(os.path.join(ROOT, name + ".png"), 96, glyph(96, shape, fill=rgb))
    # The buttons' icons: the forms, flying, firing and the menus' own.
    for name, shape in ICONS.items():
        write_png(os.path.join(ROOT, name + ".png"), 96, glyph(96, shape))
    # The main menu's logo.
    write_png(os.path.join(ROOT, "logo.png"), (720, 150), logo("IRONSHIFT", 720, 150))


if __name__ == "__main__":
    main()
