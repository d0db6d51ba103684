"""The primitives a room is built of, in the description's frame (metres, x east, y north, z up)."""

import math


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


def hex_color(value):
    """'#rrggbb' to linear RGB floats (the renderer works in linear light)."""
    value = value.lstrip("#")
    if len(value) != 6:
        raise ValueError(f"colour {value!r} is not #rrggbb")
    srgb = [int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in srgb)


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


FACINGS = {"north": 0.0, "east": 90.0, "south": 180.0, "west": 270.0}


class Model:
    """A piece of furniture from the model library, fitted into the box `size` (width, depth,
    height in metres) standing on `at` (the centre of its footprint's base), its front turned to
    the heading `facing` (degrees clockwise from north)."""

    def __init__(self, model, at, size, facing, material=None, materials=None, wear=0.0,
                 tap=None, shadow=True):
        self.model = model
        self.at = tuple(at)
        self.size = tuple(size)
        self.facing = facing
        self.material = material
        self.materials = dict(materials or {})
        self.wear = wear
        self.tap = tap
        self.shadow = shadow

    def turn(self):
        """Turn about z, counter-clockwise in radians, that brings the model's front (which faces
        south as imported) round to `facing`."""
        return math.radians(180.0 - self.facing)

    def corners(self):
        w, d, h = self.size[0] / 2, self.size[1] / 2, self.size[2]
        a = self.turn()
        c, s = math.cos(a), math.sin(a)
        x, y, z = self.at
        return [(x + c * u - s * v, y + s * u + c * v, z + dz) for u in (-w, w) for v in (-d, d)
                for dz in (0.0, h)]
