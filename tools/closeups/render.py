"""Renders one close-up picture from its scene description with the room generator's scene
builder, model library and denoise pass, through a framed camera.

Run inside Blender:
  blender -b -t 4 -P tools/closeups/render.py -- tools/closeups/scenes/pc_note.json
      --out /tmp/pc_note.png [--width 1024] [--height 768] [--samples 128] [--threads 4]
"""

import argparse
import os
import sys
import tempfile
import time

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)

from closeups.scene import load_closeup  # noqa: E402
from closeups.textures import write_all  # noqa: E402


def parse(argv):
    parser = argparse.ArgumentParser(prog="closeups/render.py")
    parser.add_argument("scene")
    parser.add_argument("--out", required=True, help="picture to write (.png or .jpg)")
    parser.add_argument("--width", type=int, help="default: the scene's size (1024x768)")
    parser.add_argument("--height", type=int)
    parser.add_argument("--samples", type=int, default=128)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--no-denoise", action="store_true")
    return parser.parse_args(argv)


def _aim(obj, at, look):
    from mathutils import Vector

    obj.location = at
    obj.rotation_euler = (Vector(look) - Vector(at)).to_track_quat("-Z", "Y").to_euler()


def add_spots(scene, spots):
    import bpy
    import math

    from roomgen.shapes import hex_color

    for i, spot in enumerate(spots):
        data = bpy.data.lights.new(f"spot_{i}", "SPOT")
        data.energy = spot.power
        data.color = hex_color(spot.color)
        data.spot_size = math.radians(spot.angle)
        data.spot_blend = spot.blend
        data.shadow_soft_size = 0.02
        obj = bpy.data.objects.new(f"spot_{i}", data)
        _aim(obj, spot.at, spot.look)
        scene.collection.objects.link(obj)


def tilt_models(tilts):
    """Tips each model by its tilt about the x axis through its centre, then stands it back on
    its lowest point. The room builder names its models model_<n> in the reader's order."""
    import bpy
    import math

    from mathutils import Matrix, Vector

    for index, degrees in enumerate(tilts):
        obj = bpy.data.objects.get(f"model_{index}")
        if not degrees or obj is None:
            continue
        points = [v.co.copy() for v in obj.data.vertices]
        lo = Vector([min(p[k] for p in points) for k in range(3)])
        hi = Vector([max(p[k] for p in points) for k in range(3)])
        centre = (lo + hi) / 2
        turn = (Matrix.Translation(centre) @ Matrix.Rotation(math.radians(degrees), 4, "X")
                @ Matrix.Translation(-centre))
        obj.data.transform(turn)
        bottom = min(v.co.z for v in obj.data.vertices)
        obj.data.transform(Matrix.Translation(Vector((0, 0, lo.z - bottom))))
        obj.data.update()


def see_through_images(materials):
    """A material with "image_alpha" takes its picture's alpha as its own (the slashed canvas),
    which the room builder's materials never need."""
    import bpy

    for name, look in materials.items():
        mat = bpy.data.materials.get(name)
        if not look.get("image_alpha") or mat is None:
            continue
        nodes = mat.node_tree.nodes
        image = next(n for n in nodes if n.type == "TEX_IMAGE")
        bsdf = next(n for n in nodes if n.type == "BSDF_PRINCIPLED")
        mat.node_tree.links.new(image.outputs["Alpha"], bsdf.inputs["Alpha"])
        mat.blend_method = "CLIP"


def leave_out_background(scene):
    """An icon's picture: see-through where nothing is, and the room's shell not drawn."""
    import bpy

    scene.render.film_transparent = True
    scene.render.image_settings.color_mode = "RGBA"
    for obj in bpy.data.objects:
        if obj.type == "MESH" and any(s.material and s.material.name == "shell_hidden"
                                      for s in obj.material_slots):
            obj.hide_render = True
    if scene.use_nodes:
        # The denoise pass composites the colour only: the alpha goes to the output beside it.
        tree = scene.node_tree
        layers = next(n for n in tree.nodes if n.type == "R_LAYERS")
        out = next(n for n in tree.nodes if n.type == "COMPOSITE")
        out.use_alpha = True
        tree.links.new(layers.outputs["Alpha"], out.inputs["Alpha"])


def framed_camera(scene, camera, aspect):
    import bpy

    data = bpy.data.cameras.new("closeup")
    data.lens = camera.lens
    data.sensor_fit = "HORIZONTAL" if aspect >= 1 else "VERTICAL"
    data.clip_start = 0.02
    obj = bpy.data.objects.new("closeup", data)
    _aim(obj, camera.at, camera.look)
    scene.collection.objects.link(obj)
    scene.camera = obj


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    args = parse(argv)
    from roomgen import blender_scene  # Blender-only module

    with tempfile.TemporaryDirectory(prefix="closeup-") as work:
        closeup = load_closeup(args.scene, os.path.join(work, "scene"))
        room = closeup.room
        images = write_all(os.path.join(work, "textures"))
        blender_scene.reset_scene()
        scene = blender_scene.build(room, images)
        tilt_models(closeup.tilts)
        see_through_images(room.materials)
        add_spots(scene, closeup.spots)
        width, height = args.width or closeup.size[0], args.height or closeup.size[1]
        framed_camera(scene, closeup.camera, width / height)
        out = os.path.abspath(args.out)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        base, ext = os.path.splitext(out)
        partial = f"{base}.partial{ext}"
        blender_scene.configure_render(scene, width, height, args.samples, args.threads, partial,
                                       room.exposure)
        # A close-up is seen whole and near: more bounces than a panorama, for lit interiors.
        scene.cycles.diffuse_bounces = 3
        if not args.no_denoise:
            blender_scene.add_denoise(scene, strength=0.6)
        if closeup.transparent:
            leave_out_background(scene)
        print(f"[{room.name}] rendering {width}x{height} at {args.samples} samples, "
              f"{len(room.shapes)} shapes, {len(room.lamps)} lamps", flush=True)
        started = time.time()
        import bpy

        # Blender reads the textures from the scratch folder while it renders, so that comes first.
        bpy.ops.render.render(write_still=True)
        os.replace(partial, out)
        print(f"[{room.name}] wrote {out} in {time.time() - started:.0f} s", flush=True)


main()
