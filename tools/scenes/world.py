"""World objects placed in a room where the renderer saw them."""

import math


def extent(degrees, distance):
    """The width in metres that an angular size covers at a distance."""
    return round(2 * distance * math.tan(math.radians(min(degrees, 170)) / 2), 3)


def placed(spot, name=None, tag=None, components=(), children=(), depth=0.1):
    """An object placed where the renderer saw the spot, with a box collider of its size."""
    d = spot["distance"]
    obj = {
        "name": name or spot["name"],
        "placement": {"heading": spot["heading"], "pitch": spot["pitch"], "distance": d},
        "components": [{"type": "BoxCollider",
                        "size": [extent(spot["width"], d), extent(spot["height"], d), depth]}]
                      + list(components),
    }
    if tag:
        obj["tag"] = tag
    if children:
        obj["children"] = list(children)
    return obj
