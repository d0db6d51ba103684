"""The close-up pictures rendered in Blender (tools/closeups/render_all.sh writes them to
content/Closeups/<scene>.jpg), as sources for the atlases in place of the drawn ones.

A picture with a scene in tools/closeups/scenes/ must have been rendered: a missing render is an
error naming the command, never a silent fall-back to the old drawing.
"""

import os

from pictures.im import convert, png

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(REPO, "tools", "closeups", "scenes")
CLOSEUPS = os.path.join(REPO, "content", "Closeups")


def has_scene(scene):
    return os.path.exists(os.path.join(SCENES, f"{scene}.json"))


def render_path(scene):
    path = os.path.join(CLOSEUPS, f"{scene}.jpg")
    if not os.path.exists(path):
        raise FileNotFoundError(f"{path}: close-up not rendered yet "
                                f"(run tools/closeups/render_all.sh {scene})")
    return path


def matte(with_item, without_item, box, out):
    """Cuts the part of `with_item` that differs from `without_item` inside box (x, y, w, h) into
    a transparent sprite: laid over the picture without the item at the same place, it gives
    back the picture with it, shadow and all."""
    x, y, w, h = box
    crop = ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    # Render noise and JPEG blocks differ by a few levels everywhere: only a clear difference is
    # the item, and the ramp above it keeps the item's soft shadow half see-through. Lone specks
    # go; the mask then grows a pixel before its edge is softened, so that the item's own edge
    # stays opaque and the softening falls where both pictures agree.
    convert(with_item, *crop,
            "(", "+clone", "(", without_item, *crop, ")", "-compose", "difference",
            "-composite", "-colorspace", "gray", "-level", "3%,12%", "-morphology", "open",
            "disk:1", "-morphology", "dilate", "disk:1.5", "-blur", "0x0.7", ")",
            "-alpha", "off", "-compose", "copy-opacity", "-composite", png(out))
    return out


def cut(source, box, size, out):
    """The part box (x, y, w, h) of a rendered picture, scaled to size (w, h)."""
    x, y, w, h = box
    convert(source, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{size[0]}x{size[1]}!",
            png(out))
    return out
