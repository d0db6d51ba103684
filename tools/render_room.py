"""Renders one room panorama and writes its layout.

Run inside Blender:
  blender -b -t 8 -P tools/render_room.py -- tools/rooms/apt_0.json [--width 4096]
      [--samples 384] [--threads 8] [--out content/Rooms/apt_0.jpg] [--layout-only]
"""

import argparse
import os
import sys
import time

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)

from roomgen.layout import write_layout  # noqa: E402
from roomgen.model import load_room  # noqa: E402


def parse(argv):
    parser = argparse.ArgumentParser(prog="render_room.py")
    parser.add_argument("room_file")
    parser.add_argument("--width", type=int, default=4096)
    parser.add_argument("--samples", type=int, default=384)
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--out", help="picture to write (default content/Rooms/<room>.jpg)")
    parser.add_argument("--layout-only", action="store_true")
    parser.add_argument("--no-layout", action="store_true")
    parser.add_argument("--band", type=float, default=90.0,
                        help="latitude half-range in degrees: 90 renders the full sphere (2:1); "
                             "45 a wide band around the horizon (4:1), as the menu uses")
    parser.add_argument("--exposure-offset", type=float, default=0.0)
    parser.add_argument("--no-denoise", action="store_true",
                        help="write the raw render, without the despeckle and bilateral pass")
    return parser.parse_args(argv)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    args = parse(argv)
    room = load_room(args.room_file)
    if not args.no_layout:
        layout_path = os.path.join(REPO, "content", "rooms", f"{room.name}.layout.json")
        os.makedirs(os.path.dirname(layout_path), exist_ok=True)
        write_layout(room, layout_path)
        print(f"[{room.name}] layout written to {os.path.relpath(layout_path, REPO)}", flush=True)
    if args.layout_only:
        return
    from roomgen import blender_scene  # Blender-only module

    out = args.out or os.path.join(REPO, "content", "Rooms", f"{room.name}.jpg")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    blender_scene.reset_scene()
    scene = blender_scene.build(room, os.path.join(TOOLS, "textures"))
    # Render to a temporary name first so a killed render never leaves a partial picture.
    base, ext = os.path.splitext(out)
    partial = f"{base}.partial{ext}"
    height = round(args.width * args.band / 180.0)
    blender_scene.configure_render(scene, args.width, height, args.samples, args.threads, partial,
                                   room.exposure + args.exposure_offset)
    blender_scene.limit_latitude(scene, args.band)
    if not args.no_denoise:
        blender_scene.add_denoise(scene)
    print(f"[{room.name}] rendering {args.width}x{height} at {args.samples} samples, "
          f"{len(room.shapes)} shapes, {len(room.lamps)} lamps", flush=True)
    started = time.time()
    import bpy

    bpy.ops.render.render(write_still=True)
    os.replace(partial, out)
    print(f"[{room.name}] wrote {os.path.relpath(out, REPO)} in {time.time() - started:.0f} s",
          flush=True)


main()
