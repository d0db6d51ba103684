#!/usr/bin/env python3
"""Writes the game's scenes and templates under content/ from editable descriptions.

Reads tools/scenes/rooms.json (how the rooms are wired: levels, music, doors, spots, items),
content/rooms/<room>.layout.json (where the renderer put every door and object) and
tools/scenes/sound_groups.json (which clip of each level sound group is which file), and writes:

  content/templates/apt_*.json        one template per room
  content/templates/AudioManager.json the run-wide music and room voices
  content/scenes/Apartment.json       the game scene: managers, player, story, HUD
  content/scenes/Menu.json            the main menu

Run it from anywhere:  python3 tools/scenes/build_scenes.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ui import HUD, button, call, image, rect, slide, slider_control, text, toggle_control, widget  # noqa: E402
from world import extent, placed  # noqa: E402
import hud_puzzles  # noqa: E402
import room_extras  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
HERE = os.path.dirname(os.path.abspath(__file__))

# The sphere the room picture is painted on, and how far in front of it the colliders sit.
SPHERE_RADIUS = 50.0


def load(path):
    with open(path) as f:
        return json.load(f)


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def door(spot, wiring):
    next_room = spot["name"][len("Door_"):]
    fields = {"type": "DoorInteractive", "nextPanoramaName": next_room,
              "cameraAngleAfterDoor": wiring.get("after", 0),
              "keyName": wiring.get("key", ""),
              "stepCount": wiring.get("stepCount", 4),
              "timeForStep": wiring.get("timeForStep", 0.6)}
    glow = {"name": "Glow", "tag": "DoorLight", "position": [0, 0, -0.05],
            "components": [{"type": "SpriteRenderer", "sprite": "Hud/door_glow",
                            "size": [extent(spot["width"], spot["distance"]) * 1.3,
                                     extent(spot["height"], spot["distance"]) * 1.1],
                            "color": [1.0, 0.85, 0.55, 0.5]},
                           {"type": "DoorLight", "maxLight": 0.45}]}
    return placed(spot, tag="Door", components=[fields, {"type": "AudioSource", "clip": "Sounds/Effects/door_open", "playOnAwake": False}],
                  children=[glow])


def room_template(name, wiring, layout, music_clips):
    spots = {o["name"]: o for o in layout["objects"]}
    children = [{"name": "Sphere", "tag": "Sphere", "scale": [SPHERE_RADIUS] * 3,
                 "components": [{"type": "MeshRenderer", "shape": "sphere",
                                 "material": {"mainPicture": "Rooms/" + name}}]}]
    for door_name, door_wiring in wiring.get("doors", {}).items():
        children.append(door(spots[door_name], door_wiring))
    for spot_name, close_up in wiring.get("spots", {}).items():
        children.append(placed(spots[spot_name], tag="InteractiveObject",
                               components=[{"type": "HiddenInterectiveObject", "objectName": close_up}]))
    for spot_name, view in wiring.get("closeups", {}).items():
        children.append(placed(spots[spot_name], tag="InteractiveObject",
                               components=[{"type": "InteractiveHiddenObject",
                                            "uiObject": "/Hud/CloseUps/" + view["view"]}]))
    for item_name, item in wiring.get("items", {}).items():
        fields = {"type": "CollectibleItem", "itemName": item["item"],
                  "dialogNumber": item.get("dialogNumber", -1), "voiceNumber": item.get("voiceNumber", -1),
                  "soundNumber": item.get("soundNumber", -1), "checkEquiped": item.get("checkEquiped", False)}
        children.append(placed(spots[item_name], components=[fields, {"type": "InteractiveInventoryItem"}]))
    children += room_extras.extras(spots, wiring)
    children += room_extras.ambience(wiring)
    children += room_extras.remarks(wiring)
    panorama = {"type": "Panorama", "resourceAptName": name, "currentlevel": wiring["level"],
                "soundOnAwakeType": "BACKGROUND_MAIN_THEME", "soundNumber": wiring.get("music", 0),
                "isControlActive": wiring.get("control", True)}
    return {"name": name, "components": [panorama] + room_extras.lamp_flicker(wiring), "children": children}


def audio_manager(music):
    return {"name": "AudioManager", "components": [
        {"type": "AudioManager", "sounds": [
            {"sound": "BACKGROUND_MAIN_THEME", "volumePercent": 0.7, "clips": music},
            {"sound": "APT_DISPOSABLE", "clips": ["Sounds/Voices/apt_7/0"]},
            {"sound": "APT_SCENARIO", "clips": ["Sounds/Effects/whisper_sting"]},
        ]},
    ]}


# --- the HUD -----------------------------------------------------------------------------------

def inventory_window(slots=6):
    slot_objects = []
    for i in range(slots):
        slot_objects.append(widget(
            "Slot%d" % i, rect(size=(120, 120)), image(), {"type": "Button"}, {"type": "ClickTrigger"},
            position=(-325 + i * 130, 0, 0), active=False))
    popup = {"type": "InventoryPopup",
             "itemIcons": ["Hud/Controls/InventoryPopup/Slot%d" % i for i in range(slots)],
             "itemButton": ["Hud/Controls/InventoryPopup/Slot%d" % i for i in range(slots)]}
    # Open, it stands above the subtitle band, so that a line never covers the items.
    return widget("InventoryPopup", rect((0.5, 0), size=(820, 160), pivot=(0.5, 0)),
                  image(color=PANEL_COLOR), popup,
                  slide("Inventory", (0, -220, 0), (0, 160, 0)),
                  position=(0, -220, 0), children=slot_objects)


def hud():
    controls = widget("Controls", rect((0, 0), (1, 1), size=(0, 0)), children=[
        # Behind the popups: a tap here, and on none of them, closes them (the player view decides).
        widget("HidePopupButton", rect((0, 0), (1, 1), size=(0, 0)), image(color=(0, 0, 0, 0.25)), active=False),
        # Hidden while the settings panel is open: on a 4:3 screen the panel covers where they stand.
        widget("CornerButtons", rect((0, 0), (1, 1), size=(0, 0)), children=[
            widget("Inventory", rect((0, 0), pivot=(0, 0), size=(110, 110)), image(HUD + ":InventoryButton"),
                   button("Hud", "UIController", "ShowInventoryPopup"), position=(24, 24, 0)),
            # The player view knows the HUD's buttons by these names: a tap on one of them while the
            # inventory window is open is not a tap beside the window.
            widget("Phone", rect((0, 0), pivot=(0, 0), size=(110, 110)), image(HUD + ":PhoneButton"),
                   button("Hud", "UIController", "ShowPhone"), position=(144, 24, 0)),
        ]),
        widget("Settings", rect((1, 1), pivot=(1, 1), size=(96, 96)), image(HUD + ":SettingsButton"),
               button("Hud", "UIController", "ShowSettings"), position=(-24, -24, 0)),
        inventory_window(),
        phone_panel(),
        settings_panel("Hud/Controls/SettingsPanel"),
    ])
    flags = [widget(n, rect(size=(0, 0)), active=(n == "InventoryCollider")) for n in
             ("InventoryCollider", "SquaresCollider", "PhoneCollider", "SettingCollider")]
    close_ups = widget("CloseUps", rect((0, 0), (1, 1), size=(0, 0)), closeup_fit((768, 576)), children=[
        widget("CloseUpPanel", rect(size=(768, 576)), {"type": "PositionTween", "enabled": False,
               "from": [-2500, 0, 0], "to": [0, 0, 0], "duration": 0.4}, position=(-2500, 0, 0),
               tag="NewInteractiveObject", children=[widget("CloseUpImage", rect(size=(768, 576)), image())]),
        close_up_view("CoatRack", "CoatRack", interactive_item="Flashlight", dialog=1, voice=1),
    ])
    safe_panel = hud_puzzles.safe_panel(closeup_fit(hud_puzzles.PANEL_SIZE))
    exit_left = widget("ExitLeft", rect((0, 1), pivot=(0, 1), size=(96, 96)),
                       image(HUD + ":CloseButton", enabled=False), button("Hud", "UIController", "HideObject"),
                       position=(24, -24, 0), tag="ExitLeft")
    # The close-ups lie under the HUD's buttons and panels, so that the inventory window opened over
    # a close-up shows whole and takes the taps first.
    return {"name": "Hud", "tag": "UIController", "layer": 5, "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 10},
        {"type": "PointerEvents"}, {"type": "WidgetRaycaster"},
        {"type": "UIController", "popup": "Hud/Controls/InventoryPopup", "inventoryIcon": "Hud/Controls/CornerButtons/Inventory",
         "cornerButtons": "Hud/Controls/CornerButtons",
         "hidePopupButton": "Hud/Controls/HidePopupButton", "phone": "Hud/Controls/PhonePanel",
         "dialogText": "Subtitles/DialogLine", "settings": "Hud/Controls/SettingsPanel",
         "InventoryCollider": "Hud/InventoryCollider", "SquaresCollider": "Hud/SquaresCollider",
         "PhoneCollider": "Hud/PhoneCollider", "SettingCollider": "Hud/SettingCollider"},
    ], "children": [close_ups, safe_panel] + hud_puzzles.electrical_board() + [controls, exit_left] + flags}


def closeup_fit(size):
    """Keeps a close-up of that size above the subtitle band (and the bag's buttons under it) and
    clear of the top corners' buttons (the close button, the gear), smaller where it must be."""
    top_corner = 24 + 96 + 8
    band_bottom = band_position(*SUBTITLE_BAND)[1]
    return {"type": "CloseUpFit", "size": list(size), "bottomClear": band_bottom + SUBTITLE_HEIGHT + 6,
            "largeBottomClear": band_bottom + SUBTITLE_LARGE_HEIGHT + 6, "topClear": 0,
            "topCorner": [top_corner, top_corner]}


def phone_panel():
    parts = hud_puzzles.phone()
    return widget("PhonePanel", rect((1, 0), pivot=(1, 0), size=(300, 540)), image(HUD + ":PhoneDead"),
                  slide("Phone", (0, -620, 0), (-30, 30, 0)), parts["screen"], parts["keypad"], *parts["sources"],
                  # Unlocked, the screen shows Mum's message with the safe's digits: Marlek reads it out.
                  {"type": "PhoneRemark", "progress": 2, "dialogRoom": "apt_2", "dialogNumber": 10,
                   "voiceGroup": "LEVEL_2", "voiceNumber": 13},
                  position=(0, -620, 0), children=parts["children"])


def close_up_view(name, sprite, interactive_item="", dialog=-1, voice=0):
    """A close-up picture of its own: tapped in a room, it slides in; a tap on it closes it."""
    return widget(name, rect(size=(768, 576)), {"type": "TextureWidget"},
                  {"type": "PositionTween", "enabled": False, "from": [0, -900, 0], "to": [0, 0, 0],
                   "duration": 0.4},
                  {"type": "UIInteractiveObject", "pazzleName": sprite, "changedPazzleName": sprite,
                   "dialogNumber": dialog, "voiceNumber": voice, "interactiveItemName": interactive_item},
                  {"type": "ButtonSlowSnow", "buttonType": "INTERACTIVE_OBJECT"},
                  image(color=(0, 0, 0, 0)), button("Hud/CloseUps/" + name, "ButtonSlowSnow", "OnClick"),
                  position=(0, -900, 0), tag="IUI")


SETTINGS_PANEL_SIZE = (620, 700)
# Panels are plain dark cards that keep the room or the menu picture faintly in view.
PANEL_COLOR = (0.07, 0.065, 0.06, 0.88)


def settings_rows(path):
    """The panel's title and its rows of labels and controls a thumb can hit."""
    def row(y, label, control):
        return [widget(label.replace(" ", "") + "Label", rect(size=(220, 60)), text(label, 26, align="MiddleLeft"),
                       position=(-180, y, 0)), control]

    def slider(name, y, value, calls, lo=0.0, hi=1.0):
        return slider_control(path + "/" + name, value, calls, lo, hi, width=300, position=(120, y, 0))

    def toggle(name, y, calls):
        return toggle_control(path + "/" + name, False, calls, position=(18, y, 0))

    rows = [widget("Title", rect(size=(SETTINGS_PANEL_SIZE[0] - 40, 60)), text("Settings", 36, align="MiddleCenter"),
                   position=(0, 270, 0))]
    rows += row(180, "Look speed", slider("Sensitivity", 180, 0.5, [call(path, "ChangeSettings", "updateSensitivity")],
                                          0.1, 1.5))
    rows += row(84, "Music", slider("Music", 84, 1.0, [call(path, "GlobalAudioControls", "SetMusicVolume")]))
    rows += row(-12, "Effects", slider("Effects", -12, 1.0, [call(path, "GlobalAudioControls", "SetSfxVolume")]))
    rows += row(-108, "Invert look", toggle("Inversion", -108, [call(path, "ChangeSettings", "updateInversion")]))
    def right_toggle(name, label, y, on, operation):
        return [widget(name + "Label", rect(size=(140, 60)), text(label, 26, align="MiddleLeft"),
                       position=(140, y, 0)),
                toggle_control(path + "/" + name, on, [call("SettingsHolder", "Settings", operation)],
                               position=(260, y, 0))]

    # A stuck player's spoken hint after five minutes (IdleHint); the toggle's value is passed on.
    rows += right_toggle("Hints", "Hints", -108, True, "HintsChange")
    rows += row(-204, "Large subtitles", toggle("LargeSubtitles", -204,
                                                [call(path, "ChangeSettings", "updateSubtitleSize")]))
    # The look by the phone's turns (a phone's browser reports them); off until chosen.
    rows += right_toggle("GyroLook", "Gyroscope", -204, False, "GyroLookChange")
    return rows


def settings_panel(path, anchor=(0.5, 0.5), **extra):
    """A settings panel at `path`: look speed, both volumes, inversion, hints, subtitle size, gyroscope."""
    name = path.rsplit("/", 1)[-1]
    return widget(name, rect(anchor, size=SETTINGS_PANEL_SIZE), image(color=PANEL_COLOR),
                  {"type": "ChangeSettings", "subtitleSize": path + "/LargeSubtitles", "hints": path + "/Hints",
                   "gyroLook": path + "/GyroLook"},
                  {"type": "GlobalAudioControls", "musicSlider": path + "/Music", "sfxSlider": path + "/Effects"},
                  active=False, children=settings_rows(path) + list(extra.pop("children", ())), **extra)


# Canvas units kept clear at the left and the right of the subtitle band (the HUD's buttons end at
# 254, the open phone starts 330 from the right edge) and of its line.
SUBTITLE_BAND = (270, 330)
SUBTITLE_LINE = (290, 350)
# The band's height for the normal and the large subtitle size, and how far up it stands: low
# enough that a close-up keeps its full size above it on a 16:9 screen.
SUBTITLE_BOTTOM = 28
SUBTITLE_HEIGHT = 110
SUBTITLE_LARGE_HEIGHT = 150


def subtitle_band(left, right, height):
    """Stretched along the bottom edge, `left` and `right` units in from its ends."""
    return rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-(left + right), height))


def band_position(left, right, y=SUBTITLE_BOTTOM):
    return ((left - right) / 2, y, 0)


def subtitles():
    """The line and the chapter title, outside the HUD that the story hides, so they stay readable."""
    return {"name": "Subtitles", "layer": 5, "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 20}], "children": [
        # A soft dark band under the line, so that it reads on a bright wall too; it follows the
        # line and the subtitle size setting.
        widget("DialogBackdrop", subtitle_band(*SUBTITLE_BAND, SUBTITLE_HEIGHT),
               image(color=(0, 0, 0, 0.5), target=False, enabled=False),
               {"type": "SubtitleBackdrop", "line": "Subtitles/DialogLine", "normalSize": 30, "largeSize": 40,
                "normalHeight": SUBTITLE_HEIGHT, "largeHeight": SUBTITLE_LARGE_HEIGHT},
               position=band_position(*SUBTITLE_BAND)),
        # Between the HUD's buttons at the bottom left and the open phone at the bottom right, on
        # every screen width, so that a long line wraps rather than runs under them.
        widget("DialogLine", subtitle_band(*SUBTITLE_LINE, SUBTITLE_HEIGHT), text("", 30, align="MiddleCenter"),
               position=band_position(*SUBTITLE_LINE), active=False),
        widget("Chapter", rect((0.5, 0.5), size=(1000, 120)), text("Chapter I\nComing home", 54, (0.9, 0.85, 0.75, 0), "MiddleCenter"),
               position=(0, 120, 0)),
    ]}


def darkness():
    return {"name": "Darkness", "layer": 5, "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 100}], "children": [
        widget("DarckScreenImage", rect((0, 0), (1, 1), size=(0, 0)), image(color=(0, 0, 0, 1), target=False, drawAboveAll=True),
               {"type": "DarcScreenEffect"},
               {"type": "AudioSource", "clip": "Sounds/Effects/buzz", "playOnAwake": False},
               tag="DarckScreenImage"),
    ]}


def player():
    entrance = {"name": "Entrance", "parameter": "startAnimation", "when": True,
                "rotation": [{"time": 0, "value": [50, 0, 0]}, {"time": 2.5, "value": [35, 8, 0]},
                             {"time": 5, "value": [6, -6, 0]}, {"time": 7, "value": [0, 0, 0]}]}
    return {"name": "Player", "tag": "Player", "components": [
        {"type": "InputController"},
        {"type": "PlayerManager", "inputController": "Player", "gameCamera": "Player",
         "m_Raycaster": "Hud", "m_EventSystem": "Hud"},
        {"type": "Camera", "fieldOfView": 70},
        {"type": "BlurEffect", "enabled": False},
        {"type": "Animator", "motions": [entrance]},
        {"type": "AudioListener"},
    ]}


def managers(groups):
    return {"name": "Managers", "components": [
        {"type": "Managers"},
        {"type": "InventoryManager"},
        {"type": "DialogsManager", "fieldsFrom": "story/dialogs"},
        {"type": "SoundsManager", "sounds": [{"level": level, "clips": clips} for level, clips in groups.items()]},
        dict({"type": "SafeManager"}, **hud_puzzles.safe_manager_fields()),
    ]}


def apartment(groups):
    return {"objects": [
        managers(groups),
        player(),
        {"name": "SettingsHolder", "tag": "SettingsValues", "components": [{"type": "Settings"}]},
        {"name": "Story", "components": [
            {"type": "LevelScenario", "gameCamera": "Player", "hud": "Hud/Controls",
             "hiddenObject": "Hud/Controls/CornerButtons/Phone", "chapter": "Subtitles/Chapter"}]},
        hud(),
        subtitles(),
        darkness(),
        idle_hints(),
    ]}


def idle_hints():
    """The stuck player's hint lines, with their voices (tools/make_voices.py speaks them)."""
    data = load(os.path.join(CONTENT, "story", "hints.json"))
    return {"name": "Hints", "components": [
        {"type": "IdleHint", "delaySeconds": data["delaySeconds"], "hints": data["hints"],
         "voices": [f"Sounds/Voices/hints/{n}" for n in range(len(data["hints"]))]}]}


# --- the menu --------------------------------------------------------------------------------

# The menu's buttons stand in a column along the left edge and its panels along the right edge, so
# that both fit side by side from a 4:3 screen (960 canvas units wide) to 21:9 (1680).
MENU_MARGIN = 20
MENU_COLUMN_WIDTH = 280
MENU_COLUMN_X = MENU_MARGIN + MENU_COLUMN_WIDTH / 2  # from the left edge
MENU_PANEL_WIDTH = 620
MENU_PANEL_X = -(MENU_MARGIN + MENU_PANEL_WIDTH / 2)  # from the right edge
BUTTON_COLOR = (0.13, 0.115, 0.105, 0.88)
PRESSED_COLOR = (0.42, 0.33, 0.22, 0.95)


def menu_button(name, label, y, *calls, x=MENU_COLUMN_X, width=MENU_COLUMN_WIDTH, anchor=(0, 0.5)):
    """A button of the menu's column, or of a panel when given x, width and a centred anchor."""
    return widget(name, rect(anchor, size=(width, 90)), image(color=BUTTON_COLOR),
                  {"type": "Button", "pressedColor": list(PRESSED_COLOR),
                   "onClick": list(calls) + [call("MenuAudio", "ClickSound", "PlaySound")]},
                  position=(x, y, 0),
                  children=[widget("Label", rect(size=(width, 90)), text(label, 30, align="MiddleCenter"))])


def back_button(y, x=0):
    """Closes the open panel, as Escape does."""
    return panel_button("Back", "Back", y, call("Menu", "MenuController", "ClosePanels"),
                        call("Menu/Pano", "MenuPano", "moveToBack"), x=x, width=240)


def panel_button(name, label, y, *calls, x=0, width=300):
    return menu_button(name, label, y, *calls, x=x, width=width, anchor=(0.5, 0.5))


def panel(name, title, body, *extra, active=False, back_x=0):
    return widget(name, rect((1, 0.5), size=(MENU_PANEL_WIDTH, 520)), image(color=PANEL_COLOR),
                  position=(MENU_PANEL_X, 0, 0), active=active, children=[
                      widget("Title", rect(size=(580, 60)), text(title, 36, align="MiddleCenter"), position=(0, 210, 0)),
                      widget("Body", rect(size=(560, 300)), text(body, 24, align="UpperLeft"), position=(0, 20, 0)),
                  ] + list(extra) + [back_button(-200, back_x)])


def model_credits():
    """The about panel's short form of content/CREDITS.txt (tools/make_credits.py writes it): the
    licences and every creator whose models the rooms use; the file names each model."""
    path = os.path.join(CONTENT, "CREDITS.txt")
    if not os.path.exists(path):
        return ""
    creators = []
    licences = set()
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            fields = [f.strip() for f in line.split(" | ")]
            if len(fields) != 5 or fields[1] == "catalog:key":
                continue
            _, _, creator, licence, _ = fields
            licences.add(licence.split(" (")[0])
            if creator not in creators:
                creators.append(creator)
    if not creators:
        return ""
    return (f"Furniture and objects: 3D models from Debian's sweethome3d-furniture catalogs "
            f"({', '.join(sorted(licences))}) by {', '.join(sorted(creators))}. "
            f"Each model is named in CREDITS.txt.")


def menu():
    canvas = "Menu"
    pano = widget("Pano", rect(size=(8800, 2200)), image("Menu/menu_pano", target=False), {"type": "MenuPano"},
                  position=(700, 0, 0))
    settings = settings_panel("Menu/Settings", anchor=(1, 0.5), position=(MENU_PANEL_X, 0, 0),
                              children=[back_button(-300)])
    load = widget("Load", rect((0.5, 0), pivot=(0.5, 0), size=(700, 120)), position=(0, 40, 0), active=False, children=[
        widget("Back", rect(size=(600, 24)), image(color=(0.15, 0.14, 0.13, 1))),
        widget("Bar", rect(size=(600, 24)), image(color=(0.75, 0.62, 0.42, 1), imageType="Filled", fillAmount=0)),
        widget("Percent", rect(size=(200, 40)), text("0%", 26, align="MiddleCenter"), position=(0, 44, 0)),
    ])
    # The start button resumes the save; it reads "Continue" while there is one to resume, with
    # "New game" beside it, and "New game" alone otherwise.
    start = menu_button("Start", "Continue", 196, call(canvas, "MenuController", "StartGame"),
                        call("Menu/Pano", "MenuPano", "moveToGame"))
    start["components"].append({"type": "StartChoice", "label": "Menu/Start/Label", "newGameButton": "Menu/NewGame"})
    start["children"].append(widget("ContinueMark", rect(size=(18, 18)), image(color=(0.8, 0.25, 0.2, 1)),
                                    {"type": "LoadLast"}, position=(-140, 0, 0)))
    # Beside the start button; an open panel covers it.
    new_game = menu_button("NewGame", "New game", 196, call(canvas, "MenuController", "AskNewGame"),
                           x=MENU_COLUMN_X + MENU_COLUMN_WIDTH / 2 + 12 + 110, width=220)
    confirm = panel("ConfirmNewGame", "New game", "Start over from the stairwell?\n\nThe game you are in the middle "
                    "of will be lost.",
                    panel_button("Yes", "Start over", -100, call(canvas, "MenuController", "StartNewGame"),
                                 call("Menu/Pano", "MenuPano", "moveToGame")))
    return {"objects": [
        {"name": "MenuAudio", "components": [
            {"type": "MenuAudioManager", "introBGMusic": "Intro", "levelBGMusic": "Loop",
             "music1Source": "MenuAudio/Music1", "music2Source": "MenuAudio/Music2"},
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "ClickSound", "sound1": "Sounds/Effects/click_1", "sound2": "Sounds/Effects/click_2"},
            {"type": "ShowLogoController", "audioManager": "MenuAudio"}], "children": [
            # The two music channels the menu cross-fades between.
            {"name": "Music1", "components": [{"type": "AudioSource", "loop": True, "playOnAwake": False}]},
            {"name": "Music2", "components": [{"type": "AudioSource", "loop": True, "playOnAwake": False}]}]},
        {"name": "SettingsHolder", "tag": "SettingsValues", "components": [{"type": "Settings"}]},
        {"name": "MenuCamera", "components": [{"type": "Camera"}]},
        {"name": canvas, "layer": 5, "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720]},
            {"type": "PointerEvents"}, {"type": "WidgetRaycaster"},
            {"type": "MenuController", "about": "Menu/About", "load": "Menu/Load", "settings": "Menu/Settings",
             "levelPanel": "Menu/Levels", "supportPanel": "Menu/Support", "confirmNewGame": "Menu/ConfirmNewGame",
             "loadingBar": "Menu/Load/Bar", "percent": "Menu/Load/Percent",
             "homePageUrl": "https://example.org/afterhours",
             "supportPageUrl": "https://example.org/afterhours/support"}],
         "children": [
            pano,
            widget("Title", rect((0, 1), pivot=(0, 1), size=(420, 100)),
                   text("AFTERHOURS", 58, (0.85, 0.78, 0.66, 1), "MiddleLeft"), position=(MENU_MARGIN, -16, 0)),
            start,
            new_game,
            menu_button("AboutButton", "About", 98, call(canvas, "MenuController", "ShowAbout"),
                        call("Menu/Pano", "MenuPano", "moveToAbout")),
            menu_button("SettingsButton", "Settings", 0, call(canvas, "MenuController", "ShowSettings"),
                        call("Menu/Pano", "MenuPano", "moveToSetting")),
            menu_button("LevelsButton", "Chapters", -98, call(canvas, "MenuController", "ShowLevelPanel")),
            menu_button("SupportButton", "Support", -196, call(canvas, "MenuController", "ShowSupportPanel")),
            menu_button("Quit", "Quit", -294, call(canvas, "MenuController", "ExitGame")),
            # The credits take the middle of the panel (six lines of small print), so its two buttons
            # stand side by side along its bottom.
            panel("About", "About", "Marlek comes home late. The stairwell light is dying and the flat is "
                  "not as he left it.\n\nDrag to look around. Tap doors and things.\nOpen the bag in the corner "
                  "to use what you carry.",
                  widget("Credits", rect(size=(580, 130)), text(model_credits(), 13, (0.75, 0.72, 0.66, 1), "UpperLeft"),
                         position=(0, -55, 0)),
                  panel_button("Home", "Web page", -200, call(canvas, "MenuController", "GoToLink"), x=-150, width=260),
                  back_x=150),
            settings,
            panel("Levels", "Chapters", "I. Coming home\n\nThe flat remembers more than you do."),
            panel("Support", "Support", "If the flat kept you awake, tell a friend.",
                  panel_button("Donate", "Support page", -100, call(canvas, "MenuController", "SupportProject"))),
            confirm,
            load,
        ]},
    ]}


def main():
    wiring = load(os.path.join(HERE, "rooms.json"))
    groups = load(os.path.join(HERE, "sound_groups.json"))["levels"]
    music = wiring["music"]
    for name, room in wiring["rooms"].items():
        layout = load(os.path.join(CONTENT, "rooms", name + ".layout.json"))
        save(os.path.join(CONTENT, "templates", name + ".json"), room_template(name, room, layout, music))
    save(os.path.join(CONTENT, "templates", "AudioManager.json"), audio_manager(music))
    save(os.path.join(CONTENT, "scenes", "Apartment.json"), apartment(groups))
    save(os.path.join(CONTENT, "scenes", "Menu.json"), menu())


if __name__ == "__main__":
    main()
