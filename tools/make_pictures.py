"""Draws every close-up picture, sprite and atlas with ImageMagick.

Writes content/Closeups/*.jpg and the atlases (each X/y.atlas.json beside its X/y_sheet.png):
interactive_item_atlas, miror_pc_atlas, Boards, safe/safe_atlas, Inventory/inventory_items_atlas
and Hud/hud_atlas.

Run: /usr/bin/python3 tools/make_pictures.py     (needs ImageMagick; uses tools/textures/)
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pictures import boards, closeups, hud, icons, rendered, safe  # noqa: E402
from pictures.atlas import write_atlas  # noqa: E402
from pictures.im import convert, png  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(REPO, "content")
# Close-up sprites at 3/4 of the drawn pictures: large on screen, and five of them fit a sheet.
SPRITE_SCALE = "75%"
# Where the mirror view lays the flashlight (its place in the scene, 315x96 around (0, -200) of
# the 768x576 panel), in the 1024x768 picture: the matte is cut from there.
FLASHLIGHT_BOX = (302, 587, 420, 128)
# The same for the safe's key: 260x100 around (30, -60), drawn at its own size.
SAFE_KEY_BOX = (379, 397, 347, 133)
# The open fuse board's switch places (the toggles of the board panel, 51 apart around
# (-126, -14)), left edge and top of the first and the step, in the 1024x768 picture.
SWITCH_PLACE_X, SWITCH_PLACE_Y, SWITCH_PLACE_STEP = 318, 316, 68
# The painting's frame in the safe pictures, cut out for the bedroom panorama's slashed painting.
PAINTING_FRAME_BOX = (178, 72, 668, 536)
# The closed board on the storage room's wall, as the flashlight shows it there.
ELECT_BOARD_BOX = (218, 34, 588, 718)


class Workshop:
    """Draws pictures into a scratch folder once and hands out their paths by name."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.paths = {}

    def draw(self, name, painter, *args):
        path = os.path.join(self.tmp, f"{name}.png")
        painter(path, *args)
        self.paths[name] = path
        return path

    def picture(self, name, scene, painter, *args):
        """The rendered close-up `scene` where it has a scene description, else the drawing."""
        if rendered.has_scene(scene):
            self.paths[name] = rendered.render_path(scene)
            return self.paths[name]
        return self.draw(name, painter, *args)

    def scaled(self, name, scale=SPRITE_SCALE):
        path = os.path.join(self.tmp, f"{name}_scaled.png")
        if not os.path.exists(path):
            convert(self.paths[name], "-resize", scale, png(path))
        return path


def closeup_jpeg(source, name):
    if rendered.has_scene(name):
        return  # the render itself is the resource
    out = os.path.join(CONTENT, "Closeups", f"{name}.jpg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    convert(source, "-quality", "88", out)
    print(f"close-up Closeups/{name}", flush=True)


def atlas(name, sprites):
    sheet, (w, h) = write_atlas(CONTENT, name, sprites)
    print(f"atlas {name}: {len(sprites)} sprites on {w}x{h}, "
          f"{os.path.getsize(sheet) // 1024} KB", flush=True)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        shop = Workshop(tmp)
        shop.picture("PC", "pc_note", closeups.pc, tmp)
        shop.picture("Board", "board", closeups.board)
        # The game's mirror view is the cabinet opened, the flashlight a sprite on its shelf.
        shop.picture("Mirror", "mirror_open_empty", closeups.mirror)
        shop.picture("MirrorLit", "mirror_lit", closeups.mirror_lit)
        shop.picture("MirrorOpen", "mirror_open_empty", closeups.mirror_open)
        shop.picture("CoatRack", "coat_rack", closeups.coat_rack)
        if rendered.has_scene("mirror_open"):
            shop.paths["Flashlight"] = rendered.matte(
                rendered.render_path("mirror_open"), rendered.render_path("mirror_open_empty"),
                FLASHLIGHT_BOX, os.path.join(tmp, "Flashlight.png"))
        else:
            shop.draw("Flashlight", closeups.flashlight_on_shelf)
        shop.picture("Boards_0", "elect_board", boards.elect_board_closed)
        shop.draw("StorageLight", boards.storage_light)
        if rendered.has_scene("elect_board"):
            shop.paths["ElectBoardLit"] = rendered.cut(
                shop.paths["Boards_0"], ELECT_BOARD_BOX, (195, 238),
                os.path.join(tmp, "ElectBoardLit.png"))
        else:
            shop.draw("ElectBoardLit", boards.elect_board_in_room, shop.paths["Boards_0"])
        shop.draw("SocketLit", boards.socket, False)
        shop.draw("ChargerPlugged", boards.socket, True)
        for name, source in (("pc_note", "PC"), ("board", "Board"), ("mirror", "Mirror"),
                             ("mirror_lit", "MirrorLit"), ("mirror_open", "MirrorOpen"),
                             ("coat_rack", "CoatRack")):
            closeup_jpeg(shop.paths[source], name)
        # The storage room's pictures that show while the flashlight is equipped stay full size.
        atlas("interactive_item_atlas",
              [(n, shop.scaled(n)) for n in ("Mirror", "MirrorOpen", "MirrorLit", "PC", "Board",
                                             "CoatRack", "Flashlight")]
              + [(n, shop.paths[n]) for n in ("StorageLight", "ElectBoardLit", "SocketLit",
                                              "ChargerPlugged")])
        atlas("miror_pc_atlas",
              [(n, shop.scaled(n)) for n in ("Mirror", "MirrorLit", "MirrorOpen", "PC")])

        shop.picture("Boards_0_open", "elect_board_open", boards.elect_board_open)
        if rendered.has_scene("elect_board_switches"):
            # The switches modelled up and down in turn: places 1 and 2 give the two sprites.
            switches = rendered.render_path("elect_board_switches")
            for name, place in (("SwitchUp", 0), ("SwitchDown", 1)):
                box = (SWITCH_PLACE_X + SWITCH_PLACE_STEP * place, SWITCH_PLACE_Y, 56, 168)
                shop.paths[name] = rendered.cut(switches, box, (56, 168),
                                                os.path.join(tmp, f"{name}.png"))
        else:
            shop.draw("SwitchUp", boards.switch, True)
            shop.draw("SwitchDown", boards.switch, False)
        closeup_jpeg(shop.paths["Boards_0"], "elect_board")
        atlas("Boards", [("Boards_0", shop.scaled("Boards_0")),
                         ("Boards_0_open", shop.scaled("Boards_0_open")),
                         ("Boards_1", shop.scaled("Board")),
                         ("SwitchUp", shop.scaled("SwitchUp")),
                         ("SwitchDown", shop.scaled("SwitchDown"))])

        shop.picture("safe_picture", "painting", safe.painting)
        shop.picture("safe_light_off", "safe_light_off", safe.safe_closed, False)
        shop.picture("safe_light_on", "safe_light_on", safe.safe_closed, True)
        shop.picture("safe_open", "safe_open", safe.safe_open, False)
        shop.picture("safe_open_key", "safe_open_key", safe.safe_open, True)
        if rendered.has_scene("safe_light_on"):
            # The slashed painting as the bedroom shows it once cut: the close-up's own frame and
            # canvas, a little darker for the room's dimmer light.
            cut = rendered.cut(shop.paths["safe_light_on"], PAINTING_FRAME_BOX, (512, 400),
                               os.path.join(tmp, "painting_cut_lit.png"))
            shop.paths["painting_cut"] = os.path.join(tmp, "painting_cut.png")
            convert(cut, "-modulate", "75", png(shop.paths["painting_cut"]))
        else:
            shop.draw("painting_cut", safe.painting_in_room)
        if rendered.has_scene("safe_open_key"):
            key = rendered.matte(rendered.render_path("safe_open_key"),
                                 rendered.render_path("safe_open"), SAFE_KEY_BOX,
                                 os.path.join(tmp, "SafeKey_full.png"))
            shop.paths["SafeKey"] = os.path.join(tmp, "SafeKey.png")
            convert(key, "-resize", "260x100!", png(shop.paths["SafeKey"]))
        else:
            shop.draw("SafeKey", safe.safe_key)
        for d in range(10):
            shop.draw(f"digit_{d}", safe.digit, d)
        closeup_jpeg(shop.paths["safe_picture"], "painting")
        sprites = [(n, shop.scaled(n)) for n in ("safe_picture", "safe_light_off",
                                                 "safe_light_on", "safe_open", "safe_open_key")]
        sprites += [("painting_cut", shop.paths["painting_cut"]),
                    ("SafeKey", shop.paths["SafeKey"])]
        sprites += [(str(d), shop.paths[f"digit_{d}"]) for d in range(10)]
        atlas("safe/safe_atlas", sprites)

        inventory = []
        for item in icons.ITEMS:
            for lit in (False, True):
                name = item + ("On" if lit else "")
                inventory.append((name, shop.draw(f"icon_{name}", icons.icon, item, lit)))
        atlas("Inventory/inventory_items_atlas", inventory)

        sprites = []
        for name, symbol in hud.BUTTONS.items():
            sprites.append((name, shop.draw(name, hud.round_button, symbol)))
        sprites.append(("SettingsButton", shop.draw("SettingsButton", hud.settings_button)))
        sprites.append(("SlotFrame", shop.draw("SlotFrame", hud.slot_frame)))
        sprites.append(("DialogBackdrop", shop.draw("DialogBackdrop", hud.dialog_backdrop)))
        for d in range(10):
            sprites.append((f"Key{d}", shop.draw(f"Key{d}", hud.key, str(d))))
        sprites.append(("KeyClear", shop.draw("KeyClear", hud.key, "CLR")))
        sprites.append(("DotEmpty", shop.draw("DotEmpty", hud.dot, False)))
        sprites.append(("DotFilled", shop.draw("DotFilled", hud.dot, True)))
        sprites.append(("PhoneDead", shop.draw("PhoneDead", hud.phone_dead)))
        sprites.append(("PhoneLocked", shop.draw("PhoneLocked", hud.phone_locked)))
        sprites.append(("PhoneUnlocked", shop.draw("PhoneUnlocked", hud.phone_unlocked, tmp)))
        atlas("Hud/hud_atlas", sprites)


main()
