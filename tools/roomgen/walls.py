"""The shell of a room: walls cut around doors and windows, floor, ceiling, skirting, doors with
their frames and handles, windows with the night behind them."""

from roomgen.fields import RoomError, material, need, number
from roomgen.shapes import Box, Lamp

WALL_THICKNESS = 0.12
SLAB_THICKNESS = 0.15
FRAME_WIDTH = 0.07
FRAME_DEPTH = 0.03
DOOR_LEAF_DEPTH = 0.045
WALLS = ("north", "south", "east", "west")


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


def build_shell(room, data, bounds, openings_by_wall):
    path = room.path
    surfaces = data.get("surfaces", {})
    wall_mat = material(room, surfaces.get("walls", "wall"), "surfaces.walls")
    per_wall = surfaces.get("per_wall", {})
    h = bounds["height"]
    t = WALL_THICKNESS
    skip = set(data.get("no_walls", []))
    for wall in WALLS:
        if wall in skip:
            continue
        frame = _WallFrame(wall, bounds)
        mat = material(room, per_wall.get(wall, wall_mat), f"surfaces.per_wall.{wall}")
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
    floor_mat = material(room, surfaces.get("floor", "floor"), "surfaces.floor")
    room.add(Box((bounds["west"] - t, bounds["south"] - t, -SLAB_THICKNESS),
                 (bounds["east"] + t, bounds["north"] + t, 0.0), floor_mat))
    if data.get("ceiling", True):
        ceil_mat = material(room, surfaces.get("ceiling", "ceiling"), "surfaces.ceiling")
        room.add(Box((bounds["west"] - t, bounds["south"] - t, h),
                     (bounds["east"] + t, bounds["north"] + t, h + SLAB_THICKNESS), ceil_mat))
    # A skirting board gives the floor line some definition in the dark.
    skirt = surfaces.get("skirting")
    if skirt:
        skirt = material(room, skirt, "surfaces.skirting")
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


def build_door(room, door, index, bounds):
    path = room.path
    field = f"doors[{index}]"
    name = need(door, "name", path, field)
    wall = need(door, "wall", path, field)
    if wall not in WALLS:
        raise RoomError(path, f"{field}.wall", f"expected one of {', '.join(WALLS)}, got {wall!r}")
    frame = _WallFrame(wall, bounds)
    at = number(need(door, "at", path, field), path, f"{field}.at")
    width = number(door.get("width", 0.86), path, f"{field}.width")
    height = number(door.get("height", 2.05), path, f"{field}.height")
    base = number(door.get("base", 0.0), path, f"{field}.base")
    a0 = at - frame.start - width / 2
    a1 = a0 + width
    if a0 < FRAME_WIDTH or a1 > frame.length - FRAME_WIDTH:
        raise RoomError(path, f"{field}.at", f"door does not fit on the {wall} wall")
    if base + height >= bounds["height"] - 0.05:
        raise RoomError(path, f"{field}.height", "door is as tall as the room")
    if not door.get("tap", True):
        name = None
    leaf = material(room, door.get("material", "door"), f"{field}.material")
    trim = material(room, door.get("frame", "frame"), f"{field}.frame")
    metal = material(room, door.get("handle", "metal"), f"{field}.handle")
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
        panel = material(room, door.get("panel_material", door.get("material", "door")),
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
                           material(room, "keyhole", f"{field}.keyhole")
                           if "keyhole" in room.materials else metal, name))
    return wall, (a0, a1, base, base + height)


def build_window(room, win, index, bounds):
    path = room.path
    field = f"windows[{index}]"
    wall = need(win, "wall", path, field)
    if wall not in WALLS:
        raise RoomError(path, f"{field}.wall", f"expected one of {', '.join(WALLS)}")
    frame = _WallFrame(wall, bounds)
    at = number(need(win, "at", path, field), path, f"{field}.at")
    width = number(win.get("width", 1.2), path, f"{field}.width")
    sill = number(win.get("sill", 0.9), path, f"{field}.sill")
    height = number(win.get("height", 1.3), path, f"{field}.height")
    a0 = at - frame.start - width / 2
    a1 = a0 + width
    if a0 < 0.05 or a1 > frame.length - 0.05 or sill + height > bounds["height"] - 0.05:
        raise RoomError(path, field, f"window does not fit on the {wall} wall")
    trim = material(room, win.get("frame", "frame"), f"{field}.frame")
    glass = material(room, win.get("night", "night"), f"{field}.night")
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
