"""Turns an editable room description (tools/rooms/<room>.json) into plain primitives.

Frame of the description: metres, x east, y north, z up; the eye sits at `eye` (default
(0, 0, 1.6)). Everything here is pure Python so the layout can be computed and tested without
Blender; roomgen.blender_scene turns the primitives into a scene.
"""

import json
import math
import os

WALL_THICKNESS = 0.12
SLAB_THICKNESS = 0.15
FRAME_WIDTH = 0.07
FRAME_DEPTH = 0.03
DOOR_LEAF_DEPTH = 0.045
WALLS = ("north", "south", "east", "west")


class RoomError(ValueError):
    """A fault in a room description, naming the file and the field."""

    def __init__(self, path, field, message):
        super().__init__(f"{path}: {field}: {message}")


class Box:
    """An axis-aligned box, the building block of every room."""

    def __init__(self, lo, hi, material, tap=None, hidden_from_rays=False):
        self.lo = tuple(lo)
        self.hi = tuple(hi)
        self.material = material
        self.tap = tap
        self.hidden_from_rays = hidden_from_rays

    def corners(self):
        return [(x, y, z) for x in (self.lo[0], self.hi[0]) for y in (self.lo[1], self.hi[1])
                for z in (self.lo[2], self.hi[2])]


class Cylinder:
    """A vertical (or horizontal, axis 'x'/'y') cylinder."""

    def __init__(self, base, radius, height, material, axis="z", tap=None):
        self.base = tuple(base)
        self.radius = radius
        self.height = height
        self.material = material
        self.axis = axis
        self.tap = tap

    def corners(self):
        bx, by, bz = self.base
        r, h = self.radius, self.height
        ext = {"z": (r, r, h), "x": (h, r, r), "y": (r, h, r)}[self.axis]
        lo = {"z": (bx - r, by - r, bz), "x": (bx, by - r, bz - r), "y": (bx - r, by, bz - r)}
        lo = lo[self.axis]
        return [(lo[0] + dx * ext[0], lo[1] + dy * ext[1], lo[2] + dz * ext[2])
                for dx in (0, 1) for dy in (0, 1) for dz in (0, 1)]


class Sphere:
    def __init__(self, center, radius, material, tap=None, hidden_from_rays=False):
        self.center = tuple(center)
        self.radius = radius
        self.material = material
        self.tap = tap
        self.hidden_from_rays = hidden_from_rays

    def corners(self):
        cx, cy, cz = self.center
        r = self.radius
        return [(cx + dx * r, cy + dy * r, cz + dz * r) for dx in (-1, 1) for dy in (-1, 1)
                for dz in (-1, 1)]


class Plane:
    """A one-sided picture plane (paintings, screens, notes) facing `facing`."""

    def __init__(self, center, size, facing, material, tap=None):
        self.center = tuple(center)
        self.size = tuple(size)
        self.facing = facing
        self.material = material
        self.tap = tap

    def corners(self):
        cx, cy, cz = self.center
        w, h = self.size[0] / 2, self.size[1] / 2
        if self.facing in ("north", "south"):
            return [(cx + dx * w, cy, cz + dz * h) for dx in (-1, 1) for dz in (-1, 1)]
        if self.facing in ("east", "west"):
            return [(cx, cy + dx * w, cz + dz * h) for dx in (-1, 1) for dz in (-1, 1)]
        return [(cx + dx * w, cy + dz * h, cz) for dx in (-1, 1) for dz in (-1, 1)]


class Beam:
    """A square-section bar from point a to point b (rails, legs, hooks, hangers)."""

    def __init__(self, a, b, thickness, material, tap=None):
        self.a = tuple(a)
        self.b = tuple(b)
        self.thickness = thickness
        self.material = material
        self.tap = tap

    def frame(self):
        """Eight corner points of the bar."""
        d = [self.b[i] - self.a[i] for i in range(3)]
        length = math.sqrt(sum(c * c for c in d)) or 1.0
        d = [c / length for c in d]
        helper = (0.0, 0.0, 1.0) if abs(d[2]) < 0.9 else (1.0, 0.0, 0.0)
        u = _normalise(_cross(d, helper))
        v = _cross(d, u)
        r = self.thickness / 2
        points = []
        for end in (self.a, self.b):
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                points.append(tuple(end[i] + r * (su * u[i] + sv * v[i]) for i in range(3)))
        return points

    def corners(self):
        return self.frame()


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _normalise(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


class Lamp:
    def __init__(self, pos, power, color, radius):
        self.pos = tuple(pos)
        self.power = power
        self.color = color
        self.radius = radius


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


def _need(data, key, path, field):
    if key not in data:
        raise RoomError(path, f"{field}.{key}" if field else key, "missing")
    return data[key]


def _number(value, path, field):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise RoomError(path, field, f"expected a number, got {value!r}")
    return float(value)


def _vector(value, path, field, size=3):
    if not isinstance(value, list) or len(value) != size:
        raise RoomError(path, field, f"expected a list of {size} numbers, got {value!r}")
    return tuple(_number(v, path, f"{field}[{i}]") for i, v in enumerate(value))


def _material(room, name, field):
    if name not in room.materials:
        raise RoomError(room.path, field, f"unknown material {name!r}")
    return name


def split_wall(length, height, openings):
    """Pieces (a0, a1, z0, z1) of a wall around rectangular openings (a0, a1, z0, z1).

    `a` runs along the wall from 0 to `length`, z from the floor to `height`. The wall is cut into
    vertical strips at every opening edge; each strip keeps the spans between its openings, and
    neighbouring strips with the same spans merge again so the wall stays a few large boxes.
    """
    for i, (a0, a1, z0, z1) in enumerate(openings):
        if a0 < 0 or a1 > length or z0 < 0 or z1 > height or a1 <= a0 or z1 <= z0:
            raise ValueError(f"opening at {a0:.2f}-{a1:.2f} m leaves the wall")
        for b0, b1, y0, y1 in openings[i + 1:]:
            if a0 < b1 - 1e-6 and b0 < a1 - 1e-6 and z0 < y1 - 1e-6 and y0 < z1 - 1e-6:
                raise ValueError(f"openings overlap at {max(a0, b0):.2f} m")
    cuts = sorted({0.0, length} | {a for o in openings for a in (o[0], o[1])})
    strips = []
    for s0, s1 in zip(cuts, cuts[1:]):
        mid = (s0 + s1) / 2
        holes = sorted((z0, z1) for a0, a1, z0, z1 in openings if a0 < mid < a1)
        spans, cursor = [], 0.0
        for z0, z1 in holes:
            if z0 > cursor:
                spans.append((cursor, z0))
            cursor = z1
        if cursor < height:
            spans.append((cursor, height))
        if strips and strips[-1][2] == spans and abs(strips[-1][1] - s0) < 1e-9:
            strips[-1] = (strips[-1][0], s1, spans)
        else:
            strips.append((s0, s1, spans))
    return [(s0, s1, z0, z1) for s0, s1, spans in strips for z0, z1 in spans]


class _WallFrame:
    """Maps along-wall coordinate a and depth into the room (d > 0 inwards) onto x, y."""

    def __init__(self, wall, b):
        self.wall = wall
        self.b = b
        if wall in ("north", "south"):
            self.start, self.end = b["west"], b["east"]
        else:
            self.start, self.end = b["south"], b["north"]

    @property
    def length(self):
        return self.end - self.start

    def point(self, a, d):
        """Along-wall offset a (metres from the wall's start), depth d into the room."""
        b = self.b
        if self.wall == "north":
            return (self.start + a, b["north"] - d)
        if self.wall == "south":
            return (self.start + a, b["south"] + d)
        if self.wall == "east":
            return (b["east"] - d, self.start + a)
        return (b["west"] + d, self.start + a)

    def box(self, a0, a1, d0, d1, z0, z1, material, tap=None):
        p = self.point(a0, d0)
        q = self.point(a1, d1)
        return Box((min(p[0], q[0]), min(p[1], q[1]), z0), (max(p[0], q[0]), max(p[1], q[1]), z1),
                   material, tap)

    def facing(self):
        return {"north": "south", "south": "north", "east": "west", "west": "east"}[self.wall]


def _shell(room, data, bounds, openings_by_wall):
    path = room.path
    surfaces = data.get("surfaces", {})
    wall_mat = _material(room, surfaces.get("walls", "wall"), "surfaces.walls")
    per_wall = surfaces.get("per_wall", {})
    h = bounds["height"]
    t = WALL_THICKNESS
    skip = set(data.get("no_walls", []))
    for wall in WALLS:
        if wall in skip:
            continue
        frame = _WallFrame(wall, bounds)
        mat = _material(room, per_wall.get(wall, wall_mat), f"surfaces.per_wall.{wall}")
        # North and south walls run over the corners so the corners never show a gap.
        extra = t if wall in ("north", "south") else 0.0
        try:
            pieces = split_wall(frame.length, h, openings_by_wall.get(wall, []))
        except ValueError as fault:
            raise RoomError(path, f"doors/windows on the {wall} wall", str(fault)) from None
        for a0, a1, z0, z1 in pieces:
            lo_a = a0 - extra if a0 <= 0 else a0
            hi_a = a1 + extra if a1 >= frame.length else a1
            room.add(frame.box(lo_a, hi_a, -t, 0.0, z0, z1, mat))
    floor_mat = _material(room, surfaces.get("floor", "floor"), "surfaces.floor")
    room.add(Box((bounds["west"] - t, bounds["south"] - t, -SLAB_THICKNESS),
                 (bounds["east"] + t, bounds["north"] + t, 0.0), floor_mat))
    if data.get("ceiling", True):
        ceil_mat = _material(room, surfaces.get("ceiling", "ceiling"), "surfaces.ceiling")
        room.add(Box((bounds["west"] - t, bounds["south"] - t, h),
                     (bounds["east"] + t, bounds["north"] + t, h + SLAB_THICKNESS), ceil_mat))
    # A skirting board gives the floor line some definition in the dark.
    skirt = surfaces.get("skirting")
    if skirt:
        skirt = _material(room, skirt, "surfaces.skirting")
        for wall in WALLS:
            if wall in skip:
                continue
            frame = _WallFrame(wall, bounds)
            spans = [(0.0, frame.length)]
            for a0, a1, z0, _ in openings_by_wall.get(wall, []):
                if z0 > 0.1:
                    continue
                spans = [s for span in spans for s in _cut(span, a0 - FRAME_WIDTH, a1 + FRAME_WIDTH)]
            inset = 0.015 if wall in ("east", "west") else 0.0
            for a0, a1 in spans:
                if wall in ("east", "west"):
                    a0, a1 = max(a0, inset), min(a1, frame.length - inset)
                if a1 - a0 > 0.02:
                    room.add(frame.box(a0, a1, 0.0, 0.015, 0.0, 0.08, skirt))


def _cut(span, c0, c1):
    s0, s1 = span
    out = []
    if c0 > s0:
        out.append((s0, min(c0, s1)))
    if c1 < s1:
        out.append((max(c1, s0), s1))
    return [s for s in out if s[1] > s[0]]


class _LiftedFrame:
    """A wall frame whose boxes start `base` metres above the floor (doors of upper floors)."""

    def __init__(self, frame, base):
        self.frame = frame
        self.base = base

    def box(self, a0, a1, d0, d1, z0, z1, material, tap=None):
        return self.frame.box(a0, a1, d0, d1, z0 + self.base, z1 + self.base, material, tap)


def _door(room, door, index, bounds):
    path = room.path
    field = f"doors[{index}]"
    name = _need(door, "name", path, field)
    wall = _need(door, "wall", path, field)
    if wall not in WALLS:
        raise RoomError(path, f"{field}.wall", f"expected one of {', '.join(WALLS)}, got {wall!r}")
    frame = _WallFrame(wall, bounds)
    at = _number(_need(door, "at", path, field), path, f"{field}.at")
    width = _number(door.get("width", 0.86), path, f"{field}.width")
    height = _number(door.get("height", 2.05), path, f"{field}.height")
    base = _number(door.get("base", 0.0), path, f"{field}.base")
    a0 = at - frame.start - width / 2
    a1 = a0 + width
    if a0 < FRAME_WIDTH or a1 > frame.length - FRAME_WIDTH:
        raise RoomError(path, f"{field}.at", f"door does not fit on the {wall} wall")
    if base + height >= bounds["height"] - 0.05:
        raise RoomError(path, f"{field}.height", "door is as tall as the room")
    if not door.get("tap", True):
        name = None
    leaf = _material(room, door.get("material", "door"), f"{field}.material")
    trim = _material(room, door.get("frame", "frame"), f"{field}.frame")
    metal = _material(room, door.get("handle", "metal"), f"{field}.handle")
    fw, fd = FRAME_WIDTH, FRAME_DEPTH
    t = WALL_THICKNESS
    frame = _LiftedFrame(frame, base)
    # Frame: two jambs and a head, standing proud of the wall face, lining the opening.
    room.add(frame.box(a0 - fw, a0, 0.0, fd, 0.0, height + fw, trim, name))
    room.add(frame.box(a1, a1 + fw, 0.0, fd, 0.0, height + fw, trim, name))
    room.add(frame.box(a0, a1, 0.0, fd, height, height + fw, trim, name))
    room.add(frame.box(a0, a0 + 0.02, -t, 0.0, 0.0, height, trim))
    room.add(frame.box(a1 - 0.02, a1, -t, 0.0, 0.0, height, trim))
    room.add(frame.box(a0 + 0.02, a1 - 0.02, -t, 0.0, height - 0.02, height, trim))
    # The leaf sits in the opening, a little recessed; panels give it a readable face.
    d_leaf0, d_leaf1 = -0.07, -0.07 + DOOR_LEAF_DEPTH
    room.add(frame.box(a0 + 0.02, a1 - 0.02, d_leaf0, d_leaf1, 0.0, height - 0.02, leaf, name))
    if door.get("panels", True):
        panel = _material(room, door.get("panel_material", door.get("material", "door")),
                          f"{field}.panel_material")
        inner = width - 0.04
        for z0, z1 in ((0.18, height * 0.45), (height * 0.5, height - 0.18)):
            room.add(frame.box(a0 + 0.02 + inner * 0.15, a1 - 0.02 - inner * 0.15, d_leaf1,
                               d_leaf1 + 0.012, z0, z1, panel, name))
    # Seen from inside, "right" runs along +a on the north and west walls, along -a otherwise.
    right_is_plus = wall in ("north", "west")
    handle_right = door.get("hinge", "left") == "left"
    at_plus_end = right_is_plus == handle_right
    ha = a1 - 0.09 if at_plus_end else a0 + 0.09
    lever = (ha - 0.1, ha + 0.01) if at_plus_end else (ha - 0.01, ha + 0.1)
    room.add(frame.box(ha - 0.025, ha + 0.025, d_leaf1, d_leaf1 + 0.02, 0.98, 1.12, metal, name))
    room.add(frame.box(lever[0], lever[1], d_leaf1 + 0.02, d_leaf1 + 0.05, 1.03, 1.055, metal,
                       name))
    if door.get("keyhole", True):
        room.add(frame.box(ha - 0.008, ha + 0.008, d_leaf1 + 0.02, d_leaf1 + 0.024, 0.9, 0.94,
                           _material(room, "keyhole", f"{field}.keyhole")
                           if "keyhole" in room.materials else metal, name))
    return wall, (a0, a1, base, base + height)


def _window(room, win, index, bounds):
    path = room.path
    field = f"windows[{index}]"
    wall = _need(win, "wall", path, field)
    if wall not in WALLS:
        raise RoomError(path, f"{field}.wall", f"expected one of {', '.join(WALLS)}")
    frame = _WallFrame(wall, bounds)
    at = _number(_need(win, "at", path, field), path, f"{field}.at")
    width = _number(win.get("width", 1.2), path, f"{field}.width")
    sill = _number(win.get("sill", 0.9), path, f"{field}.sill")
    height = _number(win.get("height", 1.3), path, f"{field}.height")
    a0 = at - frame.start - width / 2
    a1 = a0 + width
    if a0 < 0.05 or a1 > frame.length - 0.05 or sill + height > bounds["height"] - 0.05:
        raise RoomError(path, field, f"window does not fit on the {wall} wall")
    trim = _material(room, win.get("frame", "frame"), f"{field}.frame")
    glass = _material(room, win.get("night", "night"), f"{field}.night")
    t = WALL_THICKNESS
    # Night outside: an emitting backdrop beyond the glass, then the sash bars.
    room.add(frame.box(a0, a1, -t - 0.4, -t - 0.38, sill, sill + height, glass, win.get("name")))
    room.add(frame.box(a0, a1, -t - 0.38, -t - 0.02, sill - 0.01, sill, trim))
    for a in (a0, a1 - 0.05):
        room.add(frame.box(a, a + 0.05, -0.06, -0.02, sill, sill + height, trim))
    room.add(frame.box(a0 + 0.05, a1 - 0.05, -0.06, -0.02, sill + height - 0.05, sill + height,
                       trim))
    room.add(frame.box(a0 + 0.05, a1 - 0.05, -0.06, -0.02, sill, sill + 0.05, trim))
    mid = (a0 + a1) / 2
    room.add(frame.box(mid - 0.02, mid + 0.02, -0.055, -0.025, sill + 0.05,
                       sill + height - 0.05, trim))
    room.add(frame.box(a0 + 0.05, mid - 0.02, -0.055, -0.025, sill + height * 0.6 - 0.02,
                       sill + height * 0.6 + 0.02, trim))
    room.add(frame.box(mid + 0.02, a1 - 0.05, -0.055, -0.025, sill + height * 0.6 - 0.02,
                       sill + height * 0.6 + 0.02, trim))
    # Inside the reveal, sill board.
    room.add(frame.box(a0 - 0.04, a1 + 0.04, -t, 0.05, sill - 0.03, sill - 0.01, trim))
    if win.get("moon", True):
        x, y = frame.point((a0 + a1) / 2, -t - 1.2)
        room.lamps.append(Lamp((x, y, sill + height + 0.6), float(win.get("moon_power", 40)),
                               win.get("moon_color", "#8aa4d6"), 0.5))
    return wall, (a0, a1, sill, sill + height)


def _part(room, part, field, tap):
    mat = _material(room, part.get("material", "wood"), f"{field}.material")
    if "box" in part:
        spec = part["box"]
        if "min" in spec:
            lo = _vector(spec["min"], room.path, f"{field}.box.min")
            hi = _vector(spec["max"], room.path, f"{field}.box.max")
        else:
            c = _vector(_need(spec, "center", room.path, f"{field}.box"), room.path,
                        f"{field}.box.center")
            s = _vector(_need(spec, "size", room.path, f"{field}.box"), room.path,
                        f"{field}.box.size")
            lo = tuple(c[i] - s[i] / 2 for i in range(3))
            hi = tuple(c[i] + s[i] / 2 for i in range(3))
        if any(hi[i] <= lo[i] for i in range(3)):
            raise RoomError(room.path, f"{field}.box", "max must exceed min on every axis")
        return Box(lo, hi, mat, tap, part.get("hidden_from_rays", False))
    if "cylinder" in part:
        spec = part["cylinder"]
        return Cylinder(_vector(_need(spec, "base", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.base"),
                        _number(_need(spec, "radius", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.radius"),
                        _number(_need(spec, "height", room.path, f"{field}.cylinder"), room.path,
                                f"{field}.cylinder.height"), mat, spec.get("axis", "z"), tap)
    if "sphere" in part:
        spec = part["sphere"]
        return Sphere(_vector(_need(spec, "center", room.path, f"{field}.sphere"), room.path,
                              f"{field}.sphere.center"),
                      _number(_need(spec, "radius", room.path, f"{field}.sphere"), room.path,
                              f"{field}.sphere.radius"), mat, tap,
                      part.get("hidden_from_rays", False))
    if "beam" in part:
        spec = part["beam"]
        return Beam(_vector(_need(spec, "from", room.path, f"{field}.beam"), room.path,
                            f"{field}.beam.from"),
                    _vector(_need(spec, "to", room.path, f"{field}.beam"), room.path,
                            f"{field}.beam.to"),
                    _number(spec.get("thickness", 0.03), room.path, f"{field}.beam.thickness"),
                    mat, tap)
    if "plane" in part:
        spec = part["plane"]
        facing = _need(spec, "facing", room.path, f"{field}.plane")
        if facing not in WALLS + ("up", "down"):
            raise RoomError(room.path, f"{field}.plane.facing", f"unknown direction {facing!r}")
        return Plane(_vector(_need(spec, "center", room.path, f"{field}.plane"), room.path,
                             f"{field}.plane.center"),
                     _vector(_need(spec, "size", room.path, f"{field}.plane"), room.path,
                             f"{field}.plane.size", 2), facing, mat, tap)
    raise RoomError(room.path, field, "a part needs one of box, beam, cylinder, sphere, plane")


def _stairs(room, spec, field):
    """A straight flight: `start` (x, y, z of the first step's front edge, centre), `direction`
    (north/south/east/west), `steps`, `rise`, `run`, `width`."""
    sx, sy, sz = _vector(_need(spec, "start", room.path, field), room.path, f"{field}.start")
    direction = spec.get("direction", "north")
    dx, dy = {"north": (0, 1), "south": (0, -1), "east": (1, 0), "west": (-1, 0)}[direction]
    steps = int(spec.get("steps", 10))
    rise = float(spec.get("rise", 0.17))
    run = float(spec.get("run", 0.28))
    width = float(spec.get("width", 1.1))
    mat = _material(room, spec.get("material", "concrete"), f"{field}.material")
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


def _repeats(spec, path, field):
    """Offsets of the copies asked for by an optional "repeat": {"count": n, "offset": [x,y,z]}."""
    repeat = spec.get("repeat")
    if not repeat:
        return [(0.0, 0.0, 0.0)]
    count = repeat.get("count", 1)
    if not isinstance(count, int) or count < 1:
        raise RoomError(path, f"{field}.repeat.count", "expected a whole number of at least 1")
    step = _vector(_need(repeat, "offset", path, f"{field}.repeat"), path,
                   f"{field}.repeat.offset")
    return [tuple(step[k] * n for k in range(3)) for n in range(count)]


def _shifted(shape, offset):
    if offset == (0.0, 0.0, 0.0):
        return shape

    def move(p):
        return tuple(p[k] + offset[k] for k in range(3))

    for attr in ("lo", "hi", "base", "center", "a", "b"):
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
    name = _need(data, "room", path, "")
    if os.path.splitext(os.path.basename(path))[0] != name:
        raise RoomError(path, "room", f"name {name!r} does not match the file name")
    room = Room(name, path)
    if "eye" in data:
        room.eye = _vector(data["eye"], path, "eye")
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
        room.materials[key] = value
    raw_bounds = _need(data, "bounds", path, "")
    bounds = {k: _number(_need(raw_bounds, k, path, "bounds"), path, f"bounds.{k}")
              for k in ("west", "east", "south", "north", "height")}
    ex, ey, ez = room.eye
    if not (bounds["west"] < ex < bounds["east"] and bounds["south"] < ey < bounds["north"]
            and 0 < ez < bounds["height"]):
        raise RoomError(path, "eye", "the eye must be inside the room")
    openings = {}
    for i, door in enumerate(data.get("doors", [])):
        wall, opening = _door(room, door, i, bounds)
        openings.setdefault(wall, []).append(opening)
    for i, win in enumerate(data.get("windows", [])):
        wall, opening = _window(room, win, i, bounds)
        openings.setdefault(wall, []).append(opening)
    _shell(room, data, bounds, openings)
    for i, obj in enumerate(data.get("objects", [])):
        field = f"objects[{i}]"
        tap = obj.get("name") if obj.get("tap", False) else None
        if obj.get("tap", False) and not tap:
            raise RoomError(path, f"{field}.name", "a tappable object needs a name")
        parts = _need(obj, "parts", path, field)
        for copy in _repeats(obj, path, field):
            for j, part in enumerate(parts):
                room.add(_shifted(_part(room, part, f"{field}.parts[{j}]", tap), copy))
    for i, flight in enumerate(data.get("stairs", [])):
        field = f"stairs[{i}]"
        for copy in _repeats(flight, path, field):
            moved = dict(flight)
            start = _vector(_need(flight, "start", path, field), path, f"{field}.start")
            moved["start"] = [start[k] + copy[k] for k in range(3)]
            _stairs(room, moved, field)
    for i, lamp in enumerate(data.get("lamps", [])):
        field = f"lamps[{i}]"
        pos = _vector(_need(lamp, "pos", path, field), path, f"{field}.pos")
        room.lamps.append(Lamp(pos, _number(lamp.get("power", 30), path, f"{field}.power"),
                               lamp.get("color", "#ffd8a8"), float(lamp.get("radius", 0.05))))
        if lamp.get("bulb", True):
            bulb = lamp.get("bulb_material", "bulb")
            if bulb not in room.materials:
                room.materials[bulb] = {"color": "#000000", "emission": lamp.get("color",
                                                                                 "#ffd8a8"),
                                        "strength": 6.0}
            room.add(Sphere(pos, float(lamp.get("bulb_radius", 0.035)), bulb, None, True))
    return room


def hex_color(value):
    """'#rrggbb' to linear RGB floats (the renderer works in linear light)."""
    value = value.lstrip("#")
    if len(value) != 6:
        raise ValueError(f"colour {value!r} is not #rrggbb")
    srgb = [int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in srgb)


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))
