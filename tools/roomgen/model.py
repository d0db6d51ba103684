"""Turns an editable room description (tools/rooms/<room>.json) into plain primitives.

Frame of the description: metres, x east, y north, z up; the eye sits at `eye` (default
(0, 0, 1.6)). Everything here is pure Python so the layout can be computed and tested without
Blender; roomgen.blender_scene turns the primitives into a scene.
"""

import json
import os

from roomgen.fields import RoomError, check_look, material, need, number, vector
from roomgen.shapes import (FACINGS, Beam, Box, Cylinder, Lamp, Model, Plane, Sphere, distance,
                            hex_color)
from roomgen.walls import WALLS, build_door, build_shell, build_window, split_wall

__all__ = ["Beam", "Box", "Cylinder", "Lamp", "Model", "Plane", "Room", "RoomError", "Sphere", "distance",
           "hex_color", "load_room", "split_wall"]


class Room:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.eye = (0.0, 0.0, 1.6)
        self.materials = {}
        self.shapes = []
        self.lamps = []
        self.world_color = "#000000"
        self.exposure = 0.0
        self.tappables = []  # names in the order they were declared

    def add(self, shape):
        self.shapes.append(shape)
        if shape.tap and shape.tap not in self.tappables:
            self.tappables.append(shape.tap)


def _model(room, part, field, tap):
    ref = part["model"]
    if not isinstance(ref, str) or ref.count(":") != 1:
        raise RoomError(room.path, f"{field}.model", f"expected <catalog>:<key>, got {ref!r}")
    size = vector(need(part, "size", room.path, field), room.path, f"{field}.size")
    if min(size) <= 0:
        raise RoomError(room.path, f"{field}.size", "every side must be above zero")
    facing = part.get("facing", "south")
    if isinstance(facing, str):
        if facing not in FACINGS:
            raise RoomError(room.path, f"{field}.facing", f"unknown direction {facing!r}")
        facing = FACINGS[facing]
    facing = number(facing, room.path, f"{field}.facing")
    override = part.get("material")
    if override is not None:
        material(room, override, f"{field}.material")
    swaps = part.get("materials", {})
    for key, name in swaps.items():
        material(room, name, f"{field}.materials.{key}")
    return Model(ref, vector(need(part, "at", room.path, field), room.path, f"{field}.at"), size,
                 facing, override, swaps, float(part.get("wear", 0.0)), tap,
                 bool(part.get("shadow", True)))


def _part(room, part, field, tap):
    if "model" in part:
        return _model(room, part, field, tap)
    mat = material(room, part.get("material", "wood"), f"{field}.material")
    if "box" in part:
        shape = part["box"]
        if "min" in shape:
            lo = vector(shape["min"], room.path, f"{field}.box.min")
            hi = vector(shape["max"], room.path, f"{field}.box.max")
        else:
            c = vector(need(shape, "center", room.path, f"{field}.box"), room.path,
                        f"{field}.box.center")
            s = vector(need(shape, "size", room.path, f"{field}.box"), room.path,
                        f"{field}.box.size")
            lo = tuple(c[i] - s[i] / 2 for i in range(3))
            hi = tuple(c[i] + s[i] / 2 for i in range(3))
        if any(hi[i] <= lo[i] for i in range(3)):
            raise RoomError(room.path, f"{field}.box", "max must exceed min on every axis")
        return Box(lo, hi, mat, tap, part.get("hidden_from_rays", False))
    if "cylinder" in part:
        shape = part["cylinder"]
        return Cylinder(vector(need(shape, "base", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.base"),
                        number(need(shape, "radius", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.radius"),
                        number(need(shape, "height", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.height"), mat, shape.get("axis", "z"), tap)
    if "sphere" in part:
        shape = part["sphere"]
        return Sphere(vector(need(shape, "center", room.path, f"{field}.sphere"), room.path,
                              f"{field}.sphere.center"),
                      number(need(shape, "radius", room.path, f"{field}.sphere"), room.path,
                              f"{field}.sphere.radius"), mat, tap,
                      part.get("hidden_from_rays", False))
    if "beam" in part:
        shape = part["beam"]
        return Beam(vector(need(shape, "from", room.path, f"{field}.beam"), room.path,
                            f"{field}.beam.from"),
                    vector(need(shape, "to", room.path, f"{field}.beam"), room.path,
                            f"{field}.beam.to"),
                    number(shape.get("thickness", 0.03), room.path, f"{field}.beam.thickness"),
                    mat, tap)
    if "plane" in part:
        shape = part["plane"]
        facing = need(shape, "facing", room.path, f"{field}.plane")
        if facing not in WALLS + ("up", "down"):
            raise RoomError(room.path, f"{field}.plane.facing", f"unknown direction {facing!r}")
        return Plane(vector(need(shape, "center", room.path, f"{field}.plane"), room.path,
                             f"{field}.plane.center"),
                     vector(need(shape, "size", room.path, f"{field}.plane"), room.path,
                             f"{field}.plane.size", 2), facing, mat, tap)
    raise RoomError(room.path, field,
                    "a part needs one of box, beam, cylinder, sphere, plane, model")


def _stairs(room, shape, field):
    """A straight flight: `start` (x, y, z of the first step's front edge, centre), `direction`
    (north/south/east/west), `steps`, `rise`, `run`, `width`."""
    sx, sy, sz = vector(need(shape, "start", room.path, field), room.path, f"{field}.start")
    direction = shape.get("direction", "north")
    dx, dy = {"north": (0, 1), "south": (0, -1), "east": (1, 0), "west": (-1, 0)}[direction]
    steps = int(shape.get("steps", 10))
    rise = float(shape.get("rise", 0.17))
    run = float(shape.get("run", 0.28))
    width = float(shape.get("width", 1.1))
    mat = material(room, shape.get("material", "concrete"), f"{field}.material")
    for i in range(steps):
        a0, a1 = i * run, (i + 1) * run
        z1 = sz + (i + 1) * rise
        z0 = z1 - rise - 0.12 if i else sz - 0.12
        if dx:
            xs = sorted((sx + dx * a0, sx + dx * a1))
            room.add(Box((xs[0], sy - width / 2, z0), (xs[1], sy + width / 2, z1), mat))
        else:
            ys = sorted((sy + dy * a0, sy + dy * a1))
            room.add(Box((sx - width / 2, ys[0], z0), (sx + width / 2, ys[1], z1), mat))


def _repeats(shape, path, field):
    """Offsets of the copies asked for by an optional "repeat": {"count": n, "offset": [x,y,z]}."""
    repeat = shape.get("repeat")
    if not repeat:
        return [(0.0, 0.0, 0.0)]
    count = repeat.get("count", 1)
    if not isinstance(count, int) or count < 1:
        raise RoomError(path, f"{field}.repeat.count", "expected a whole number of at least 1")
    step = vector(need(repeat, "offset", path, f"{field}.repeat"), path,
                   f"{field}.repeat.offset")
    return [tuple(step[k] * n for k in range(3)) for n in range(count)]


def _shifted(shape, offset):
    if offset == (0.0, 0.0, 0.0):
        return shape

    def move(p):
        return tuple(p[k] + offset[k] for k in range(3))

    for attr in ("lo", "hi", "base", "center", "a", "b", "at"):
        if hasattr(shape, attr):
            setattr(shape, attr, move(getattr(shape, attr)))
    return shape


def load_room(path):
    """Reads and checks a room description; returns a Room full of primitives."""
    try:
        with open(path, encoding="utf-8") as handle:
            data = json.load(handle)
    except json.JSONDecodeError as fault:
        raise RoomError(path, f"line {fault.lineno}", fault.msg) from None
    name = need(data, "room", path, "")
    if os.path.splitext(os.path.basename(path))[0] != name:
        raise RoomError(path, "room", f"name {name!r} does not match the file name")
    room = Room(name, path)
    if "eye" in data:
        room.eye = vector(data["eye"], path, "eye")
    room.world_color = data.get("world", "#000000")
    room.exposure = float(data.get("exposure", 0.0))
    # Shared materials live beside the rooms in materials.json; a room may override any of them.
    shared = os.path.join(os.path.dirname(os.path.abspath(path)), "materials.json")
    materials = {}
    if os.path.exists(shared):
        with open(shared, encoding="utf-8") as handle:
            materials.update(json.load(handle))
    materials.update(data.get("materials", {}))
    for key, value in materials.items():
        if not isinstance(value, dict):
            raise RoomError(path, f"materials.{key}", "expected an object")
        check_look(path, key, value)
        room.materials[key] = value
    raw_bounds = need(data, "bounds", path, "")
    bounds = {k: number(need(raw_bounds, k, path, "bounds"), path, f"bounds.{k}")
              for k in ("west", "east", "south", "north", "height")}
    ex, ey, ez = room.eye
    if not (bounds["west"] < ex < bounds["east"] and bounds["south"] < ey < bounds["north"]
            and 0 < ez < bounds["height"]):
        raise RoomError(path, "eye", "the eye must be inside the room")
    openings = {}
    for i, door in enumerate(data.get("doors", [])):
        wall, opening = build_door(room, door, i, bounds)
        openings.setdefault(wall, []).append(opening)
    for i, win in enumerate(data.get("windows", [])):
        wall, opening = build_window(room, win, i, bounds)
        openings.setdefault(wall, []).append(opening)
    build_shell(room, data, bounds, openings)
    for i, obj in enumerate(data.get("objects", [])):
        field = f"objects[{i}]"
        tap = obj.get("name") if obj.get("tap", False) else None
        if obj.get("tap", False) and not tap:
            raise RoomError(path, f"{field}.name", "a tappable object needs a name")
        parts = need(obj, "parts", path, field)
        for copy in _repeats(obj, path, field):
            for j, part in enumerate(parts):
                room.add(_shifted(_part(room, part, f"{field}.parts[{j}]", tap), copy))
    for i, flight in enumerate(data.get("stairs", [])):
        field = f"stairs[{i}]"
        for copy in _repeats(flight, path, field):
            moved = dict(flight)
            start = vector(need(flight, "start", path, field), path, f"{field}.start")
            moved["start"] = [start[k] + copy[k] for k in range(3)]
            _stairs(room, moved, field)
    for i, lamp in enumerate(data.get("lamps", [])):
        field = f"lamps[{i}]"
        pos = vector(need(lamp, "pos", path, field), path, f"{field}.pos")
        room.lamps.append(Lamp(pos, number(lamp.get("power", 30), path, f"{field}.power"),
                               lamp.get("color", "#ffd8a8"), float(lamp.get("radius", 0.05))))
        if lamp.get("bulb", True):
            bulb = lamp.get("bulb_material", "bulb")
            if bulb not in room.materials:
                room.materials[bulb] = {"color": "#000000", "emission": lamp.get("color",
                                                                                 "#ffd8a8"),
                                        "strength": 6.0}
            room.add(Sphere(pos, float(lamp.get("bulb_radius", 0.035)), bulb, None, True))
    return room
