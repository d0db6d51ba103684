"""The puzzle parts of the game scene's HUD: the close-up panel with the safe's dials, the cut
control and the two pick-ups it hands to the room, the electrical board's switches, and the
phone with its screens and keypad.

The pick-ups inside a close-up (the flashlight in the mirror cabinet, the key in the open safe)
are pictures on the panel. An interface control cannot put an item into the bag, so a click on
the picture closes the close-up and brings the matching world pick-up (see pickups()) into the
room, where a tap takes it.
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

# The six switch slots of the open fuse box picture, left to right, from the panel's centre.
SWITCH_X = tuple(-126 + 51 * i for i in range(6))
SWITCH_Y = -14

# World pick-ups handed over by the close-ups wait this far below their place until then.
PICKUP_WAIT = [0, -1000, 0]


def dial(name, number_path):
    """One code dial: a vertical swipe over it counts its digit up or down; the small control
    above it counts it up by one per tap. They are apart so that no gesture counts twice."""
    digit = widget("Digit", rect(size=(56, 72)),
                   text("0", 52, (0.12, 0.1, 0.08, 1), "MiddleCenter"),
                   {"type": "SafeNumberController", "inputValue": name, "isPC": False, "delta": 0.5,
                    "spaces": ""})
    step = widget(name + "Up", rect(size=(56, 40)), image(color=(0.2, 0.18, 0.15, 0.85)),
                  {"type": "NumberController2"},
                  {"type": "Button", "onClick": [call(number_path + "/" + name + "Up", "NumberController2", "increaseNumber",
                                                      number_path + "/Digit")]},
                  position=(0, 62, 0),
                  children=[widget("Label", rect(size=(56, 40)), text("+", 30, align="MiddleCenter"))])
    return widget(name, rect(size=(56, 72)), image(color=(0.86, 0.82, 0.72, 1)), children=[digit, step])


def handed_pickup(name, sprite, size, position, pickup_path):
    """A pick-up pictured on the panel; a click closes the close-up and puts it in the room."""
    return widget(name, rect(size=size), image(sprite),
                  {"type": "Button", "onClick": [
                      call(pickup_path, "PositionTween", "playForward"),
                      call("Hud", "UIController", "HideObject")]},
                  position=position, active=False)


def safe_panel():
    dials = widget("Dials", rect(size=(300, 90)), position=(0, DIAL_Y, 0), active=False, children=[
        dial(n, "%s/Dials/%s" % (PANEL, n)) for n in DIAL_NAMES])
    for d, x in zip(dials["children"], DIAL_X):
        d["position"] = [x, 0, 0]
    cut = widget("Cut", rect(size=(96, 96)), image(HUD + ":CutButton"),
                 {"type": "Button", "onClick": [call("Hud", "UIController", "ShowSafe")]},
                 position=(336, -232, 0))
    # Lit by the flashlight in the storage room (TurnLight there): a click opens the switches.
    board_door = widget("ElectBoardDoor", rect(size=(300, 420)),
                        image(ITEMS + ":ElectBoardLit", (1, 1, 1, 0.35), enabled=False),
                        {"type": "ShowElectrBoard", "electrBoard": "Hud/ElectrBoard",
                         "activeObjects": ["Hud/Controls"], "blackBack": "Hud/BlackBack",
                         "backElectBoard": "Hud/ElectrBoard/Back"},
                        {"type": "AudioSource", "clip": "Sounds/Effects/creak_soft", "playOnAwake": False},
                        {"type": "Button", "onClick": [call(PANEL + "/ElectBoardDoor", "ShowElectrBoard", "show")]})
    return widget("SafePanel", rect(size=PANEL_SIZE), image(), position=(-2500, 0, 0),
                  tag="HiddenInterectiveObject", children=[
                      # The opener lies under the dials so it can never catch their taps.
                      board_door, dials, cut,
                      handed_pickup("Flashlight", ITEMS + ":Flashlight", (315, 83), (0, -200, 0),
                                    "Pickups/FlashlightPlace/Item_Flashlight"),
                      handed_pickup("SafeKey", SAFE_ATLAS + ":SafeKey", (260, 100), (30, -60, 0),
                                    "Pickups/SafeKeyPlace/Item_SafeKey"),
                  ])


def switch(index):
    name = "Switch%d" % (index + 1)
    up = widget("Up", rect(size=(42, 126)), image(BOARDS + ":SwitchUp", target=False))
    return widget(name, rect(size=(42, 126)), image(BOARDS + ":SwitchDown"),
                  {"type": "Toggle", "isOn": False, "graphic": "Hud/ElectrBoard/%s/Up" % name,
                   "onValueChanged": [call("Hud/ElectrBoard", "ElectBoardTriggerState", "checkTriggers")]},
                  {"type": "AudioSource", "clip": "Sounds/Effects/switch", "playOnAwake": False},
                  position=(SWITCH_X[index], SWITCH_Y, 0), children=[up])


def electrical_board():
    """The six switches over the open fuse box, and the black behind them."""
    black = widget("BlackBack", rect((0, 0), (1, 1), size=(0, 0)), image(color=(0, 0, 0, 0.92)), active=False)
    back = widget("Back", rect((0, 1), pivot=(0, 1), size=(96, 96)), image(HUD + ":CloseButton"),
                  {"type": "Button", "onClick": [call(PANEL + "/ElectBoardDoor", "ShowElectrBoard", "hide"),
                                                 call("Hud", "UIController", "HideObject")]},
                  position=(16, -16, 0))
    board = widget("ElectrBoard", rect(size=PANEL_SIZE), image(BOARDS + ":Boards_0_open", target=False),
                   {"type": "ElectBoardTriggerState",
                    "toggles": ["Hud/ElectrBoard/Switch%d" % (i + 1) for i in range(6)]},
                   active=False, children=[switch(i) for i in range(6)] + [back])
    return [black, board]


def phone():
    """The phone panel: its screen follows the saved progress, the keypad shows once charged."""
    path = "Hud/Controls/Phone"
    keys = []
    layout = [("1", -70, 40), ("2", 0, 40), ("3", 70, 40), ("4", -70, -25), ("5", 0, -25), ("6", 70, -25),
              ("7", -70, -90), ("8", 0, -90), ("9", 70, -90), ("Clear", -70, -155), ("0", 0, -155)]
    for label, x, y in layout:
        if label == "Clear":
            calls = [call(path, "PhonePassword", "clearPassword")]
            sprite = HUD + ":KeyClear"
        else:
            calls = [call(path, "PhonePassword", "updatePassword", label)]
            sprite = HUD + ":Key" + label
        keys.append(widget("Key" + label, rect(size=(58, 58)), image(sprite), {"type": "Button", "onClick": calls},
                           position=(x, y, 0), active=False))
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
    return {"safeNumbers": PANEL + "/Dials", "safeKey": PANEL + "/SafeKey", "flashlight": PANEL + "/Flashlight",
            "first": PANEL + "/Dials/Dial1/Digit", "second": PANEL + "/Dials/Dial2/Digit",
            "third": PANEL + "/Dials/Dial3/Digit", "fourth": PANEL + "/Dials/Dial4/Digit"}


def pickup(name, item, spot, sprite, size, dialog=-1, voice=-1, sound=-1):
    """A world pick-up of the game scene that waits out of sight until its close-up hands it over.

    Its place stands where the room renderer saw the spot it belongs to, a little in front of it.
    """
    d = spot["distance"] - 0.25
    item_object = {"name": "Item_" + item, "position": PICKUP_WAIT, "components": [
        {"type": "BoxCollider", "size": [size[0], size[1], 0.05]},
        {"type": "SpriteRenderer", "sprite": sprite, "size": list(size)},
        {"type": "CollectibleItem", "itemName": item, "dialogNumber": dialog, "voiceNumber": voice,
         "soundNumber": sound, "checkEquiped": False},
        {"type": "InteractiveInventoryItem"},
        {"type": "PositionTween", "enabled": False, "from": PICKUP_WAIT, "to": [0, 0, 0], "duration": 0.05},
    ]}
    return {"name": name, "placement": {"heading": spot["heading"], "pitch": spot["pitch"], "distance": d},
            "children": [item_object]}


def pickups(layouts):
    """The two pick-ups that close-ups hand to their rooms."""
    mirror = next(o for o in layouts["apt_5"]["objects"] if o["name"] == "Mirror")
    safe = next(o for o in layouts["apt_2"]["objects"] if o["name"] == "Safe")
    return {"name": "Pickups", "children": [
        # The bathroom's pick-ups speak from the LEVEL_END group: line 4, voice clip 2, sound 3.
        pickup("FlashlightPlace", "Flashlight", dict(mirror, pitch=mirror["pitch"] + 12), ITEMS + ":Flashlight",
               (0.32, 0.085), dialog=4, voice=2, sound=3),
        # In the bedroom: line 8 ("A key."), its voice already played when the safe opened.
        pickup("SafeKeyPlace", "SafeKey", safe, SAFE_ATLAS + ":SafeKey", (0.26, 0.1), dialog=8, sound=11),
    ]}
