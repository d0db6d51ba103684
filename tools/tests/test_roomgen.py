"""Room descriptions: the checks that name file and field, the wall cutter, the view angles."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from roomgen.layout import describe, heading_pitch, room_layout  # noqa: E402
from roomgen.library import model_refs, parse_properties  # noqa: E402
from roomgen.model import Box, RoomError, load_room, split_wall  # noqa: E402

BASE = {
    "room": "test_room",
    "bounds": {"west": -2, "east": 2, "south": -2, "north": 2, "height": 2.6},
    "materials": {"wall": {}, "floor": {}, "ceiling": {}, "door": {}, "frame": {}, "metal": {}},
}


def write_room(folder, change):
    """Writes BASE changed by `change` (a function that edits the dict) as a room file."""
    data = json.loads(json.dumps(BASE))
    change(data)
    path = os.path.join(folder, "test_room.json")
    with open(path, "w") as handle:
        json.dump(data, handle)
    return path


def with_(**fields):
    return lambda data: data.update(fields)


def box_object(lo, hi, material="wall"):
    return {"name": "Thing", "parts": [{"box": {"min": lo, "max": hi}, "material": material}]}


def model_object(**fields):
    part = {"model": "Scopia:bed1", "at": [0, 1, 0], "size": [1.6, 2.0, 1.0]}
    part.update(fields)
    return {"name": "Bed", "parts": [part]}


class RoomErrors(unittest.TestCase):
    CASES = [
        ("missing bounds", lambda d: d.pop("bounds"), "bounds"),
        ("unknown wall", with_(doors=[{"name": "Door_x", "wall": "up", "at": 0}]),
         "doors[0].wall"),
        ("door too wide", with_(doors=[{"name": "Door_x", "wall": "north", "at": 1.8}]),
         "doors[0].at"),
        ("doors overlap", with_(doors=[{"name": "Door_a", "wall": "north", "at": 0},
                                       {"name": "Door_b", "wall": "north", "at": 0.5}]),
         "north wall"),
        ("unknown material", with_(objects=[box_object([0, 0, 0], [1, 1, 1], "gold")]),
         "objects[0].parts[0].material"),
        ("empty box", with_(objects=[box_object([0, 0, 0], [1, 0, 1])]),
         "objects[0].parts[0].box"),
        ("eye outside", with_(eye=[0, 5, 1.6]), "eye"),
        ("name unlike the file", with_(room="other_room"), "room"),
        ("model without a catalog", with_(objects=[model_object(model="bed1")]),
         "objects[0].parts[0].model"),
        ("model without a size", with_(objects=[model_object(size=None)]),
         "objects[0].parts[0].size"),
        ("model of no height", with_(objects=[model_object(size=[1, 1, 0])]),
         "objects[0].parts[0].size"),
        ("model facing nowhere", with_(objects=[model_object(facing="up")]),
         "objects[0].parts[0].facing"),
        ("model painted in an unknown material",
         with_(objects=[model_object(materials={"sheet": "silk"})]),
         "objects[0].parts[0].materials.sheet"),
        ("unknown pattern", with_(materials={"wall": {"pattern": "damask"}}),
         "materials.wall.pattern"),
        ("peel beyond the whole wall", with_(materials={"wall": {"peel": 1.5}}),
         "materials.wall.peel"),
        ("stain colour not #rrggbb", with_(materials={"wall": {"stain": 0.5, "stain_color": "brown"}}),
         "materials.wall.stain_color"),
        ("stain band of one height", with_(materials={"wall": {"stain": 0.5, "stain_band": [2, 2]}}),
         "materials.wall.stain_band"),
    ]

    def test_each_fault_names_the_file_and_the_field(self):
        with tempfile.TemporaryDirectory() as folder:
            for label, change, field in self.CASES:
                with self.subTest(label):
                    path = write_room(folder, change)
                    with self.assertRaises(RoomError) as caught:
                        load_room(path)
                    self.assertIn(path, str(caught.exception))
                    self.assertIn(field, str(caught.exception))


class LibraryModels(unittest.TestCase):
    def test_the_footprint_turns_with_the_facing(self):
        # A 2 m wide, 0.5 m deep wardrobe: along x facing north or south, along y facing east
        # or west; always standing on `at`.
        for facing, spans in [("south", (2.0, 0.5)), ("north", (2.0, 0.5)), ("east", (0.5, 2.0)),
                              ("west", (0.5, 2.0))]:
            with self.subTest(facing):
                with tempfile.TemporaryDirectory() as folder:
                    path = write_room(folder, with_(objects=[model_object(
                        at=[0.5, -1.0, 0.0], size=[2.0, 0.5, 2.2], facing=facing)]))
                    corners = load_room(path).shapes[-1].corners()
                for axis, span in enumerate(spans):
                    values = [c[axis] for c in corners]
                    self.assertAlmostEqual(max(values) - min(values), span, places=6)
                    self.assertAlmostEqual((max(values) + min(values)) / 2, (0.5, -1.0)[axis],
                                           places=6)
                self.assertEqual(sorted({round(c[2], 6) for c in corners}), [0.0, 2.2])

    def test_a_tappable_model_is_in_the_layout_where_it_stands(self):
        with tempfile.TemporaryDirectory() as folder:
            bed = dict(model_object(at=[2.0, 0.0, 0.0], size=[0.6, 0.6, 1.0]), tap=True)
            layout = room_layout(load_room(write_room(folder, with_(objects=[bed]))))
        entry = layout["objects"][0]
        self.assertEqual((entry["name"], round(entry["heading"])), ("Bed", 90))

    def test_the_catalog_index_reads_escapes_and_skips_what_is_not_an_entry(self):
        text = ("id=SweetHome3D#Catalog\nname=x\n"
                "id#1=Scopia#frame2\nname#1=Frame H\\u00f4i An\ncreator#1=Scopia & eTeks\n"
                "modelRotation#1=0 0 1 0 1 0 -1 0 0\n"
                "name#2=No id here\n")
        entries = parse_properties(text)
        self.assertEqual(list(entries), ["frame2"])
        self.assertEqual(entries["frame2"]["name"], "Frame H\u00f4i An")
        self.assertEqual(entries["frame2"]["modelRotation"], "0 0 1 0 1 0 -1 0 0")

    def test_every_model_a_room_uses_is_listed_once_with_its_rooms(self):
        with tempfile.TemporaryDirectory() as folder:
            path = write_room(folder, with_(objects=[model_object(), model_object(),
                                                     model_object(model="Scopia:chair")]))
            used = model_refs([load_room(path)])
        self.assertEqual(used, {"Scopia:bed1": ["test_room"], "Scopia:chair": ["test_room"]})


class WallCutting(unittest.TestCase):
    def test_pieces_cover_the_wall_around_stacked_openings_without_overlap(self):
        length, height = 4.0, 6.0
        openings = [(1.0, 2.0, 0.0, 2.0), (1.0, 2.0, 3.0, 5.0), (2.5, 3.5, 1.0, 2.0)]
        pieces = split_wall(length, height, openings)
        area = sum((a1 - a0) * (z1 - z0) for a0, a1, z0, z1 in pieces)
        holes = sum((a1 - a0) * (z1 - z0) for a0, a1, z0, z1 in openings)
        self.assertAlmostEqual(area, length * height - holes)
        rects = pieces + openings
        for i, (a0, a1, z0, z1) in enumerate(rects):
            for b0, b1, y0, y1 in rects[i + 1:]:
                overlap = min(a1, b1) - max(a0, b0) > 1e-9 and min(z1, y1) - max(z0, y0) > 1e-9
                self.assertFalse(overlap, f"{(a0, a1, z0, z1)} overlaps {(b0, b1, y0, y1)}")

    def test_an_opening_off_the_wall_is_refused(self):
        with self.assertRaises(ValueError):
            split_wall(2.0, 2.5, [(1.5, 2.5, 0.0, 2.0)])


class ViewAngles(unittest.TestCase):
    EYE = (0.0, 0.0, 1.6)

    def test_headings_run_clockwise_from_north_and_pitch_is_positive_down(self):
        cases = [((0, 3, 1.6), 0.0, 0.0), ((3, 0, 1.6), 90.0, 0.0), ((0, -3, 1.6), 180.0, 0.0),
                 ((-3, 0, 1.6), 270.0, 0.0), ((0, 1.6, 0.0), 0.0, 45.0)]
        for point, heading, pitch in cases:
            with self.subTest(point=point):
                h, p = heading_pitch(self.EYE, point)
                self.assertAlmostEqual(h, heading, places=6)
                self.assertAlmostEqual(p, pitch, places=6)

    def test_an_object_across_north_is_centred_on_north_and_narrow(self):
        box = Box((-0.5, 2.0, 1.0), (0.5, 2.1, 2.0), "wall")
        entry = describe(self.EYE, [box])
        self.assertLess(min(entry["heading"], 360 - entry["heading"]), 0.01)
        self.assertAlmostEqual(entry["width"], 28.07, places=1)

    def test_layout_lists_doors_and_tappables_with_their_kind(self):
        with tempfile.TemporaryDirectory() as folder:
            knife = dict(box_object([-0.2, 1.0, 0.8], [0.2, 1.2, 0.9]), name="Item_Knife",
                         tap=True)
            path = write_room(folder, with_(
                doors=[{"name": "Door_apt_1", "wall": "east", "at": 0}], objects=[knife]))
            layout = room_layout(load_room(path))
        kinds = {o["name"]: (o["kind"], round(o["heading"])) for o in layout["objects"]}
        self.assertEqual(kinds, {"Door_apt_1": ("door", 90), "Item_Knife": ("item", 0)})


if __name__ == "__main__":
    unittest.main()
