"""Where the doors and tappable objects of a room are seen from the eye.

Heading h: degrees clockwise from north seen from above, in [0, 360). Pitch p: degrees, positive
looks down. The game's view direction is (sin h cos p, -sin p, cos h cos p) in its x east, y up,
z north frame; in the room description's frame (x east, y north, z up) that is
(sin h cos p, cos h cos p, -sin p).
"""

import json
import math

from roomgen.model import distance


def heading_pitch(eye, point):
    dx = point[0] - eye[0]
    dy = point[1] - eye[1]
    dz = point[2] - eye[2]
    heading = math.degrees(math.atan2(dx, dy)) % 360.0
    pitch = -math.degrees(math.atan2(dz, math.hypot(dx, dy)))
    return heading, pitch


def _heading_span(headings):
    """Smallest arc holding every heading: (start, width), start in [0, 360)."""
    ordered = sorted(h % 360.0 for h in headings)
    if len(ordered) == 1:
        return ordered[0], 0.0
    gaps = [(ordered[(i + 1) % len(ordered)] - ordered[i]) % 360.0 for i in range(len(ordered))]
    widest = max(range(len(gaps)), key=lambda i: gaps[i])
    start = ordered[(widest + 1) % len(ordered)]
    return start, 360.0 - gaps[widest]


def _sample_points(corners):
    """Corners plus edge midpoints, so wide objects close to the eye are bounded well."""
    points = list(corners)
    for i, a in enumerate(corners):
        for b in corners[i + 1:]:
            points.append(tuple((a[k] + b[k]) / 2 for k in range(3)))
    return points


def describe(eye, shapes):
    """Angular box of a group of shapes: heading, pitch of the centre, width, height, distance."""
    corners = [c for shape in shapes for c in shape.corners()]
    points = _sample_points(corners)
    angles = [heading_pitch(eye, p) for p in points]
    start, width = _heading_span([a[0] for a in angles])
    pitches = [a[1] for a in angles]
    lo = [min(c[k] for c in corners) for k in range(3)]
    hi = [max(c[k] for c in corners) for k in range(3)]
    centre = tuple((lo[k] + hi[k]) / 2 for k in range(3))
    return {
        "heading": round((start + width / 2) % 360.0, 2),
        "pitch": round((min(pitches) + max(pitches)) / 2, 2),
        "width": round(width, 2),
        "height": round(max(pitches) - min(pitches), 2),
        "distance": round(distance(eye, centre), 3),
    }


def room_layout(room):
    entries = []
    for name in room.tappables:
        shapes = [s for s in room.shapes if s.tap == name]
        entry = {"name": name, "kind": kind_of(name)}
        entry.update(describe(room.eye, shapes))
        entries.append(entry)
    return {
        "room": room.name,
        "eye": list(room.eye),
        "convention": "heading clockwise from north (picture column u = (h/360 + 0.5) mod 1), "
                      "pitch positive down (row v = 0.5 + p/180); degrees; distance in metres",
        "objects": entries,
    }


def kind_of(name):
    if name.startswith("Door_"):
        return "door"
    if name.startswith("Item_"):
        return "item"
    return "closeup"


def write_layout(room, path):
    with open(path, "w", encoding="utf-8") as handle:
        json.dump(room_layout(room), handle, indent=2)
        handle.write("\n")
