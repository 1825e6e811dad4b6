#!/usr/bin/env python3
"""Writes the level's world templates under assets/templates/: the city (buildings, roads,
traffic routes, monster trucks, the fail volumes at its edge), the traffic car and monster truck,
the models of the player's five forms and of the enemy soldiers, the wreck that flies apart when
a vehicle is destroyed, and the four environments.

The templates are ordinary files and may be edited by hand; this script is how they were laid
out, so a change of layout (a wider ring road, more traffic) is one edit here and a re-run:

    python3 tools/make-world.py
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")

# --- layout ------------------------------------------------------------------------------------
# The player starts in an open plaza (|x|, |z| < 80). A ring road runs round it at 90 m, streets
# cross the city every 45 m, and building blocks fill the squares between the streets out to
# 270 m. Past 300 m the city ends: a fail volume stands on each side.
RING = 90.0
STREET_PITCH = 45.0
CITY_HALF = 270.0
EDGE = 300.0
# No form flies higher than this (m); the level's floor that catches a fall lies at FALL_FLOOR.
CEILING = 150.0
FALL_FLOOR = -50.0
ROAD_WIDTH = 14.0
# The robot's model is drawn at this scale (its parts are laid out for 2.5 m); the robot's
# collider, camera target and rocket nozzle in the level scene match it.
ROBOT_SCALE = 2.0
STREET_WIDTH = 12.0


def r(v):
    return round(v, 3)


def vec(*v):
    return [r(x) for x in v]


def mesh(shape, size, color, center=(0, 0, 0), emission=None, transparency=None, shadows=True, detail=False):
    c = {"type": "MeshRenderer", "mesh": shape, "size": vec(*size), "color": vec(*color)}
    if not shadows:
        c["castShadows"] = False
    if detail:
        # Part of the fuller look: the plain look (RenderList::setDetail) leaves it out.
        c["detail"] = True
    if any(center):
        c["center"] = vec(*center)
    if emission:
        c["emission"] = vec(*emission)
    if transparency:
        c["transparency"] = transparency
    return c


def part(name, shape, size, color, position=(0, 0, 0), rotation=None, emission=None, children=None, shadows=True,
         transparency=None, detail=False):
    o = {"name": name, "position": vec(*position),
         "components": [mesh(shape, size, color, emission=emission, shadows=shadows, transparency=transparency, detail=detail)]}
    if rotation:
        o["rotation"] = vec(*rotation)
    if children:
        o["children"] = children
    return o


def group(name, position=(0, 0, 0), children=(), components=None, rotation=None, active=True, scale=None):
    o = {"name": name, "position": vec(*position)}
    if rotation:
        o["rotation"] = vec(*rotation)
    if scale:
        o["scale"] = vec(*scale)
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    o["children"] = list(children)
    return o


def write(name, obj, comment):
    path = os.path.join(ROOT, name + ".json")
    with open(path, "w") as f:
        f.write("// " + comment + "\n// Written by tools/make-world.py.\n")
        f.write(dumps({"object": obj}) + "\n")


def dumps(value, indent=0):
    # JSON with vectors and other short lists of numbers kept on one line.
    pad = "  " * indent
    if isinstance(value, dict):
        items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}" if items else "{}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            return json.dumps(value)
        flat = json.dumps(value)
        if len(flat) <= 100 and not any(isinstance(v, dict) for v in value):
            return flat
        if all(isinstance(v, list) and all(isinstance(x, (int, float)) for x in v) for v in value):
            # Long lists of vectors (a box set's boxes) several to a line.
            rows, row = [], []
            for v in value:
                row.append(json.dumps(v))
                if sum(len(x) + 2 for x in row) > 100:
                    rows.append(", ".join(row))
                    row = []
            if row:
                rows.append(", ".join(row))
            return "[\n" + ",\n".join(pad + "  " + x for x in rows) + "\n" + pad + "]"
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]" if items else "[]"
    return json.dumps(value)


# --- vehicles ----------------------------------------------------------------------------------
def wheel(name, x, y, z, diameter, width, tyre=(0.08, 0.08, 0.08), hub=(0.7, 0.7, 0.72)):
    # A joint at the axle that WheelSpin rolls about x (and turns about y at the front); the tyre,
    # hub and the bar across the hub that shows the roll are its children.
    return group(name, (x, y, z), [
        part("Tyre", "cylinder", (diameter, width, diameter), tyre, rotation=(0, 0, 90),
             children=[part("Hub", "cylinder", (diameter * 0.55, width * 1.05, diameter * 0.55), hub)]),
        part("Spoke", "box", (width * 1.1, diameter * 0.7, diameter * 0.12), hub, detail=True),
    ])


GLASS = (0.12, 0.16, 0.22)
GLASS_GLOW = (0.03, 0.05, 0.08)
HEAD = (1, 1, 0.85)
TAIL = (0.9, 0.08, 0.06)


def beams(y, z, width, reach=12.0):
    # Headlight beams and the pool they throw on the road ahead: on at night only (NightLights).
    return {
        "name": "NightGlow", "position": [0, 0, 0], "components": [{"type": "NightLights"}], "children": [
            part("Beam", "cone", (width, reach, 1.2), (1, 0.95, 0.75), (0, y, z + reach / 2), rotation=(-90, 0, 0),
                 emission=(0.5, 0.45, 0.3), transparency=0.8, shadows=False, detail=True),
            part("Pool", "cylinder", (width * 2.2, 0.02, reach * 0.9), (1, 0.95, 0.75), (0, 0.06, z + reach * 0.55),
                 emission=(0.55, 0.5, 0.35), transparency=0.55, shadows=False, detail=True),
        ]}


def car_model(body, cabin=GLASS, sporty=False):
    lift = 0.15 if sporty else 0.25
    base = 0.3 + lift
    trim = (0.1, 0.1, 0.11)
    chrome = (0.75, 0.76, 0.78)
    cabin_len = 2.0 if sporty else 2.3
    parts = [
        part("Body", "box", (1.9, 0.55, 4.2), body, (0, base + 0.275, 0)),
        # A bevel along the top edges: a narrower slab on the body.
        part("Shoulder", "box", (1.78, 0.1, 4.0), body, (0, base + 0.6, -0.05), detail=True),
        part("Cabin", "box", (1.6, 0.5, cabin_len), body, (0, base + 0.85, -0.3)),
        part("Roof", "box", (1.45, 0.06, cabin_len - 0.3), body, (0, base + 1.12, -0.35), detail=True),
        part("Windscreen", "wedge", (1.5, 0.46, 0.5), cabin, (0, base + 0.85, -0.3 + cabin_len / 2 + 0.2),
             rotation=(0, 180, 0), emission=GLASS_GLOW, detail=True),
        # One band of glass round the cabin: the side windows and the rear window.
        part("Glass", "box", (1.62, 0.32, cabin_len + 0.02), cabin, (0, base + 0.88, -0.3), emission=GLASS_GLOW, detail=True),
        part("Bonnet", "wedge", (1.8, 0.25, 1.2), body, (0, base + 0.67, 1.2)),
        part("BumperFront", "box", (1.94, 0.16, 0.14), trim, (0, base + 0.08, 2.12), detail=True),
        part("BumperRear", "box", (1.94, 0.16, 0.14), trim, (0, base + 0.08, -2.12), detail=True),
        part("Plate", "box", (0.5, 0.14, 0.03), chrome, (0, base + 0.28, -2.12), detail=True),
        part("HeadlightL", "box", (0.4, 0.15, 0.05), HEAD, (-0.6, base + 0.4, 2.11), emission=(1, 1, 0.8)),
        part("HeadlightR", "box", (0.4, 0.15, 0.05), HEAD, (0.6, base + 0.4, 2.11), emission=(1, 1, 0.8)),
        part("TaillightL", "box", (0.4, 0.12, 0.05), TAIL, (-0.6, base + 0.4, -2.11), emission=(0.9, 0.05, 0.02)),
        part("TaillightR", "box", (0.4, 0.12, 0.05), TAIL, (0.6, base + 0.4, -2.11), emission=(0.9, 0.05, 0.02)),
        beams(base + 0.4, 2.1, 1.6),
    ]
    for i, (x, z) in enumerate([(-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35)]):
        parts.append(wheel("Wheel%d" % (i + 1), x, 0.36, z, 0.72, 0.32))
    if sporty:
        parts.append(part("Spoiler", "box", (1.8, 0.08, 0.4), body, (0, 1.35, -2.0)))
        parts.append(part("SpoilerPostL", "box", (0.08, 0.3, 0.12), trim, (-0.6, 1.18, -2.0), detail=True))
        parts.append(part("SpoilerPostR", "box", (0.08, 0.3, 0.12), trim, (0.6, 1.18, -2.0), detail=True))
        parts.append(part("Stripe", "box", (0.4, 0.02, 4.22), (0.95, 0.95, 0.95), (0, base + 0.56, 0)))
    return parts


def truck_model(body):
    chrome = (0.8, 0.8, 0.82)
    parts = [
        part("Chassis", "box", (2.2, 0.4, 4.4), (0.15, 0.15, 0.15), (0, 1.3, 0)),
        part("Body", "box", (2.7, 1.0, 4.8), body, (0, 2.1, 0)),
        part("Bevel", "box", (2.5, 0.14, 4.6), body, (0, 2.66, 0), detail=True),
        part("Cab", "box", (2.4, 0.9, 2.2), body, (0, 3.1, -0.3)),
        part("Windscreen", "box", (2.1, 0.55, 0.05), GLASS, (0, 3.15, 0.81), emission=GLASS_GLOW, detail=True),
        part("Glass", "box", (2.42, 0.5, 1.6), GLASS, (0, 3.15, -0.3), emission=GLASS_GLOW, detail=True),
        part("RollBar", "box", (2.5, 0.15, 0.15), chrome, (0, 3.65, -1.5)),
        part("Lamps", "box", (1.8, 0.2, 0.1), (1, 1, 0.8), (0, 3.65, 0.6), emission=(1, 0.95, 0.6)),
        part("Flame", "wedge", (2.72, 0.4, 2.0), (1.0, 0.55, 0.05), (0, 2.3, 1.2)),
        part("Bullbar", "box", (2.2, 0.5, 0.15), chrome, (0, 1.6, 2.45), detail=True),
        part("StackL", "cylinder", (0.18, 1.4, 0.18), chrome, (-1.0, 3.3, -1.6), detail=True),
        part("StackR", "cylinder", (0.18, 1.4, 0.18), chrome, (1.0, 3.3, -1.6), detail=True),
        part("TaillightL", "box", (0.4, 0.2, 0.05), TAIL, (-0.95, 2.2, -2.42), emission=(0.9, 0.05, 0.02), detail=True),
        part("TaillightR", "box", (0.4, 0.2, 0.05), TAIL, (0.95, 2.2, -2.42), emission=(0.9, 0.05, 0.02), detail=True),
        beams(2.0, 2.45, 2.4, reach=14.0),
    ]
    for i, (x, z) in enumerate([(-1.55, 1.6), (1.55, 1.6), (-1.55, -1.6), (1.55, -1.6)]):
        parts.append(wheel("Wheel%d" % (i + 1), x, 1.0, z, 2.0, 0.9, hub=(0.85, 0.75, 0.1)))
    return parts


CAR_COLOURS = [(0.85, 0.15, 0.12), (0.15, 0.35, 0.8), (0.95, 0.8, 0.15), (0.9, 0.9, 0.92), (0.2, 0.6, 0.3)]
TRUCK_COLOURS = [(0.55, 0.1, 0.6), (0.1, 0.55, 0.55), (0.85, 0.35, 0.05)]


def traffic_car(index, colour):
    name = "TrafficCar%d" % index
    return {
        "name": name,
        "tag": "TrafficCar",
        "components": [
            {"type": "RigidBody", "mass": 1000, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [1.9, 1.4, 4.2]},
            {"type": "TrafficDriver", "speed": 9},
            {"type": "DamageManager"},
            {"type": "WheelSpin", "radius": 0.36},
        ],
        "children": car_model(colour),
    }


def monster_truck(index, colour):
    return {
        "name": "MonsterTruck%d" % index,
        "tag": "tank",
        "components": [
            {"type": "RigidBody", "mass": 3000, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "center": [0, 2.0, 0], "size": [3.2, 3.6, 5.0]},
            {"type": "TrafficDriver", "speed": 5, "turnSpeed": 60},
            {"type": "DamageManager"},
            {"type": "WheelSpin", "radius": 1.0},
        ],
        "children": truck_model(colour),
    }


def wreck_model():
    # Burnt-out parts, each with a collider of its own: when a vehicle is destroyed every part is
    # thrown on a body of its own and removed a few seconds later.
    burnt = (0.12, 0.11, 0.1)
    charred = (0.3, 0.22, 0.16)

    def piece(name, shape, size, colour, position, rotation=None):
        o = part(name, shape, size, colour, position, rotation=rotation)
        o["components"].append({"type": "BoxCollider", "size": vec(*size)})
        return o

    parts = [
        piece("Hood", "box", (1.9, 0.15, 1.4), charred, (0, 1.1, 1.3), rotation=(-20, 0, 0)),
        piece("Roof", "box", (1.6, 0.12, 1.8), burnt, (0, 1.6, -0.3)),
        piece("DoorL", "box", (0.1, 0.7, 1.3), charred, (-1.0, 0.8, 0)),
        piece("DoorR", "box", (0.1, 0.7, 1.3), charred, (1.0, 0.8, 0)),
        piece("Bumper", "box", (1.9, 0.25, 0.3), burnt, (0, 0.5, -2.1)),
    ]
    for i, (x, z) in enumerate([(-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35)]):
        parts.append(piece("Wheel%d" % (i + 1), "cylinder", (0.72, 0.32, 0.72), (0.06, 0.06, 0.06), (x, 0.36, z), rotation=(0, 0, 90)))
    shell = group("WreckModel", children=parts, components=[
        mesh("box", (1.8, 0.5, 3.6), burnt, center=(0, 0.55, 0)),
        {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [1.8, 0.5, 3.6]},
    ])
    return shell


# --- the player's forms ------------------------------------------------------------------------
ROBOT_BLUE = (0.2, 0.4, 0.85)
ROBOT_STEEL = (0.7, 0.72, 0.76)
ROBOT_RED = (0.85, 0.15, 0.12)
GLOW = (0.3, 0.9, 1.0)


def limb(name, position, size, colour, foot=None):
    # A joint at the top of the limb; the pose component swings it about x.
    children = [part("Segment", "box", size, colour, (0, -size[1] / 2, 0)),
                part("Joint", "box", (size[0] * 1.15, size[1] * 0.14, size[2] * 1.15), (0.3, 0.3, 0.34), (0, -size[1] * 0.5, 0), detail=True)]
    if foot:
        children.append(part("Foot", "box", foot, ROBOT_STEEL, (0, -size[1] + foot[1] / 2, 0.1)))
    else:
        children.append(part("Hand", "box", (size[0] * 1.1, size[0] * 0.9, size[2] * 1.1), ROBOT_STEEL, (0, -size[1] - size[0] * 0.4, 0), detail=True))
    return group(name, position, children)


def robot_model():
    cannon = part("Cannon", "cylinder", (0.22, 0.7, 0.22), (0.25, 0.25, 0.28), (0, -0.75, 0.25), rotation=(90, 0, 0))
    arm_r = limb("ShoulderR", (0.62, 1.72, 0), (0.26, 0.8, 0.26), ROBOT_RED)
    arm_r["children"].append(cannon)
    flames = group("Flames", (0, 1.0, -0.45), [
        part("FlameL", "cone", (0.25, 0.7, 0.25), (1, 0.6, 0.1), (-0.2, 0, 0), rotation=(180, 0, 0), emission=(1, 0.5, 0.05)),
        part("FlameR", "cone", (0.25, 0.7, 0.25), (1, 0.6, 0.1), (0.2, 0, 0), rotation=(180, 0, 0), emission=(1, 0.5, 0.05)),
    ], active=False)
    return [
        limb("HipL", (-0.22, 0.95, 0), (0.32, 0.85, 0.34), ROBOT_STEEL, foot=(0.36, 0.12, 0.5)),
        limb("HipR", (0.22, 0.95, 0), (0.32, 0.85, 0.34), ROBOT_STEEL, foot=(0.36, 0.12, 0.5)),
        part("Pelvis", "box", (0.7, 0.25, 0.4), ROBOT_STEEL, (0, 1.02, 0)),
        part("Torso", "box", (0.95, 0.75, 0.5), ROBOT_BLUE, (0, 1.5, 0)),
        part("Chest", "box", (0.4, 0.25, 0.05), GLOW, (0, 1.6, 0.26), emission=GLOW),
        part("Shoulders", "box", (1.3, 0.22, 0.5), ROBOT_RED, (0, 1.82, 0)),
        part("Head", "box", (0.42, 0.38, 0.42), ROBOT_STEEL, (0, 2.15, 0)),
        part("Crest", "box", (0.1, 0.12, 0.36), ROBOT_RED, (0, 2.38, 0.02), detail=True),
        part("Visor", "box", (0.34, 0.1, 0.05), GLOW, (0, 2.18, 0.22), emission=GLOW),
        part("Jaw", "box", (0.3, 0.08, 0.06), (0.3, 0.3, 0.34), (0, 2.04, 0.22), detail=True),
        part("PadL", "box", (0.36, 0.12, 0.52), ROBOT_STEEL, (-0.62, 1.97, 0), rotation=(0, 0, 12), detail=True),
        part("PadR", "box", (0.36, 0.12, 0.52), ROBOT_STEEL, (0.62, 1.97, 0), rotation=(0, 0, -12), detail=True),
        part("Belt", "box", (0.78, 0.1, 0.44), (0.85, 0.7, 0.1), (0, 1.15, 0), detail=True),
        part("VentL", "box", (0.14, 0.3, 0.04), (0.12, 0.12, 0.14), (-0.3, 1.45, 0.26), detail=True),
        part("VentR", "box", (0.14, 0.3, 0.04), (0.12, 0.12, 0.14), (0.3, 1.45, 0.26), detail=True),
        part("Antenna", "cylinder", (0.04, 0.3, 0.04), ROBOT_RED, (0.15, 2.45, 0)),
        part("JetPack", "box", (0.6, 0.6, 0.25), (0.3, 0.3, 0.34), (0, 1.5, -0.37)),
        limb("ShoulderL", (-0.62, 1.72, 0), (0.26, 0.8, 0.26), ROBOT_RED),
        arm_r,
        flames,
    ]


def bike_model():
    frame = (0.95, 0.75, 0.1)
    return [
        wheel("FrontWheel", 0, 0.36, 0.78, 0.72, 0.14),
        wheel("RearWheel", 0, 0.36, -0.72, 0.72, 0.18),
        part("Frame", "box", (0.28, 0.35, 1.2), frame, (0, 0.7, 0)),
        part("Tank", "capsule", (0.36, 0.3, 0.6), frame, (0, 0.92, 0.2), rotation=(90, 0, 0)),
        part("Seat", "box", (0.3, 0.1, 0.55), (0.1, 0.1, 0.1), (0, 0.95, -0.35)),
        part("Fork", "box", (0.08, 0.7, 0.08), ROBOT_STEEL, (0, 0.75, 0.7), rotation=(-20, 0, 0)),
        part("Handlebar", "cylinder", (0.06, 0.7, 0.06), (0.1, 0.1, 0.1), (0, 1.1, 0.58), rotation=(0, 0, 90)),
        part("Headlight", "sphere", (0.18, 0.18, 0.12), (1, 1, 0.9), (0, 0.95, 0.78), emission=(1, 1, 0.8)),
        part("Exhaust", "cylinder", (0.1, 0.6, 0.1), ROBOT_STEEL, (0.18, 0.45, -0.5), rotation=(80, 0, 0)),
        part("Fairing", "wedge", (0.4, 0.35, 0.3), frame, (0, 1.05, 0.72), detail=True),
        part("Screen", "box", (0.3, 0.2, 0.03), GLASS, (0, 1.28, 0.66), rotation=(-25, 0, 0), emission=GLASS_GLOW, detail=True),
        part("Fender", "box", (0.2, 0.05, 0.5), frame, (0, 0.78, 0.8), detail=True),
        part("Taillight", "box", (0.14, 0.08, 0.04), TAIL, (0, 0.98, -0.64), emission=(0.9, 0.05, 0.02), detail=True),
        beams(0.95, 0.85, 1.0, reach=10.0),
    ]


def helicopter_model():
    green = (0.25, 0.45, 0.25)
    rotor = group("Rotor", (0, 1.25, 0), [
        part("Mast", "cylinder", (0.15, 0.35, 0.15), (0.2, 0.2, 0.2), (0, -0.1, 0)),
        part("BladeA", "box", (9.0, 0.05, 0.35), (0.12, 0.12, 0.12)),
        part("BladeB", "box", (0.35, 0.05, 9.0), (0.12, 0.12, 0.12)),
    ], components=[{"type": "Spinner", "speed": 900}])
    tail_rotor = group("TailRotor", (0.25, 0.55, -4.6), [
        part("BladeA", "box", (0.05, 1.6, 0.2), (0.12, 0.12, 0.12)),
    ], components=[{"type": "Spinner", "axis": [1, 0, 0], "speed": 1500}])
    return [
        part("Cabin", "sphere", (2.0, 1.9, 3.2), green, (0, 0.1, 0.3)),
        part("Glass", "sphere", (1.6, 1.2, 1.6), (0.5, 0.75, 0.9), (0, 0.3, 1.3), emission=(0.05, 0.1, 0.15)),
        part("Boom", "cylinder", (0.45, 4.2, 0.45), green, (0, 0.45, -2.6), rotation=(90, 0, 0)),
        part("Fin", "wedge", (0.1, 1.2, 0.8), green, (0, 1.0, -4.5)),
        part("SkidL", "box", (0.12, 0.1, 3.2), (0.2, 0.2, 0.2), (-0.8, -1.0, 0.2)),
        part("SkidR", "box", (0.12, 0.1, 3.2), (0.2, 0.2, 0.2), (0.8, -1.0, 0.2)),
        part("StrutL", "box", (0.08, 0.5, 0.08), (0.2, 0.2, 0.2), (-0.7, -0.75, 0.2)),
        part("StrutR", "box", (0.08, 0.5, 0.08), (0.2, 0.2, 0.2), (0.7, -0.75, 0.2)),
        part("Pods", "cylinder", (0.3, 1.2, 0.3), (0.3, 0.3, 0.3), (1.2, -0.3, 0.5), rotation=(90, 0, 0)),
        part("PodsL", "cylinder", (0.3, 1.2, 0.3), (0.3, 0.3, 0.3), (-1.2, -0.3, 0.5), rotation=(90, 0, 0), detail=True),
        part("Stub", "box", (2.6, 0.08, 0.4), green, (0, -0.2, 0.5), detail=True),
        part("Stabiliser", "box", (1.6, 0.06, 0.4), green, (0, 0.45, -3.9), detail=True),
        part("Engine", "box", (0.9, 0.35, 1.4), (0.2, 0.32, 0.2), (0, 1.0, -0.3), detail=True),
        part("NoseLight", "sphere", (0.2, 0.2, 0.2), HEAD, (0, -0.5, 1.8), emission=(1, 1, 0.8), detail=True),
        part("Beacon", "sphere", (0.14, 0.14, 0.14), TAIL, (0, 1.35, -4.6), emission=(1, 0.1, 0.05), detail=True),
        rotor,
        tail_rotor,
    ]


def plane_model():
    silver = (0.78, 0.8, 0.85)
    accent = (0.15, 0.3, 0.7)
    return [
        part("Fuselage", "capsule", (1.3, 8.0, 1.3), silver, (0, 0, 0), rotation=(90, 0, 0)),
        part("Nose", "cone", (1.0, 1.4, 1.0), accent, (0, 0, 4.5), rotation=(90, 0, 0)),
        part("Canopy", "sphere", (0.9, 0.7, 1.8), (0.4, 0.65, 0.9), (0, 0.6, 1.8), emission=(0.05, 0.1, 0.15)),
        part("Wings", "box", (11.0, 0.15, 2.0), silver, (0, -0.1, 0.2)),
        part("WingTipL", "box", (0.6, 0.16, 2.02), accent, (-5.2, -0.1, 0.2)),
        part("WingTipR", "box", (0.6, 0.16, 2.02), accent, (5.2, -0.1, 0.2)),
        part("Stabiliser", "box", (4.0, 0.1, 1.0), silver, (0, 0.1, -3.6)),
        part("Fin", "wedge", (0.15, 1.8, 1.4), accent, (0, 1.0, -3.5), rotation=(0, 180, 0)),
        part("Engine", "cylinder", (0.7, 0.5, 0.7), (0.25, 0.25, 0.28), (0, 0, -4.1), rotation=(90, 0, 0)),
        part("Exhaust", "cone", (0.6, 0.8, 0.6), (1, 0.55, 0.15), (0, 0, -4.7), rotation=(-90, 0, 0), emission=(1, 0.45, 0.05)),
        part("CanopyFrame", "box", (0.08, 0.12, 1.7), (0.2, 0.2, 0.22), (0, 0.93, 1.8), detail=True),
        part("LightL", "sphere", (0.2, 0.2, 0.2), (0.1, 1, 0.2), (-5.5, -0.1, 0.2), emission=(0.1, 1, 0.2), detail=True),
        part("LightR", "sphere", (0.2, 0.2, 0.2), (1, 0.1, 0.1), (5.5, -0.1, 0.2), emission=(1, 0.1, 0.1), detail=True),
        part("Roundel", "cylinder", (0.9, 0.02, 0.9), accent, (-3.6, 0.0, 0.2), detail=True),
        part("RoundelR", "cylinder", (0.9, 0.02, 0.9), accent, (3.6, 0.0, 0.2), detail=True),
        # A propeller on the nose, turning.
        group("Propeller", (0, 0, 5.3), [
            part("Spinner", "cone", (0.45, 0.5, 0.45), ROBOT_STEEL, (0, 0, 0.15), rotation=(90, 0, 0)),
            part("BladeA", "box", (0.18, 2.6, 0.06), (0.12, 0.12, 0.12)),
            part("BladeB", "box", (2.6, 0.18, 0.06), (0.12, 0.12, 0.12)),
        ], components=[{"type": "Spinner", "axis": [0, 0, 1], "speed": 1800}]),
    ]


def player_car_model():
    return car_model((0.95, 0.45, 0.05), sporty=True)


def soldier_model():
    khaki = (0.35, 0.4, 0.22)
    return [
        part("Legs", "box", (0.45, 0.9, 0.3), (0.25, 0.28, 0.18), (0, 0.45, 0)),
        part("Body", "box", (0.6, 0.7, 0.35), khaki, (0, 1.25, 0)),
        part("Head", "sphere", (0.32, 0.34, 0.32), (0.85, 0.7, 0.55), (0, 1.8, 0)),
        part("Helmet", "sphere", (0.36, 0.2, 0.36), khaki, (0, 1.92, 0)),
        part("Gun", "box", (0.1, 0.12, 0.9), (0.1, 0.1, 0.1), (0.3, 1.3, 0.45)),
        part("Visor", "box", (0.28, 0.08, 0.05), (0.1, 0.1, 0.1), (0, 1.84, 0.16), emission=(0.25, 0.2, 0.05), detail=True),
        part("Pack", "box", (0.45, 0.5, 0.2), (0.28, 0.3, 0.18), (0, 1.3, -0.26), detail=True),
        part("ArmL", "box", (0.14, 0.55, 0.16), khaki, (-0.38, 1.25, 0.1), rotation=(-40, 0, 0), detail=True),
        part("ArmR", "box", (0.14, 0.55, 0.16), khaki, (0.38, 1.25, 0.1), rotation=(-60, 0, 0), detail=True),
        part("Boots", "box", (0.5, 0.15, 0.38), (0.12, 0.1, 0.08), (0, 0.075, 0.04), detail=True),
    ]


# --- the city -----------------------------------------------------------------------------------
def streets():
    # Street centre lines across the city; the ring road is the one at +-90.
    n = int(CITY_HALF // STREET_PITCH)
    return [k * STREET_PITCH for k in range(-n, n + 1)]


def buildings(rng):
    centers, sizes, colours = [], [], []
    lines = streets()
    for i in range(len(lines) - 1):
        for j in range(len(lines) - 1):
            x0, x1, z0, z1 = lines[i], lines[i + 1], lines[j], lines[j + 1]
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            if abs(cx) < RING and abs(cz) < RING:
                continue  # the plaza
            # Two or four buildings to a block, of different heights.
            span = STREET_PITCH - STREET_WIDTH - 2
            split = rng.random() < 0.5
            pieces = [(cx - span / 4, cz, span / 2 - 1, span), (cx + span / 4, cz, span / 2 - 1, span)] if split else [
                (cx - span / 4, cz - span / 4, span / 2 - 1, span / 2 - 1), (cx + span / 4, cz - span / 4, span / 2 - 1, span / 2 - 1),
                (cx - span / 4, cz + span / 4, span / 2 - 1, span / 2 - 1), (cx + span / 4, cz + span / 4, span / 2 - 1, span / 2 - 1)]
            for (bx, bz, w, d) in pieces:
                far = max(abs(bx), abs(bz))
                h = rng.uniform(8, 18) if far < 130 else rng.uniform(12, 45)
                centers.append(vec(bx, h / 2, bz))
                sizes.append(vec(w, h, d))
    return centers, sizes


def road_strips():
    # Flat on the ground, so they cast no shadow worth drawing: left out of the shadow map, where
    # every one of them would cover it edge to edge.
    out = []
    length = 2 * CITY_HALF + STREET_WIDTH
    asphalt = (0.16, 0.16, 0.18)
    for k, c in enumerate(streets()):
        width = ROAD_WIDTH if abs(abs(c) - RING) < 1 else STREET_WIDTH
        out.append(part("StreetX%d" % k, "box", (length, 0.04, width), asphalt, (0, 0.02, c), shadows=False))
        out.append(part("StreetZ%d" % k, "box", (width, 0.04, length), asphalt, (c, 0.021, 0), shadows=False))
    # Lane markings on the ring road.
    white = (0.9, 0.9, 0.85)
    for s in (-1, 1):
        out.append(part("LineX%d" % (s + 1), "box", (2 * RING, 0.05, 0.25), white, (0, 0.03, s * RING), shadows=False))
        out.append(part("LineZ%d" % (s + 1), "box", (0.25, 0.05, 2 * RING), white, (s * RING, 0.031, 0), shadows=False))
    out.append(part("Plaza", "box", (2 * RING - ROAD_WIDTH, 0.03, 2 * RING - ROAD_WIDTH), (0.55, 0.53, 0.5), (0, 0.015, 0), shadows=False))
    return out



# --- the city's detail ---------------------------------------------------------------------------
# Drawn only: each set is a switched-off StaticBoxSet (no physics, nothing play reads) with a
# BoxSetRenderer beside it, so thousands of small boxes cost one component each set and go into the
# renderer's one instanced draw per shape. Flat colour per box, no textures: the detail is in the
# vertices. All of it is part of the fuller look.
# The facades follow the lit windows' grid (LitWindows in the night's environment): a window row
# every FLOOR_HEIGHT from FIRST_FLOOR, windows spread at about WINDOW_PITCH along each wall.
FIRST_FLOOR = 3.0
FLOOR_HEIGHT = 4.0
WINDOW_PITCH = 3.2
WINDOW_GAP = 1.9  # the opening between two piers, a little wider than a lit window (1.7 m)
PAVEMENT = 0.1  # the sidewalks' height over the ground
SIDEWALK = 1.5  # how far a sidewalk reaches out over the street's edge, clear of the lanes


def shade(c, f):
    return tuple(min(1.0, x * f) for x in c)


def drawn_set(name, boxes, color, mesh_name="box", emission=None):
    # boxes: (center, size) pairs.
    r_ = {"type": "BoxSetRenderer", "color": vec(*color), "castShadows": False, "detail": True}
    if mesh_name != "box":
        r_["mesh"] = mesh_name
    if emission:
        r_["emission"] = vec(*emission)
    return group(name, components=[
        {"type": "StaticBoxSet", "enabled": False, "centers": [vec(*c) for c, _ in boxes], "sizes": [vec(*z) for _, z in boxes]},
        r_])


def window_cells(across):
    # Where the piers between windows stand along a wall `across` long: the same cells the lit
    # windows are centred in.
    count = max(1, int(across / WINDOW_PITCH))
    return count, across / count


def facades(centers, sizes, palette):
    rng = random.Random(23)
    piers, ledges, plinths, feet, parapets = ([[] for _ in palette] for _ in range(5))
    glass, roofs, units, tanks, tank_bases = [], [], [], [], []
    for b, (c, s) in enumerate(zip(centers, sizes)):
        k = b % len(palette)
        cx, cz = c[0], c[2]
        w, h, d = s
        # Window rows: one band of glass round the building for each floor.
        floor = FIRST_FLOOR
        while floor <= h - 2.0:
            glass.append(((cx, floor, cz), (w + 0.06, 1.6, d + 0.06)))
            if floor + 2.0 < h - 1.0:
                ledges[k].append(((cx, floor + 2.0, cz), (w + 0.24, 0.22, d + 0.24)))
            floor += FLOOR_HEIGHT
        top = h - 0.3
        if FIRST_FLOOR <= h - 2.0:
            # Piers split the bands into windows: a thin slab on each wall (one box through the
            # building would have the rasteriser cover its inside for nothing).
            for across, along_x in ((d, False), (w, True)):
                count, cell = window_cells(across)
                pier = max(0.6, cell - WINDOW_GAP)
                out = (w if not along_x else d) / 2 + 0.03
                for i in range(count + 1):
                    wide = pier / 2 if i in (0, count) else pier
                    at = -across / 2 + i * cell + (wide / 2 if i == 0 else -wide / 2 if i == count else 0)
                    for side in (-1, 1):
                        if along_x:
                            piers[k].append(((cx + at, top / 2, cz + side * out), (wide, top, 0.1)))
                        else:
                            piers[k].append(((cx + side * out, top / 2, cz + at), (0.1, top, wide)))
        # The feet of the walls darkest, lighter a little higher: the shade of the ground.
        feet[k].append(((cx, 0.25, cz), (w + 0.28, 0.5, d + 0.28)))
        plinths[k].append(((cx, 0.75, cz), (w + 0.26, 0.5, d + 0.26)))
        # The roof: a parapet round its edge, a darker membrane, machines and on some a tank.
        t = 0.35
        for (ox, oz, sx, sz) in ((0, d / 2 - t / 2, w + 0.2, t), (0, -d / 2 + t / 2, w + 0.2, t),
                                 (w / 2 - t / 2, 0, t, d), (-w / 2 + t / 2, 0, t, d)):
            parapets[k].append(((cx + ox, h + 0.3, cz + oz), (sx + 0.1 * (sz == t), 0.9, sz + 0.1 * (sx == t))))
        roofs.append(((cx, h + 0.01, cz), (w - 0.5, 0.04, d - 0.5)))
        for _ in range(rng.randint(1, 3)):
            ux, uz = rng.uniform(-w / 2 + 2, w / 2 - 2), rng.uniform(-d / 2 + 2, d / 2 - 2)
            units.append(((cx + ux, h + 0.5, cz + uz), (rng.choice((1.4, 1.8, 2.4)), 1.0, rng.choice((1.2, 1.6)))))
        if h > 20 and rng.random() < 0.45:
            tx, tz = rng.uniform(-w / 2 + 3, w / 2 - 3), rng.uniform(-d / 2 + 3, d / 2 - 3)
            tank_bases.append(((cx + tx, h + 0.6, cz + tz), (2.6, 1.2, 2.6)))
            tanks.append(((cx + tx, h + 2.6, cz + tz), (2.8, 2.8, 2.8)))
    sets = [drawn_set("WindowRows", glass, (0.17, 0.21, 0.27)),
            drawn_set("RoofTops", roofs, (0.3, 0.3, 0.31)),
            drawn_set("RoofUnits", units, (0.68, 0.69, 0.7)),
            drawn_set("TankStands", tank_bases, (0.22, 0.2, 0.2)),
            drawn_set("WaterTanks", tanks, (0.45, 0.33, 0.24), "cylinder")]
    for k, colour in enumerate(palette):
        sets += [drawn_set("Piers%d" % k, piers[k], shade(colour, 1.08)),
                 drawn_set("Ledges%d" % k, ledges[k], shade(colour, 0.8)),
                 drawn_set("Parapets%d" % k, parapets[k], shade(colour, 0.9)),
                 drawn_set("WallFoot%d" % k, feet[k], shade(colour, 0.5)),
                 drawn_set("Plinth%d" % k, plinths[k], shade(colour, 0.72))]
    return sets


def road_width(c):
    return ROAD_WIDTH if abs(abs(c) - RING) < 1 else STREET_WIDTH


def streetscape(centers, sizes):
    lines = streets()
    curbs, walks, shade_far, shade_near, dashes, zebra, bins, benches = [], [], [], [], [], [], [], []
    for i in range(len(lines) - 1):
        for j in range(len(lines) - 1):
            x0, x1, z0, z1 = lines[i], lines[i + 1], lines[j], lines[j + 1]
            if abs((x0 + x1) / 2) < RING and abs((z0 + z1) / 2) < RING:
                continue  # the plaza
            # A raised sidewalk over the block and the edge of the streets round it, its kerb a
            # lighter stone.
            ax, bx = x0 + road_width(x0) / 2 - SIDEWALK, x1 - road_width(x1) / 2 + SIDEWALK
            az, bz = z0 + road_width(z0) / 2 - SIDEWALK, z1 - road_width(z1) / 2 + SIDEWALK
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            curbs.append(((mx, PAVEMENT / 2, mz), (bx - ax, PAVEMENT, bz - az)))
            walks.append(((mx, PAVEMENT + 0.005, mz), (bx - ax - 0.6, 0.01, bz - az - 0.6)))
            # Litter bins and benches on the sidewalks facing the plaza, against the kerb's inner
            # edge, where nothing drives.
            if max(abs(mx), abs(mz)) < 140:
                for (px, pz, along_x) in ((mx, az + 0.8, True), (mx, bz - 0.8, True), (ax + 0.8, mz, False), (bx - 0.8, mz, False)):
                    off = 7.0
                    bins.append(((px + (off if along_x else 0), PAVEMENT + 0.45, pz + (0 if along_x else off)), (0.6, 0.9, 0.6)))
                    benches.append(((px - (off if along_x else 0), PAVEMENT + 0.25, pz - (0 if along_x else off)),
                                    (1.8, 0.5, 0.55) if along_x else (0.55, 0.5, 1.8)))
    # The shade at the buildings' feet on the sidewalk: a dark rim, a lighter one round it.
    for c, s in zip(centers, sizes):
        shade_near.append(((c[0], PAVEMENT + 0.02, c[2]), (s[0] + 1.0, 0.01, s[2] + 1.0)))
        shade_far.append(((c[0], PAVEMENT + 0.015, c[2]), (s[0] + 2.4, 0.01, s[2] + 2.4)))
    # Dashed centre lines on every street but the ring road (it has its solid line), between the
    # crossings.
    for c in lines:
        if abs(abs(c) - RING) < 1:
            continue
        for i in range(len(lines) - 1):
            a = lines[i] + road_width(lines[i]) / 2 + 5
            b = lines[i + 1] - road_width(lines[i + 1]) / 2 - 5
            t = a
            while t + 3 <= b:
                dashes.append(((t + 1.5, 0.05, c), (3, 0.02, 0.2)))
                dashes.append(((c, 0.051, t + 1.5), (0.2, 0.02, 3)))
                t += 7.5
    # Zebra crossings on each way into the crossings on the ring road and round the blocks near it.
    for x in lines:
        for z in lines:
            if not (RING - 1 <= max(abs(x), abs(z)) <= 181):
                continue
            for (dx, dz) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                # The road this way runs along x when dx != 0; its width is that of the street at z.
                width = road_width(z) if dx else road_width(x)
                reach = (road_width(x) if dx else road_width(z)) / 2 + 2.2
                n = int((width - 2 * SIDEWALK - 0.6) / 1.6)
                for k in range(n):
                    o = -(n - 1) * 0.8 + k * 1.6
                    if dx:
                        zebra.append(((x + dx * reach, 0.052, z + o), (2.8, 0.02, 0.8)))
                    else:
                        zebra.append(((x + o, 0.053, z + dz * reach), (0.8, 0.02, 2.8)))
    # Shade on the ground under the park's trees and round the fountain.
    on_lawn = [abs(x) < 30 and 12 < z < 72 for x, z in TREES]
    lawn_shade = [((x, 0.068, z), (4.2, 0.01, 4.2)) for (x, z), lawn in zip(TREES, on_lawn) if lawn]
    paving_shade = [((x, 0.036, z), (4.2, 0.01, 4.2)) for (x, z), lawn in zip(TREES, on_lawn) if not lawn]
    paving_shade.append(((0, 0.036, 0), (12.5, 0.01, 12.5)))
    white = (0.88, 0.88, 0.84)
    return [drawn_set("LawnShade", lawn_shade, (0.2, 0.36, 0.17), "cylinder"),
            drawn_set("PavingShade", paving_shade, (0.4, 0.39, 0.37), "cylinder"),
            drawn_set("Kerbs", curbs, (0.66, 0.65, 0.62)),
            drawn_set("Sidewalks", walks, (0.5, 0.5, 0.5)),
            drawn_set("WallShadeFar", shade_far, (0.4, 0.4, 0.41)),
            drawn_set("WallShadeNear", shade_near, (0.3, 0.3, 0.31)),
            drawn_set("CentreLines", dashes, white),
            drawn_set("Crossings", zebra, white),
            drawn_set("Bins", bins, (0.16, 0.3, 0.2)),
            drawn_set("Benches", benches, (0.42, 0.3, 0.2))]


# The park's trees, clear of the view behind the robot at its start.
TREES = [(-25, 25), (25, 25), (-25, 60), (25, 60), (-60, 0), (60, 0), (-35, -60), (-60, -60), (60, 60)]


def square(half):
    # Corner points of a square loop, anticlockwise seen from above (+z forward, +x right).
    return [(-half, -half), (-half, half), (half, half), (half, -half)]


def along(points, count, offset=0.0):
    # `count` positions spread evenly round a closed loop, with the heading of each.
    segs = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        segs.append((a, b, math.dist(a, b)))
    total = sum(s[2] for s in segs)
    out = []
    for k in range(count):
        t = (offset + k * total / count) % total
        for a, b, length in segs:
            if t <= length:
                f = t / length
                x, z = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
                heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
                out.append(((x, z), heading))
                break
            t -= length
    return out


def route(name, corners, prefab, count, offset=0.0):
    # The spawner places `count` copies of `prefab` on the loop; they drive round its points.
    spots = along(corners, count, offset)
    return group(name, (0, 0, 0), [
        {"name": "Point%d" % i, "position": vec(x, 0, z)} for i, (x, z) in enumerate(corners)
    ], components=[{
        "type": "TemplateSpawner",
        "prefab": {"template": prefab},
        "points": [vec(x, 0, z) for (x, z), _ in spots],
        "headings": [r(h) for _, h in spots],
    }])


def reversed_loop(corners):
    return list(reversed(corners))


def city(rng):
    centers, sizes = buildings(rng)
    grey = [(0.62, 0.6, 0.58), (0.5, 0.52, 0.56), (0.72, 0.66, 0.56), (0.44, 0.46, 0.5), (0.66, 0.68, 0.7), (0.58, 0.5, 0.44)]
    lane = 3.0
    traffic = group("Traffic", children=[
        # The ring road: two lanes, one each way.
        route("RingInner", square(RING - lane), "TrafficCarA", 7),
        route("RingOuter", reversed_loop(square(RING + lane)), "TrafficCarB", 7, offset=20),
        # Two streets across the plaza and out to the second ring of blocks, as long loops.
        route("CrossNorthSouth", [(lane, -180), (lane, 180), (-lane, 180), (-lane, -180)], "TrafficCarC", 5, offset=40),
        route("CrossEastWest", [(-180, -lane), (-180, lane), (180, lane), (180, -lane)], "TrafficCarD", 5, offset=10),
        # A quieter loop round the second ring of blocks.
        route("OuterLoop", square(180 + lane), "TrafficCarE", 6),
    ])
    trucks = group("MonsterTrucks", children=[
        # Parked at the plaza's corners and sides: targets a newcomer finds at once.
        group("Parked", components=[{
            "type": "TemplateSpawner", "prefab": {"template": "MonsterTruckA"},
            "points": [vec(x, 0, z) for x, z in [(-45, 45), (45, 45), (-45, -45), (45, -45)]],
            "headings": [45, -45, 135, -135],
        }]),
        route("TruckLoop", square(135), "MonsterTruckB", 4),
        route("TruckRing", reversed_loop(square(RING - lane)), "MonsterTruckC", 2, offset=100),
    ])
    thick = 20.0
    # The edge walls reach from under the fall floor to above the flight ceiling: whatever height
    # a form crosses the edge at, it fails the level.
    bottom, top = FALL_FLOOR - 10, CEILING + 50
    mid, tall = (bottom + top) / 2, top - bottom
    fail = []
    for name, pos, size in [("EdgeNorth", (0, mid, EDGE + thick / 2), (2 * EDGE + 2 * thick, tall, thick)),
                            ("EdgeSouth", (0, mid, -EDGE - thick / 2), (2 * EDGE + 2 * thick, tall, thick)),
                            ("EdgeEast", (EDGE + thick / 2, mid, 0), (thick, tall, 2 * EDGE)),
                            ("EdgeWest", (-EDGE - thick / 2, mid, 0), (thick, tall, 2 * EDGE))]:
        fail.append({"name": name, "position": vec(*pos),
                     "components": [{"type": "BoxCollider", "isTrigger": True, "size": vec(*size)}, {"type": "MissionFail"}]})
    kerb = (0.7, 0.7, 0.68)
    return group("City", children=[
        group("Buildings", components=[
            {"type": "StaticBoxSet", "centers": centers, "sizes": sizes},
            {"type": "BoxSetRenderer", "colors": [vec(*c) for c in grey]},
        ]),
        group("Roads", children=road_strips()),
        group("Facades", children=facades(centers, sizes, grey)),
        group("Streetscape", children=streetscape(centers, sizes)),
        group("Park", children=[
            part("Lawn", "box", (60, 0.06, 60), (0.3, 0.55, 0.25), (0, 0.03, 30 + 12), shadows=False),
            part("Fountain", "cylinder", (10, 0.8, 10), kerb, (0, 0.4, 0)),
            part("Water", "cylinder", (9, 0.1, 9), (0.25, 0.5, 0.8), (0, 0.8, 0), emission=(0.02, 0.06, 0.1)),
            part("Spout", "cylinder", (0.8, 3, 0.8), kerb, (0, 1.5, 0)),
        ] + [part("Tree%d" % i, "cone", (3, 6, 3), (0.15, 0.45, 0.2), (x, 3.5, z),
                  children=[part("Trunk", "cylinder", (0.5, 2, 0.5), (0.4, 0.28, 0.15), (0, -3.5, 0))])
             for i, (x, z) in enumerate(TREES)]),
        traffic,
        trucks,
        group("Edge", components=[{"type": "FlightCeiling", "height": CEILING}], children=fail),
    ])


# --- environments -------------------------------------------------------------------------------
def lamp_posts():
    # Along both sides of the ring road and the two streets that cross the plaza, each with an arm
    # reaching over the road and a pool of warm light on the road under its lamp.
    edge = RING + ROAD_WIDTH / 2 + 1
    spots = []  # (x, z, arm x, arm z)
    for s in (-1, 1):
        for t in range(-80, 81, 40):
            spots += [(t, s * edge, 0, -2.2 * s), (s * edge, t, -2.2 * s, 0)]
        for t in range(120, 181, 30):
            for side in (-1, 1):
                kerb = side * (STREET_WIDTH / 2 + 1)
                spots += [(kerb, s * t, -2.2 * side, 0), (s * t, kerb, 0, -2.2 * side)]
    posts = []
    for k, (x, z, out_x, out_z) in enumerate(spots):
        posts.append(part("Lamp%d" % k, "cylinder", (0.25, 6, 0.25), (0.2, 0.2, 0.22), (x, 3, z), children=[
            part("Arm", "box", (abs(out_x) + 0.15, 0.12, abs(out_z) + 0.15), (0.2, 0.2, 0.22), (out_x / 2, 2.95, out_z / 2), detail=True),
            part("Light", "sphere", (0.9, 0.5, 0.9), (1, 0.85, 0.5), (out_x, 2.8, out_z), emission=(1.0, 0.8, 0.4)),
            part("Pool", "cylinder", (11, 0.02, 11), (1.0, 0.78, 0.42), (out_x * 1.8, -2.93, out_z * 1.8), emission=(0.6, 0.45, 0.22),
                 transparency=0.5, shadows=False, detail=True),
        ]))
    return posts


ENVIRONMENTS = {
    "Env1": dict(comment="Day: a clear blue sky, high sun, green ground.",
                 sun=dict(rotation=(50, -35, 0), color=(1, 0.97, 0.9), intensity=1.0, ambient=(0.38, 0.42, 0.48)),
                 fog=dict(color=(0.72, 0.82, 0.92), start=120, end=700), ground=(0.34, 0.45, 0.28)),
    "Env2": dict(comment="Dusk: a low warm sun, long shadows, violet haze.",
                 sun=dict(rotation=(7, 160, 0), color=(1, 0.62, 0.32), intensity=1.1, ambient=(0.33, 0.26, 0.36), reach=120,
                          disc=(1.0, 0.62, 0.3)),
                 fog=dict(color=(0.85, 0.55, 0.45), start=80, end=550), ground=(0.35, 0.33, 0.25)),
    "Env3": dict(comment="Night: moonlight, lit windows, street lamps with pools of light on the roads and "
                         "headlights on the traffic.",
                 sun=dict(rotation=(55, 150, 0), color=(0.6, 0.66, 0.95), intensity=0.5, ambient=(0.2, 0.22, 0.33)),
                 fog=dict(color=(0.06, 0.08, 0.16), start=60, end=420), ground=(0.16, 0.2, 0.18), lamps=True),
    "Env4": dict(comment="Snow: white ground and roofs under a pale, misty sky, and snow falling.",
                 sun=dict(rotation=(35, -60, 0), color=(0.95, 0.97, 1.0), intensity=0.85, ambient=(0.55, 0.58, 0.65)),
                 fog=dict(color=(0.86, 0.88, 0.92), start=40, end=420), ground=(0.92, 0.94, 0.97), snow=True),
}


def environment(name, env, roofs):
    sun = env["sun"]
    children = [
        {"name": "Sun", "rotation": vec(*sun["rotation"]), "components": [dict({
            "type": "DirectionalLight", "color": vec(*sun["color"]), "intensity": sun["intensity"], "ambient": vec(*sun["ambient"])},
            **({"shadowDistance": sun["reach"]} if "reach" in sun else {}))] + (
            [{"type": "SunDisc", "color": vec(*sun["disc"]), "detail": True}] if "disc" in sun else [])},
        {"name": "Fog", "components": [{"type": "Fog", "color": vec(*env["fog"]["color"]), "start": env["fog"]["start"], "end": env["fog"]["end"]}]},
        part("Ground", "box", (1000, 0.02, 1000), env["ground"], (0, -0.005, 0), shadows=False),
    ]
    if env.get("lamps"):
        children.append(group("Lamps", children=lamp_posts()))
        # Laid out when the level starts (LitWindows), from the buildings; drawn only: the set is
        # switched off, so its boxes never enter the physics world.
        warm = [(1.0, 0.85, 0.55), (1.0, 0.95, 0.8), (0.75, 0.85, 1.0), (1.0, 0.75, 0.4), (1.0, 0.88, 0.6)]
        children.append(group("Windows", components=[
            {"type": "StaticBoxSet", "enabled": False},
            {"type": "LitWindows", "litShare": 0.3, "firstFloor": FIRST_FLOOR, "floorHeight": FLOOR_HEIGHT, "pitch": WINDOW_PITCH,
             "topFloor": 46},
            {"type": "BoxSetRenderer", "mesh": "plane", "colors": [vec(*c) for c in warm], "emission": [1.0, 0.85, 0.5],
             "castShadows": False, "detail": True}]))
    if env.get("snow"):
        children.append(group("SnowRoofs", components=[
            {"type": "StaticBoxSet", "centers": [vec(c[0], c[1] * 2 + 0.3, c[2]) for c in roofs[0]],
             "sizes": [vec(s[0] + 0.4, 0.6, s[2] + 0.4) for s in roofs[1]]},
            {"type": "BoxSetRenderer", "color": [0.96, 0.97, 1.0]}]))
        # Snow over the plaza's paving and the park's lawn (the roads stay cleared, dark), and on
        # the trees.
        plaza = 2 * RING - ROAD_WIDTH
        children.append(group("SnowCover", children=[
            part("PlazaSnow", "box", (plaza, 0.006, plaza), (0.93, 0.95, 0.98), (0, 0.034, 0), shadows=False),
            part("LawnSnow", "box", (60, 0.006, 60), (0.95, 0.96, 0.99), (0, 0.064, 42), shadows=False),
            part("Ice", "cylinder", (9, 0.02, 9), (0.75, 0.85, 0.95), (0, 0.86, 0)),
        ] + [part("SnowCap%d" % i, "cone", (2.4, 3.2, 2.4), (0.96, 0.97, 1.0), (x, 5.2, z)) for i, (x, z) in enumerate(TREES)]))
        children.append({"name": "Snowfall", "position": [0, 0, 0], "components": [
            {"type": "SnowFall", "flakes": 900, "extent": 60, "height": 24, "flakeSize": 0.32, "detail": True}]})
        children.append(group("Drifts", children=[
            part("Drift%d" % i, "sphere", (14, 2.5, 9), (0.95, 0.96, 0.99), (x, 0, z))
            for i, (x, z) in enumerate([(-60, 70), (65, -60), (-70, -30), (40, 70), (70, 20)])]))
    return group(name, children=children)


def main():
    rng = random.Random(7)
    the_city = city(rng)
    write("City", the_city, "The city of the level scene: buildings, roads, a plaza with a park, traffic, monster trucks "
                            "and the fail volumes at its edge.")
    letters = "ABCDE"
    for i, letter in enumerate(letters):
        car = traffic_car(i, CAR_COLOURS[i])
        car["name"] = "TrafficCar" + letter
        write("TrafficCar" + letter, car, "A traffic car (tag TrafficCar) that drives round the road loop it is placed on.")
    for i, letter in enumerate("ABC"):
        truck = monster_truck(i, TRUCK_COLOURS[i])
        truck["name"] = "MonsterTruck" + letter
        write("MonsterTruck" + letter, truck, "A monster truck (tag tank); on a loop it drives, elsewhere it stays parked.")
    write("WreckModel", wreck_model(), "The wreck of a destroyed vehicle: its parts fly apart and are gone 3 s later.")
    for name, parts, comment in [
        ("RobotModel", robot_model(), "The robot: legs, arms and jet pack swing with its walk, flight and fire."),
        ("CarModel", player_car_model(), "The player's car: an orange sports car with a spoiler."),
        ("BikeModel", bike_model(), "The player's bike."),
        ("HelicopterModel", helicopter_model(), "The player's helicopter, its rotors turning."),
        ("PlaneModel", plane_model(), "The player's jet plane."),
        ("SoldierModel", soldier_model(), "An enemy soldier; it falls over when it dies."),
    ]:
        comps = {"RobotModel": [{"type": "RobotPose"}], "SoldierModel": [{"type": "SoldierPose"}],
                 "CarModel": [{"type": "WheelSpin", "radius": 0.36}],
                 "BikeModel": [{"type": "WheelSpin", "radius": 0.36, "maxSteer": 25}]}.get(name)
        # The robot stands twice a car's height, a giant among the traffic, as it is seen from
        # the follow camera far behind it.
        scale = (ROBOT_SCALE,) * 3 if name == "RobotModel" else None
        write(name, group(name, components=comps, children=parts, scale=scale), comment)
    buildings_box = the_city["children"][0]["components"][0]
    roofs = ([[c[0], c[1], c[2]] for c in buildings_box["centers"]], buildings_box["sizes"])
    for name, env in ENVIRONMENTS.items():
        write(name, environment(name, env, roofs), env["comment"] + " Spawned at the player controller when the level starts.")


if __name__ == "__main__":
    main()
