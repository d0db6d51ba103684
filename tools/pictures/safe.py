"""The bedroom safe behind the painting, in its four states, and the digits of its dials."""

import os

from pictures.im import SANS_BOLD, SERIF, convert, grime, png, text, vignette

W, H = 1024, 768
TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAINTING = os.path.join(TOOLS, "textures", "painting.png")
# The painting's canvas and the safe door sit at the same place in every state.
CANVAS = (232, 124, 792, 558)
DOOR = (312, 184, 712, 544)
DIAL_WINDOWS = [(352 + i * 86, 330) for i in range(4)]


def wall_args(seed=51):
    return [*grime(W, H, seed, "#2a2018", "#4e3c2a", blur=5),
            "-fill", "none", "-stroke", "#3a2c1e", "-strokewidth", "2",
            *[a for x in range(40, W, 64) for a in ("-draw", f"line {x},0 {x},{H}")],
            "-stroke", "none"]


def frame_args():
    x0, y0, x1, y1 = CANVAS
    return ["-fill", "none", "-stroke", "#6a4e22", "-strokewidth", "40",
            "-draw", f"rectangle {x0 - 20},{y0 - 20} {x1 + 20},{y1 + 20}",
            "-stroke", "#a88444", "-strokewidth", "6",
            "-draw", f"rectangle {x0 - 34},{y0 - 34} {x1 + 34},{y1 + 34}",
            "-stroke", "#3a2810", "-strokewidth", "4",
            "-draw", f"rectangle {x0 - 4},{y0 - 4} {x1 + 4},{y1 + 4}", "-stroke", "none"]


def painting(path):
    x0, y0, x1, y1 = CANVAS
    convert(*wall_args(), "(", PAINTING, "-resize", f"{x1 - x0}x{y1 - y0}!", ")",
            "-geometry", f"+{x0}+{y0}", "-composite", *frame_args(),
            *vignette(W, H, strength="0x170"), png(path))


def safe_door(lit, dials_shown):
    """The steel door of the safe: dull in the dark, with dial windows when lit."""
    x0, y0, x1, y1 = DOOR
    hi, lo = ("#8a9096", "#3a3e42") if lit else ("#2a2e32", "#111316")
    args = ["-fill", "#050505", "-draw", f"rectangle {x0 - 16},{y0 - 16} {x1 + 16},{y1 + 16}",
            "(", "-size", f"{x1 - x0}x{y1 - y0}", f"gradient:{hi}-{lo}", ")",
            "-geometry", f"+{x0}+{y0}", "-composite",
            "-fill", "none", "-stroke", "#00000080", "-strokewidth", "3",
            "-draw", f"rectangle {x0 + 12},{y0 + 12} {x1 - 12},{y1 - 12}", "-stroke", "none",
            "-fill", "#1a1c1e" if lit else "#0c0d0e",
            "-draw", f"roundrectangle {x1 - 70},{y0 + 150} {x1 - 30},{y0 + 230} 8,8"]
    for x, y in DIAL_WINDOWS:
        args += ["-fill", "#0a0a0a", "-draw", f"roundrectangle {x},{y} {x + 64},{y + 84} 6,6"]
        if dials_shown:
            args += ["-fill", "#c8c4b8", "-draw", f"roundrectangle {x + 6},{y + 6} "
                     f"{x + 58},{y + 78} 4,4"]
    if lit:
        args += [*text(x0 + 30, y0 + 30, "MERIDIAN", 26, "#2a2c2e", SANS_BOLD)]
    return args


def cut_canvas_args():
    """The slashed canvas: flaps of the painting hang around a ragged hole."""
    x0, y0, x1, y1 = CANVAS
    return ["-fill", "#1a140e", "-draw",
            f"polygon {x0},{y0} {x1},{y0} {x1},{y1} {x0},{y1} {x0},{y0} "
            f"{x0 + 60},{y0 + 40} {x0 + 40},{y1 - 50} {x1 - 50},{y1 - 30} {x1 - 40},{y0 + 50} "
            f"{x0 + 60},{y0 + 40}",
            "-fill", "#2a2418", "-draw",
            f"polygon {x0 + 60},{y0 + 40} {x0 + 150},{y0 + 10} {x0 + 210},{y0 + 110}",
            "-draw", f"polygon {x1 - 40},{y0 + 50} {x1 - 140},{y0 + 20} {x1 - 90},{y0 + 150}",
            "-draw", f"polygon {x0 + 40},{y1 - 50} {x0 + 70},{y1 - 170} {x0 + 170},{y1 - 20}"]


def safe_closed(path, lit):
    x0, y0, x1, y1 = CANVAS
    glow = ["(", "-size", f"{W}x{H}", "radial-gradient:#ffe0b0-#201810", ")",
            "-compose", "multiply", "-composite", "-compose", "over"] if lit else [
        "-fill", "#00000090", "-draw", f"rectangle 0,0 {W},{H}"]
    convert(*wall_args(), "(", PAINTING, "-resize", f"{x1 - x0}x{y1 - y0}!", ")",
            "-geometry", f"+{x0}+{y0}", "-composite", *safe_door(lit, lit), *cut_canvas_args(),
            *frame_args(), *glow, *vignette(W, H, strength="0x170"), png(path))


def safe_open(path, with_key):
    x0, y0, x1, y1 = DOOR
    key = [*key_args(x0 + 120, y0 + 250)] if with_key else []
    convert(*wall_args(), "-fill", "#050505",
            "-draw", f"rectangle {x0 - 16},{y0 - 16} {x1 + 16},{y1 + 16}",
            "(", "-size", f"{x1 - x0}x{y1 - y0}", "gradient:#2a2622-#0a0908", ")",
            "-geometry", f"+{x0}+{y0}", "-composite",
            "-fill", "#3a342c", "-draw", f"rectangle {x0},{y0 + 190} {x1},{y0 + 200}",
            # Papers and a small box on the upper shelf.
            "-fill", "#b8ae96", "-draw", f"polygon {x0 + 40},{y0 + 190} {x0 + 180},{y0 + 190} "
                                         f"{x0 + 170},{y0 + 150} {x0 + 50},{y0 + 146}",
            "-fill", "#4a2a1a", "-draw", f"rectangle {x1 - 140},{y0 + 120} {x1 - 40},{y0 + 190}",
            # The door swung open to the left.
            "-fill", "#6a7076", "-draw", f"polygon {x0 - 16},{y0 - 16} {x0 - 180},{y0 + 20} "
                                         f"{x0 - 180},{y1 - 20} {x0 - 16},{y1 + 16}",
            "-fill", "#4a4e52", "-draw", f"polygon {x0 - 40},{y0 + 10} {x0 - 160},{y0 + 36} "
                                         f"{x0 - 160},{y1 - 36} {x0 - 40},{y1 - 10}",
            *key, *cut_canvas_args_open(),
            "(", "-size", f"{W}x{H}", "radial-gradient:#ffe0b0-#201810", ")",
            "-compose", "multiply", "-composite", "-compose", "over",
            *vignette(W, H, strength="0x170"), png(path))


def cut_canvas_args_open():
    return ["-fill", "#2a2418", "-draw", "polygon 232,124 382,134 292,234"]


def key_args(x, y):
    """An old, heavy key lying flat: bow, shaft and bit."""
    return ["-fill", "#8a6a2a", "-draw", f"circle {x},{y} {x + 34},{y}",
            "-fill", "#1a1410", "-draw", f"circle {x},{y} {x + 16},{y}",
            "-fill", "#8a6a2a", "-draw", f"rectangle {x + 30},{y - 8} {x + 200},{y + 8}",
            "-draw", f"rectangle {x + 160},{y + 8} {x + 176},{y + 40}",
            "-draw", f"rectangle {x + 184},{y + 8} {x + 198},{y + 30}",
            "-fill", "#b8944a", "-draw", f"rectangle {x + 30},{y - 8} {x + 200},{y - 3}"]


def safe_key(path):
    """The key on its own, to lie over the open safe until it is taken (260x100)."""
    convert("-size", "260x100", "xc:none", *key_args(40, 40), png(path))


def painting_in_room(path):
    """The slashed painting as the bedroom panorama shows it once cut (512x400, transparent)."""
    convert("-size", "512x400", "xc:none",
            "-fill", "#6a4e22", "-draw", "rectangle 0,0 511,399",
            "-fill", "#0a0a0a", "-draw", "rectangle 24,24 487,375",
            "-fill", "#2a2e32", "-draw", "rectangle 90,70 420,330",
            "-fill", "#2a2418", "-draw", "polygon 24,24 150,30 80,140",
            "-draw", "polygon 487,24 380,34 440,150", "-draw", "polygon 24,375 60,260 160,370",
            png(path))


def digit(path, value):
    """One digit of a code dial, as the wheel shows it (96x128)."""
    convert("-size", "96x128", "gradient:#e8e4d8-#8a8678",
            "-fill", "none", "-stroke", "#5a564c", "-strokewidth", "2",
            "-draw", "line 0,10 96,10", "-draw", "line 0,118 96,118", "-stroke", "none",
            *text(0, 14, str(value), 84, "#1a1814", SERIF, "North"), png(path))
