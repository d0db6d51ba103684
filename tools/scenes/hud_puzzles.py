"""The puzzle parts of the game scene's HUD: the close-up panel with the safe's dials, the cut
control and the two pick-ups it hands over, the electrical board's switches, and the phone with
its screens and keypad.

The pick-ups inside a close-up (the flashlight in the mirror cabinet, the key in the open safe)
are pictures on the panel that carry the pick-up itself: a click puts the item into the bag and
closes the close-up, so that no item is ever left lying in a room.
"""

from ui import HUD, call, image, rect, text, widget

PANEL = "Hud/SafePanel"
PANEL_SIZE = (768, 576)
SAFE_ATLAS = "safe/safe_atlas"
BOARDS = "Boards"
ITEMS = "interactive_item_atlas"

# Where the four dial windows sit on the lit safe's picture, from the panel's centre.
DIAL_X = (-96, -32, 32, 96)
DIAL_Y = 10
DIAL_NAMES = ("Dial1", "Dial2", "Dial3", "Dial4")

# A thumb's target: the smaller side of every control's hit area, in layout pixels at 1280x720.
TOUCH_SIDE = 96
# The dials' count-up steps stand in a row of thumb-wide keys above the dials, in their order:
# the dials themselves stand only 64 apart on the safe's picture.
STEP_X = tuple(TOUCH_SIDE * (i - 1.5) for i in range(4))

# The open fuse box is shown as large as the screen's height lets it (its picture is 768x576):
# the switch slots stand 51 apart in the picture, 64 on the screen.
BOARD_SCALE = 720 / 576
BOARD_SIZE = (PANEL_SIZE[0] * BOARD_SCALE, PANEL_SIZE[1] * BOARD_SCALE)
# The six switch slots of the open fuse box picture, left to right, from the board's centre, and
# how far below a slot's centre the picture writes its number.
SWITCH_X = tuple(BOARD_SCALE * (-126 + 51 * i) for i in range(6))
SWITCH_Y = BOARD_SCALE * -14
SWITCH_LABEL_BELOW = BOARD_SCALE * 93

def dial(name, number_path, step_x):
    """One code dial: a vertical swipe over it counts its digit up or down; its key in the row
    above (`step_x` from the dial) counts it up by one per tap. They are apart so that no gesture
    counts twice."""
    digit = widget("Digit", rect(size=(56, 72)),
                   text("0", 52, (0.12, 0.1, 0.08, 1), "MiddleCenter"),
                   {"type": "SafeNumberController", "inputValue": name, "isPC": False, "delta": 0.5,
                    "spaces": ""})
    # The key takes touches over a thumb's square just above the digit, around its picture.
    step = widget(name + "Up", rect(size=(TOUCH_SIDE, TOUCH_SIDE)), image(color=(0, 0, 0, 0)),
                  {"type": "NumberController2"},
                  {"type": "Button", "onClick": [call(number_path + "/" + name + "Up", "NumberController2", "increaseNumber",
                                                      number_path + "/Digit")]},
                  position=(step_x, 36 + TOUCH_SIDE / 2, 0),
                  children=[widget("Face", rect(size=(80, 44)), image(color=(0.2, 0.18, 0.15, 0.85), target=False),
                                   position=(0, -16, 0),
                                   children=[widget("Label", rect(size=(80, 44)), text("+", 30, align="MiddleCenter"))])])
    return widget(name, rect(size=(56, 72)), image(color=(0.86, 0.82, 0.72, 1)), children=[digit, step])


def handed_pickup(name, item, sprite, size, position, dialog=-1, voice=-1, sound=-1):
    """A pick-up pictured on the panel: a click takes it into the bag and closes the close-up."""
    path = PANEL + "/" + name
    return widget(name, rect(size=size), image(sprite),
                  {"type": "CollectibleItem", "itemName": item, "dialogNumber": dialog, "voiceNumber": voice,
                   "soundNumber": sound, "checkEquiped": False},
                  {"type": "InteractiveInventoryItem"},
                  {"type": "Button", "onClick": [
                      call(path, "InteractiveInventoryItem", "Show"),
                      call("Hud", "UIController", "HideObject")]},
                  position=position, active=False)


def safe_panel(fit):
    """The close-up panel; `fit` keeps it clear of the subtitles and the HUD's corners."""
    dials = widget("Dials", rect(size=(300, 90)), position=(0, DIAL_Y, 0), active=False, children=[
        dial(n, "%s/Dials/%s" % (PANEL, n), step - x) for n, x, step in zip(DIAL_NAMES, DIAL_X, STEP_X)])
    for d, x in zip(dials["children"], DIAL_X):
        d["position"] = [x, 0, 0]
    # Offered on the painting's close-up only (the close-up manager shows it there).
    cut = widget("Cut", rect(size=(96, 96)), image(HUD + ":CutButton"),
                 {"type": "Button", "onClick": [call("Hud", "UIController", "ShowSafe")]},
                 position=(336, -232, 0), active=False)
    # Lit by the flashlight in the storage room (TurnLight there): a click opens the switches.
    board_door = widget("ElectBoardDoor", rect(size=(300, 420)),
                        image(ITEMS + ":ElectBoardLit", (1, 1, 1, 0.35), enabled=False),
                        {"type": "ShowElectrBoard", "electrBoard": "Hud/ElectrBoard",
                         "activeObjects": ["Hud/Controls"], "blackBack": "Hud/BlackBack",
                         "backElectBoard": "Hud/ElectrBoard/Back"},
                        {"type": "AudioSource", "clip": "Sounds/Effects/creak_soft", "playOnAwake": False},
                        {"type": "Button", "onClick": [call(PANEL + "/ElectBoardDoor", "ShowElectrBoard", "show")]})
    return widget("SafePanel", rect(size=PANEL_SIZE), image(), fit, position=(-2500, 0, 0),
                  tag="HiddenInterectiveObject", children=[
                      # The opener lies under the dials so it can never catch their taps.
                      board_door, dials, cut,
                      # In the bathroom the pick-up speaks from the LEVEL_END group: line 4, voice
                      # clip 2, sound 3.
                      handed_pickup("Flashlight", "Flashlight", ITEMS + ":Flashlight", (315, 96), (0, -200, 0),
                                    dialog=4, voice=2, sound=3),
                      # In the bedroom: line 8 ("A key."), its voice already played when the safe opened.
                      handed_pickup("SafeKey", "SafeKey", SAFE_ATLAS + ":SafeKey", (260, 100), (30, -60, 0),
                                    dialog=8, sound=11),
                  ])


def switch(index):
    name = "Switch%d" % (index + 1)
    # Each switch takes touches over the whole width its slot leaves it, from above its lever down
    # through its number; wider would reach into a neighbour's slot.
    lever = (42 * BOARD_SCALE, 126 * BOARD_SCALE)
    top, bottom = lever[1] / 2 + 22 * BOARD_SCALE, SWITCH_LABEL_BELOW + 14 * BOARD_SCALE
    up = widget("Up", rect(size=lever), image(BOARDS + ":SwitchUp", target=False))
    face = widget("Face", rect(size=lever), image(BOARDS + ":SwitchDown", target=False),
                  position=(0, (bottom - top) / 2, 0), children=[up])
    return widget(name, rect(size=(51 * BOARD_SCALE, top + bottom)), image(color=(0, 0, 0, 0)),
                  {"type": "Toggle", "isOn": False, "graphic": "Hud/ElectrBoard/%s/Face/Up" % name,
                   "onValueChanged": [call("Hud/ElectrBoard", "ElectBoardTriggerState", "checkTriggers")]},
                  {"type": "AudioSource", "clip": "Sounds/Effects/switch", "playOnAwake": False},
                  position=(SWITCH_X[index], SWITCH_Y - (bottom - top) / 2, 0), children=[face])


def electrical_board():
    """The six switches over the open fuse box, and the black behind them."""
    black = widget("BlackBack", rect((0, 0), (1, 1), size=(0, 0)), image(color=(0, 0, 0, 0.92)), active=False)
    back = widget("Back", rect((0, 1), pivot=(0, 1), size=(96, 96)), image(HUD + ":CloseButton"),
                  {"type": "Button", "onClick": [call(PANEL + "/ElectBoardDoor", "ShowElectrBoard", "hide"),
                                                 call("Hud", "UIController", "HideObject")]},
                  position=(16, -16, 0))
    board = widget("ElectrBoard", rect(size=BOARD_SIZE), image(BOARDS + ":Boards_0_open", target=False),
                   {"type": "ElectBoardTriggerState",
                    "toggles": ["Hud/ElectrBoard/Switch%d" % (i + 1) for i in range(6)]},
                   active=False, children=[switch(i) for i in range(6)] + [back])
    return [black, board]


def phone():
    """The phone panel: its screen follows the saved progress, the keypad shows once charged."""
    path = "Hud/Controls/PhonePanel"
    keys = []
    # Keys a thumb can hit: each key's picture keeps its size, inside a cell of 96 by 86 layout
    # pixels that takes the touch (rows 86 apart, below the screen's words).
    col, row = 96, 86
    layout = [(label, (i % 3 - 1) * col, 22 - (i // 3) * row)
              for i, label in enumerate(["1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0"])]
    for label, x, y in layout:
        if label == "Clear":
            calls = [call(path, "PhonePassword", "clearPassword")]
            sprite = HUD + ":KeyClear"
        else:
            calls = [call(path, "PhonePassword", "updatePassword", label)]
            sprite = HUD + ":Key" + label
        keys.append(widget("Key" + label, rect(size=(col, row)), image(color=(0, 0, 0, 0)),
                           {"type": "Button", "onClick": calls}, position=(x, y, 0), active=False,
                           children=[widget("Face", rect(size=(58, 58)), image(sprite, target=False))]))
    dots_row = widget("Dots", rect(size=(160, 24)), image(color=(0, 0, 0, 0), target=False), position=(0, 95, 0),
                      active=False, children=[
                          widget("Empty%d" % i, rect(size=(20, 20)), image(HUD + ":DotEmpty", target=False),
                                 position=(-48 + 32 * i, 0, 0)) for i in range(4)])
    lit = [widget("Dot%d" % i, rect(size=(20, 20)), image(HUD + ":DotFilled", target=False),
                  position=(-48 + 32 * i, 95, 0), active=False) for i in range(4)]
    shown_from_charge = [path + "/" + k["name"] for k in keys] + [path + "/Dots"]
    return {
        "screen": {"type": "PhoneImages",
                   "sprites": [HUD + ":PhoneDead", HUD + ":PhoneLocked", HUD + ":PhoneUnlocked"],
                   "numbers": shown_from_charge},
        "keypad": {"type": "PhonePassword", "circles": [path + "/" + d["name"] for d in lit],
                   "numbers": shown_from_charge},
        "sources": [{"type": "AudioSource", "clip": "Sounds/Effects/keypad_1", "playOnAwake": False},
                    {"type": "AudioSource", "clip": "Sounds/Effects/keypad_2", "playOnAwake": False}],
        "children": keys + [dots_row] + lit,
    }


def safe_manager_fields():
    return {"safeNumbers": PANEL + "/Dials", "cutControl": PANEL + "/Cut", "safeKey": PANEL + "/SafeKey", "flashlight": PANEL + "/Flashlight",
            "first": PANEL + "/Dials/Dial1/Digit", "second": PANEL + "/Dials/Dial2/Digit",
            "third": PANEL + "/Dials/Dial3/Digit", "fourth": PANEL + "/Dials/Dial4/Digit"}
