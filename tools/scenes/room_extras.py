"""What some rooms carry besides doors, spots and pick-ups: the storage room's light and socket,
the painting in front of the safe, the thing in the wardrobe, a room's own title, and the lamp
that may flicker. rooms.json names them per room; each builder gets the room's spots by name.
"""

from ui import rect, text, widget
from world import extent

ITEMS = "interactive_item_atlas"


def at(spot, name, components, closer=0.0, children=(), active=True, **placement):
    """An object without a collider where the spot is, `closer` metres nearer the viewer."""
    where = {"heading": spot["heading"], "pitch": spot["pitch"], "distance": round(spot["distance"] - closer, 3)}
    where.update(placement)
    obj = {"name": name, "placement": where, "components": list(components)}
    if children:
        obj["children"] = list(children)
    if not active:
        obj["active"] = False
    return obj


def sprite(picture, size, color=(1, 1, 1, 1), enabled=True):
    c = {"type": "SpriteRenderer", "sprite": picture, "size": [round(v, 3) for v in size], "color": list(color)}
    if not enabled:
        c["enabled"] = False
    return c


def spot_size(spot, grow=1.0):
    d = spot["distance"]
    return extent(spot["width"], d) * grow, extent(spot["height"], d) * grow


def storage_light(spots, cfg):
    """In the dark a veil hides the fuse board; the flashlight lights it, the socket and the
    board's opener on the close-up panel. The charger plugs in when it is equipped here."""
    board, socket = spots[cfg["board"]], spots[cfg["socket"]]
    beam = at(board, "Beam", [sprite(ITEMS + ":StorageLight", spot_size(board, 2.2), (1, 0.93, 0.78, 0.55),
                                     enabled=False)], closer=0.08)
    lit_socket = at(socket, "Socket", [sprite(ITEMS + ":SocketLit", spot_size(socket, 1.6), enabled=False)],
                    closer=0.02)
    charger = at(socket, "Charger", [sprite(ITEMS + ":ChargerPlugged", spot_size(socket, 1.6), enabled=False),
                                     {"type": "ChargeOnWall"}], closer=0.04)
    veil = at(board, "Veil", [sprite("Hud/veil", spot_size(board, 1.25), (0, 0, 0, 0.9)),
                              {"type": "TurnLight", "light": "Beam", "charge": "Socket",
                               "electrBoard": BOARD_OPENER}], closer=0.05)
    return [beam, lit_socket, charger, veil]


def painting(spots, cfg):
    """The painting over the safe: the cut canvas and the lamp near it follow the saved safe."""
    safe = spots[cfg["spot"]]
    lamp = at(safe, "Lamp", [sprite(ITEMS + ":StorageLight", spot_size(safe, 2.4), (1, 0.9, 0.7, 0.45))],
              closer=0.06, active=False, pitch=safe["pitch"] - 6)
    cut = {"name": "Cut", "components": [sprite("safe/safe_atlas:painting_cut", spot_size(safe, 1.05), enabled=False),
                                         {"type": "ChangeSafePicture", "light": "Lamp"}]}
    picture = at(safe, "SafePicture", [], closer=0.03, children=[cut])
    return [picture, lamp]


def wardrobe_shadow(spots, cfg):
    """Something between the coats that sways until the first visit has been recorded."""
    sway = {"type": "Animator", "motions": [
        {"name": "Sway", "parameter": "", "loop": True, "relative": True,
         "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.4, "value": [0.06, 0.01, 0]},
                      {"time": 2.6, "value": [-0.03, 0, 0]}, {"time": 4, "value": [0, 0, 0]}],
         "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 4]}, {"time": 4, "value": [0, 0, 0]}]}]}
    spot = {"heading": cfg["heading"], "pitch": cfg["pitch"], "distance": cfg["distance"]}
    return [at(spot, "Shadow", [sprite("Closeups/wardrobe_shadow", cfg["size"], (1, 1, 1, 0.85)), sway,
                                {"type": "EnableAnimator"}])]


def title(spots, cfg):
    """A title of the room's own that fades in over three seconds and out over three."""
    line = widget("Text", rect(size=(1000, 140)), text(cfg["text"], 50, (0.9, 0.85, 0.75, 0), "MiddleCenter"),
                  {"type": "HiddingChapter"}, position=(0, 140, 0))
    return [{"name": "Title", "layer": 5, "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 20}], "children": [line]}]


BUILDERS = {"storageLight": storage_light, "painting": painting, "wardrobeShadow": wardrobe_shadow,
            "title": title}


BOARD_OPENER = "/Hud/SafePanel/ElectBoardDoor"


def opener_reset():
    """The fuse board's opener on the shared close-up panel follows the flashlight, but only a
    room with a TurnLight hears the phone being equipped on entry. This one, in every room but
    the storage room, puts the opener out when a room is entered, so it never shows elsewhere
    after the storage room was left with the flashlight on."""
    return {"name": "BoardOpenerReset", "components": [
        sprite("Hud/veil", (0.01, 0.01), (0, 0, 0, 0)),
        {"type": "TurnLight", "light": "BoardOpenerReset", "electrBoard": BOARD_OPENER}]}


def extras(spots, wiring):
    objects = [] if "storageLight" in wiring.get("extras", {}) else [opener_reset()]
    for key, cfg in wiring.get("extras", {}).items():
        if key not in BUILDERS:
            raise SystemExit("rooms.json: unknown extra '%s' (known: %s)" % (key, ", ".join(sorted(BUILDERS))))
        objects += BUILDERS[key](spots, cfg)
    return objects


def lamp_flicker(wiring):
    """The room's lamp may flicker once after a random delay (DarkManager on the room's root)."""
    cfg = wiring.get("flicker")
    if not cfg:
        return []
    return [{"type": "DarkManager", "from_": cfg.get("from", 4), "to": cfg.get("to", 12),
             "duration": cfg.get("duration", 1.5), "percentGoodLamp": cfg.get("percentGoodLamp", 50)}]


def ambience(wiring):
    """The room's own quiet loop, playing from the room's arrival until it is left."""
    if "ambience" not in wiring:
        return []
    return [{"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "Sounds/Ambience/" + wiring["ambience"], "loop": True,
         "playOnAwake": True, "volume": wiring.get("ambienceVolume", 0.6)}]}]


def remarks(wiring):
    """Marlek's first remark on each close-up picture of the room (see CloseupRemark), and on each
    thing of the room the first time the player turns to it (LookRemark)."""
    return ([{"name": "Remark_" + sprite, "components": [dict({"type": "CloseupRemark", "sprite": sprite}, **fields)]}
             for sprite, fields in wiring.get("remarks", {}).items()]
            + [{"name": "Look_" + target, "components": [dict({"type": "LookRemark", "target": target}, **fields)]}
               for target, fields in wiring.get("looks", {}).items()])
