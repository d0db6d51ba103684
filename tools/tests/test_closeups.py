"""Close-up scenes: folding a picture onto its base, the models' tilt order, every committed
scene readable, and the sprite matte that lays a picked-up item back over its picture."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from closeups.scene import load_closeup, resolve, scene_paths  # noqa: E402
from pictures.rendered import matte  # noqa: E402
from roomgen.model import Model, RoomError  # noqa: E402

BASE = {
    "bounds": {"west": -1, "east": 1, "south": -1.5, "north": 0.5, "height": 2.4},
    "materials": {"shelf": {"color": "#808080"}},
    "objects": [
        {"name": "shelf", "parts": [{"box": {"min": [-0.3, 0.2, 1], "max": [0.3, 0.4, 1.02]},
                                      "material": "shelf"}]},
        {"name": "torch", "parts": [{"model": "KatorLegaz:flashlight", "at": [0, 0.3, 1.02],
                                      "size": [0.05, 0.2, 0.05]}]},
    ],
    "lamps": [{"pos": [0, -0.5, 2], "power": 5}],
    "camera": {"at": [0, -1, 1.2], "look": [0, 0.3, 1.0]},
}


class Scenes(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, data):
        path = os.path.join(self.folder.name, f"{name}.json")
        with open(path, "w") as handle:
            json.dump(data, handle)
        return path

    def test_a_picture_takes_its_base_less_what_it_drops_plus_its_own(self):
        self.write("cabinet", BASE)
        path = self.write("cabinet_empty", {
            "extends": "cabinet", "without": ["torch"], "lamps_replace": True,
            "lamps": [{"pos": [0, 0, 2], "power": 1}],
            "objects": [{"name": "note", "parts": [{"box": {"min": [0, 0, 0], "max": [1, 1, 1]},
                                                     "material": "shelf"}]}],
            "camera": {"at": [0, -0.5, 1.2], "look": [0, 0.3, 1.0]}})
        data = resolve(path)
        self.assertEqual(data["room"], "cabinet_empty")
        self.assertEqual([o["name"] for o in data["objects"]], ["shelf", "note"])
        self.assertEqual(data["lamps"], [{"pos": [0, 0, 2], "power": 1}])
        self.assertEqual(data["camera"]["at"], [0, -0.5, 1.2])
        self.assertEqual(data["materials"], BASE["materials"])
        self.assertNotIn("extends", data)

    def test_faults_in_the_chain_of_bases_name_the_file_and_the_field(self):
        self.write("cabinet", BASE)
        cases = [
            ("drops_unknown", {"extends": "cabinet", "without": ["mirror"]}, "without", "mirror"),
            ("loops", {"extends": "loops"}, "extends", "back to itself"),
            ("no_base", {"extends": "nowhere"}, "nowhere.json", "no such close-up scene"),
            ("bad_name", {**BASE, "room": "other"}, "room", "does not match"),
        ]
        for name, data, field, words in cases:
            with self.subTest(name):
                path = self.write(name, data)
                with self.assertRaises(RoomError) as caught:
                    resolve(path)
                self.assertIn(field, str(caught.exception))
                self.assertIn(words, str(caught.exception))

    def test_a_fault_found_by_the_room_reader_names_the_close_up_file(self):
        broken = json.loads(json.dumps(BASE))
        broken["objects"][0]["parts"][0]["material"] = "velvet"
        path = self.write("broken", broken)
        with self.assertRaises(RoomError) as caught:
            load_closeup(path, os.path.join(self.folder.name, "work"))
        self.assertIn(path, str(caught.exception))
        self.assertIn("velvet", str(caught.exception))

    def test_tilts_follow_the_readers_order_of_models_through_repeats(self):
        data = json.loads(json.dumps(BASE))
        data["objects"].insert(0, {"name": "coats", "repeat": {"count": 2, "offset": [0.3, 0, 0]},
                                   "parts": [{"model": "Scopia:blouson", "at": [0, 0.3, 0.9],
                                              "size": [0.5, 0.7, 0.05], "tilt": 90}]})
        closeup = load_closeup(self.write("coats", data), os.path.join(self.folder.name, "w"))
        models = [s.model for s in closeup.room.shapes if isinstance(s, Model)]
        self.assertEqual(models, ["Scopia:blouson", "Scopia:blouson", "KatorLegaz:flashlight"])
        self.assertEqual(closeup.tilts, [90, 90, 0])

    def test_every_committed_scene_reads_with_its_camera_in_the_room(self):
        paths = scene_paths()
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(os.path.basename(path)):
                closeup = load_closeup(path, os.path.join(self.folder.name, "scenes"))
                self.assertEqual(closeup.room.eye, closeup.camera.at)


@unittest.skipUnless(os.path.exists("/usr/bin/convert"), "needs ImageMagick")
class Matte(unittest.TestCase):
    def test_the_sprite_laid_over_the_empty_picture_gives_back_the_full_one(self):
        with tempfile.TemporaryDirectory() as folder:
            full, empty, sprite, laid = (os.path.join(folder, n) for n in (
                "full.png", "empty.png", "sprite.png", "laid.png"))
            shelf = ["-size", "120x80", "gradient:#504840-#201c18", "-seed", "3", "+noise",
                     "Gaussian", "-attenuate", "0.3"]
            subprocess.run(["/usr/bin/convert", *shelf, empty], check=True)
            subprocess.run(["/usr/bin/convert", empty, "-fill", "#d0a020",
                            "-draw", "rectangle 40,30 90,50", full], check=True)
            matte(full, empty, (20, 20, 80, 40), sprite)
            subprocess.run(["/usr/bin/convert", empty, sprite, "-geometry", "+20+20",
                            "-composite", laid], check=True)
            def error(metric):
                told = subprocess.run(["/usr/bin/compare", "-metric", metric, full, laid,
                                       "null:"], stderr=subprocess.PIPE, text=True).stderr
                return float(told.split("(")[1].rstrip(")"))  # a fraction of full scale

            # Only the item's sharp corners may differ a little (the speck filter rounds them).
            self.assertLess(error("MAE"), 0.002)
            self.assertLess(error("PAE"), 0.2)
            size = subprocess.run(["/usr/bin/identify", "-format", "%wx%h %[opaque]", sprite],
                                  stdout=subprocess.PIPE, text=True, check=True).stdout
            self.assertEqual(size.lower(), "80x40 false")


if __name__ == "__main__":
    unittest.main()
