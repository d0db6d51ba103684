"""The generated content holds what the game asks for: lines, voices, clips, sprites, loops."""

import array
import json
import os
import re
import subprocess
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(REPO, "content")

# Highest line number the game's code addresses in each list (fixed numbers in the code plus the
# close-up and pick-up numbers that sound_groups.md assigns).
HIGHEST_LINE = {"dialogs_0_0": 2, "dialogs_0": 3, "dialogs_1": 4, "dialogs_2": 9,
                "dialogs_3": 4, "dialogs_3_1": 0, "dialogs_4": 1, "dialogs_5": 4,
                "dialogs_6": 4, "dialogs_7": 1, "dialogs_8": 2}

# Sprite names the code looks up by name, per atlas.
REQUIRED_SPRITES = {
    "safe/safe_atlas": ["safe_picture", "safe_light_off", "safe_light_on", "safe_open",
                        *[str(d) for d in range(10)]],
    "miror_pc_atlas": ["Mirror", "PC"],
    "Boards": ["Boards_0", "Boards_1", "SwitchUp", "SwitchDown"],
    "Inventory/inventory_items_atlas": [
        n + lit for n in ("Phone", "FlatKey", "Flashlight", "Knife", "Charge", "SafeKey")
        for lit in ("", "On")],
    "interactive_item_atlas": ["Mirror", "MirrorOpen", "PC", "Board", "CoatRack"],
    "Hud/hud_atlas": ["PhoneDead", "PhoneLocked", "PhoneUnlocked", "DotEmpty", "DotFilled",
                      "KeyClear", *[f"Key{d}" for d in range(10)]],
}


def load_dialogs():
    with open(os.path.join(CONTENT, "story", "dialogs.json"), encoding="utf-8") as handle:
        return json.load(handle)


class DialogsAndVoices(unittest.TestCase):
    def test_every_list_exists_and_is_long_enough(self):
        dialogs = load_dialogs()
        self.assertEqual(sorted(dialogs), sorted(HIGHEST_LINE))
        for name, highest in HIGHEST_LINE.items():
            with self.subTest(name):
                self.assertGreater(len(dialogs[name]), highest)
                self.assertTrue(all(isinstance(t, str) and t.strip() for t in dialogs[name]))

    def test_every_line_has_its_voice(self):
        for name, lines in load_dialogs().items():
            room = "apt_" + name[len("dialogs_"):]
            for number in range(len(lines)):
                path = os.path.join(CONTENT, "Sounds", "Voices", room, f"{number}.ogg")
                self.assertTrue(os.path.isfile(path), path)

    def test_every_clip_in_the_sound_group_table_exists(self):
        with open(os.path.join(CONTENT, "story", "sound_groups.md"), encoding="utf-8") as f:
            table = f.read()
        names = set(re.findall(r"\b((?:Voices|Sounds/Effects|Music)/[\w/]*\w)", table))
        self.assertGreater(len(names), 20)
        for name in names:
            if name.startswith("Voices/"):
                name = "Sounds/" + name
            with self.subTest(name):
                self.assertTrue(os.path.isfile(os.path.join(CONTENT, f"{name}.ogg")), name)


class Atlases(unittest.TestCase):
    def test_sprites_lie_inside_their_sheet_and_the_named_ones_exist(self):
        for atlas, required in REQUIRED_SPRITES.items():
            with self.subTest(atlas):
                with open(os.path.join(CONTENT, f"{atlas}.atlas.json")) as handle:
                    data = json.load(handle)
                sheet = os.path.join(CONTENT, f"{data['picture']}.png")
                size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", sheet],
                                      check=True, stdout=subprocess.PIPE, text=True).stdout
                width, height = map(int, size.split())
                self.assertLessEqual(max(width, height), 2048)
                for s in data["sprites"]:
                    self.assertTrue(0 <= s["x"] and s["x"] + s["w"] <= width, s["name"])
                    self.assertTrue(0 <= s["y"] and s["y"] + s["h"] <= height, s["name"])
                rects = data["sprites"]
                for i, a in enumerate(rects):
                    for b in rects[i + 1:]:
                        apart = (a["x"] + a["w"] <= b["x"] or b["x"] + b["w"] <= a["x"]
                                 or a["y"] + a["h"] <= b["y"] or b["y"] + b["h"] <= a["y"])
                        self.assertTrue(apart, f"{a['name']} overlaps {b['name']}")
                names = {s["name"] for s in data["sprites"]}
                self.assertEqual([n for n in required if n not in names], [])


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "2", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return array.array("h", raw)


class MusicLoops(unittest.TestCase):
    LOOPS = ["Landing", "Flat", "Bedroom", "Storage", "Hidden", "Ending", "Menu/Loop"]

    def test_the_last_sample_runs_on_into_the_first(self):
        for name in self.LOOPS:
            with self.subTest(name):
                data = samples(os.path.join(CONTENT, "Music", f"{name}.ogg"))
                tail = data[-4000:]
                steps = [abs(tail[i + 2] - tail[i]) for i in range(len(tail) - 2)]
                seam = max(abs(data[0] - data[-2]), abs(data[1] - data[-1]))
                # A cut at the seam would jump far more than the music moves between samples.
                self.assertLessEqual(seam, 3 * max(steps) + 64)


ROOMS = ["apt_0_0", "apt_0", "apt_1", "apt_2", "apt_3", "apt_3_1", "apt_4", "apt_5", "apt_6",
         "apt_6_1", "apt_7", "apt_8"]
ITEMS = {"Phone", "FlatKey", "Flashlight", "Knife", "Charge", "SafeKey"}


class RoomLayouts(unittest.TestCase):
    def test_each_room_has_a_current_layout_with_well_formed_names(self):
        import sys

        sys.path.insert(0, os.path.join(REPO, "tools"))
        from roomgen.layout import room_layout
        from roomgen.model import load_room

        for room in ROOMS:
            with self.subTest(room):
                with open(os.path.join(CONTENT, "rooms", f"{room}.layout.json")) as handle:
                    committed = json.load(handle)
                fresh = room_layout(load_room(os.path.join(REPO, "tools", "rooms",
                                                           f"{room}.json")))
                # A description edited without rerunning the generator leaves a stale layout.
                self.assertEqual(committed, json.loads(json.dumps(fresh)))
                self.assertTrue(os.path.isfile(os.path.join(CONTENT, "Rooms", f"{room}.jpg")))
                for entry in committed["objects"]:
                    name = entry["name"]
                    if name.startswith("Door_"):
                        self.assertIn(name[len("Door_"):], ROOMS, name)
                    elif name.startswith("Item_"):
                        self.assertIn(name[len("Item_"):], ITEMS, name)
