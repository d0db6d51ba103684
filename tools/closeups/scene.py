"""Reads a close-up scene description (tools/closeups/scenes/<name>.json) for the renderer.

A close-up is a small room in the room generator's own format (tools/roomgen/model.py: bounds,
surfaces, objects with library models, lamps), seen through a framed camera instead of the
panorama eye:

  "camera": {"at": [x, y, z], "look": [x, y, z], "lens": 35}
  "spots": [{"at": [x, y, z], "look": [x, y, z], "power": 20, "angle": 30, "blend": 0.3,
             "color": "#rrggbb"}]        (a torch beam; the rooms have point lamps only)

`"size": [w, h]` (pixels, default 1024x768) and `"transparent": true` (an icon: a see-through
background, the shell made of the material "shell_hidden" left out of the picture), and a model
part may carry "tilt": degrees, tipping it about the east-west axis once fitted
(clothes the library models lying flat, hung up), then standing it back on its `at` height.

A picture that shows the same place in another state names its base, `"extends": "mirror"`: it
takes the base's materials, objects, lamps and camera, drops the objects named in `"without"`,
adds its own `"objects"` and `"lamps"` (`"lamps_replace": true` throws the base's away) and may
override the camera, the exposure and the world colour. Materials come from the rooms' shared
tools/rooms/materials.json, then tools/closeups/materials.json, then the scene's own.

Pure Python: the credits and the tests read these files without Blender.
"""

import json
import os

from roomgen.fields import RoomError, need, number, vector
from roomgen.model import load_room

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "scenes")
ROOM_MATERIALS = os.path.join(os.path.dirname(HERE), "rooms", "materials.json")
CLOSEUP_MATERIALS = os.path.join(HERE, "materials.json")


class CloseupError(RoomError):
    """A fault found by the room reader in the folded copy, told against the close-up's file."""

    def __init__(self, message):
        ValueError.__init__(self, message)


class Camera:
    def __init__(self, at, look, lens):
        self.at = at
        self.look = look
        self.lens = lens


class Spot:
    def __init__(self, at, look, power, angle, blend, color):
        self.at = at
        self.look = look
        self.power = power
        self.angle = angle
        self.blend = blend
        self.color = color


class Closeup:
    def __init__(self, room, camera, spots, tilts, size=(1024, 768), transparent=False):
        self.room = room
        self.camera = camera
        self.spots = spots
        self.size = size
        # An icon: no background (the film is see-through and the room's shell, built of the
        # material "shell_hidden", is not rendered).
        self.transparent = transparent
        # Per library model, in the order the room reader adds them: degrees to tip it about the
        # east-west axis (a jacket modelled lying flat, hung on a hook), or 0.
        self.tilts = tilts


def _tilts(data, path):
    """A model part's optional "tilt", listed in the room reader's order of models (objects in
    order, each repeat of an object in turn, its parts in order)."""
    tilts = []
    for i, obj in enumerate(data.get("objects", [])):
        copies = obj.get("repeat", {}).get("count", 1) if obj.get("repeat") else 1
        for _ in range(copies):
            for j, part in enumerate(obj.get("parts", [])):
                if "model" in part:
                    tilts.append(number(part.get("tilt", 0), path,
                                        f"objects[{i}].parts[{j}].tilt"))
    return tilts


def _spot(spot, path, field):
    at = vector(need(spot, "at", path, field), path, f"{field}.at")
    look = vector(need(spot, "look", path, field), path, f"{field}.look")
    if at == look:
        raise RoomError(path, f"{field}.look", "the spot points at its own position")
    angle = number(spot.get("angle", 30), path, f"{field}.angle")
    if not 1 <= angle <= 170:
        raise RoomError(path, f"{field}.angle", "expected 1 to 170 degrees")
    return Spot(at, look, number(spot.get("power", 20), path, f"{field}.power"), angle,
                number(spot.get("blend", 0.3), path, f"{field}.blend"),
                spot.get("color", "#fff0d8"))


def _read(path):
    try:
        with open(path, encoding="utf-8") as handle:
            return json.load(handle)
    except json.JSONDecodeError as fault:
        raise RoomError(path, f"line {fault.lineno}", fault.msg) from None
    except FileNotFoundError:
        raise RoomError(path, "", "no such close-up scene") from None


def resolve(path, seen=()):
    """The description with its base folded in, as one plain dict in the room format."""
    data = _read(path)
    name = os.path.splitext(os.path.basename(path))[0]
    if data.get("room", name) != name:
        raise RoomError(path, "room", f"name {data.get('room')!r} does not match the file name")
    base_name = data.get("extends")
    if base_name is None:
        merged = dict(data)
    else:
        if base_name in seen or base_name == name:
            raise RoomError(path, "extends", f"{base_name!r} leads back to itself")
        base = resolve(os.path.join(os.path.dirname(path), f"{base_name}.json"), seen + (name,))
        merged = dict(base)
        without = set(data.get("without", []))
        known = {o.get("name") for o in base.get("objects", [])}
        missing = sorted(without - known)
        if missing:
            raise RoomError(path, "without", f"the base {base_name!r} has no object {missing[0]!r}")
        merged["objects"] = [o for o in base.get("objects", []) if o.get("name") not in without]
        merged["objects"] += data.get("objects", [])
        lamps = [] if data.get("lamps_replace") else list(base.get("lamps", []))
        merged["lamps"] = lamps + data.get("lamps", [])
        merged["materials"] = {**base.get("materials", {}), **data.get("materials", {})}
        for key in ("camera", "spots", "exposure", "world", "about", "size", "transparent"):
            if key in data:
                merged[key] = data[key]
    merged["room"] = name
    merged.pop("extends", None)
    merged.pop("without", None)
    merged.pop("lamps_replace", None)
    return merged


def _shared_materials():
    materials = {}
    for path in (ROOM_MATERIALS, CLOSEUP_MATERIALS):
        if os.path.exists(path):
            materials.update(_read(path))
    return materials


def load_closeup(path, work_dir):
    """Returns the Closeup (room, camera, spots); the folded description is written into work_dir
    (beside the shared materials) so that the room generator reads it as it reads a room."""
    data = resolve(path)
    camera = need(data, "camera", path, "")
    cam = Camera(vector(need(camera, "at", path, "camera"), path, "camera.at"),
                 vector(need(camera, "look", path, "camera"), path, "camera.look"),
                 number(camera.get("lens", 35), path, "camera.lens"))
    if cam.at == cam.look:
        raise RoomError(path, "camera.look", "the camera looks at its own position")
    spots = [_spot(s, path, f"spots[{i}]") for i, s in enumerate(data.get("spots", []))]
    data.setdefault("eye", list(cam.at))
    os.makedirs(work_dir, exist_ok=True)
    with open(os.path.join(work_dir, "materials.json"), "w", encoding="utf-8") as handle:
        json.dump(_shared_materials(), handle)
    folded = os.path.join(work_dir, f"{data['room']}.json")
    with open(folded, "w", encoding="utf-8") as handle:
        json.dump(data, handle)
    try:
        room = load_room(folded)
    except RoomError as fault:
        # Name the close-up's own file, not the folded copy.
        raise CloseupError(str(fault).replace(folded, path)) from None
    size = vector(data.get("size", [1024, 768]), path, "size", 2)
    if min(size) < 16 or max(size) > 2048:
        raise RoomError(path, "size", "expected 16 to 2048 pixels each way")
    return Closeup(room, cam, spots, _tilts(data, path), (int(size[0]), int(size[1])),
                   bool(data.get("transparent", False)))


def scene_paths():
    return sorted(os.path.join(SCENES, f) for f in os.listdir(SCENES) if f.endswith(".json"))
