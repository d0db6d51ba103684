"""Packs sprite pictures into one sheet and writes the atlas description beside it.

The atlas "X/y" is content/X/y.atlas.json: {"picture": "X/y_sheet", "sprites": [{"name", "x",
"y", "w", "h"}, ...]}, pixel rectangles in the sheet (origin top-left).
"""

import json
import os
import subprocess

from pictures.im import CONVERT, PNG_REPEATABLE, png

MAX_SHEET = 2048
PADDING = 2


def image_size(path):
    out = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], check=True,
                         stdout=subprocess.PIPE, text=True).stdout.split()
    return int(out[0]), int(out[1])


def pack(sizes, max_width=MAX_SHEET):
    """Shelf packing, tallest first: returns positions in input order and the sheet size."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    positions = [None] * len(sizes)
    x = y = shelf = 0
    width = 0
    for i in order:
        w, h = sizes[i]
        if w > max_width:
            raise ValueError(f"sprite {i} is {w} px wide, wider than a {max_width} px sheet")
        if x + w > max_width:
            x, y, shelf = 0, y + shelf + PADDING, 0
        positions[i] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
        width = max(width, x - PADDING)
    return positions, (width, y + shelf)


def write_atlas(content_dir, atlas_name, sprites):
    """sprites: list of (sprite name, picture path). Writes the sheet and the JSON."""
    names = [n for n, _ in sprites]
    if len(set(names)) != len(names):
        raise ValueError(f"atlas {atlas_name}: duplicate sprite names")
    sizes = [image_size(p) for _, p in sprites]
    positions, (width, height) = pack(sizes)
    if height > MAX_SHEET:
        raise ValueError(f"atlas {atlas_name}: sheet would be {width}x{height}, over {MAX_SHEET}")
    sheet_name = f"{atlas_name}_sheet"
    sheet_path = os.path.join(content_dir, f"{sheet_name}.png")
    args = [CONVERT, "-size", f"{width}x{height}", "xc:none"]
    for (_, path), (x, y) in zip(sprites, positions):
        args += [path, "-geometry", f"+{x}+{y}", "-composite"]
    args += [*PNG_REPEATABLE, png(sheet_path)]
    subprocess.run(args, check=True)
    atlas = {"picture": sheet_name, "sprites": [
        {"name": n, "x": x, "y": y, "w": w, "h": h}
        for n, (x, y), (w, h) in zip(names, positions, sizes)]}
    with open(os.path.join(content_dir, f"{atlas_name}.atlas.json"), "w") as handle:
        json.dump(atlas, handle, indent=1)
        handle.write("\n")
    return sheet_path, (width, height)
