"""The generated content holds what the game asks for: lines, voices, clips, sprites, loops."""

import array
import json
import os
import re
import subprocess
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(REPO, "content")

def code_requirements():
    """What the game's code asks of the content, as the content linter exports it."""
    lint = os.environ.get("AFTERHOURS_CONTENT_LINT",
                          os.path.join(REPO, "build", "ci", "content_lint"))
    if not os.access(lint, os.X_OK):
        raise RuntimeError(f"no content linter at {lint}: build it (./run-tests) or set "
                           "AFTERHOURS_CONTENT_LINT")
    out = subprocess.run([lint, "--export-requirements", "-"], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return json.loads(out)["requirements"]


def required(kind):
    """(place, item) of each requirement of the kind: (room, line), (atlas, sprite), ..."""
    return [(r["in"], r["what"]) for r in code_requirements() if r["kind"] == kind]


# Lines that the game scene's close-ups and pick-ups ask for by number (the numbers
# sound_groups.md assigns). The linter cannot tell which room a scene object speaks in, so these
# are listed here; the code's own lines come from the linter's export.
CONTENT_LINES = {"dialogs_0_0": 2, "dialogs_0": 3, "dialogs_1": 4, "dialogs_3": 4,
                 "dialogs_4": 1, "dialogs_5": 4, "dialogs_6": 4}


def highest_lines():
    """Highest line number addressed in each list, by the code or by the content."""
    highest = dict(CONTENT_LINES)
    for room, line in required("dialog line"):
        name = "dialogs_" + room[len("apt_"):]
        highest[name] = max(highest.get(name, 0), int(line))
    return highest


# Sprites that content fields name from atlases (the linter's load checks them too); the ones the
# code picks by name come from the linter's export.
CONTENT_SPRITES = {
    "safe/safe_atlas": [str(d) for d in range(10)],
    "Boards": ["SwitchUp", "SwitchDown"],
    "interactive_item_atlas": ["Mirror", "MirrorOpen", "PC", "Board", "CoatRack"],
    "Hud/hud_atlas": ["PhoneDead", "PhoneLocked", "PhoneUnlocked", "DotEmpty", "DotFilled",
                      "KeyClear", *[f"Key{d}" for d in range(10)]],
}


def required_sprites():
    sprites = {atlas: list(names) for atlas, names in CONTENT_SPRITES.items()}
    for atlas, name in required("sprite"):
        sprites.setdefault(atlas, []).append(name)
    return sprites


def load_dialogs():
    with open(os.path.join(CONTENT, "story", "dialogs.json"), encoding="utf-8") as handle:
        return json.load(handle)


class DialogsAndVoices(unittest.TestCase):
    def test_every_list_exists_and_is_long_enough(self):
        dialogs = load_dialogs()
        highest_line = highest_lines()
        self.assertEqual(sorted(dialogs), sorted(highest_line))
        for name, highest in highest_line.items():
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
        for atlas, needed in required_sprites().items():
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
                self.assertEqual([n for n in needed if n not in names], [])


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
