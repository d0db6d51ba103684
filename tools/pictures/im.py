"""Small helpers around ImageMagick's convert (always /usr/bin/convert, the real one)."""

import os
import subprocess

CONVERT = "/usr/bin/convert"
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS = f"{FONT_DIR}/DejaVuSans.ttf"
SANS_BOLD = f"{FONT_DIR}/DejaVuSans-Bold.ttf"
SERIF = f"{FONT_DIR}/DejaVuSerif.ttf"
HAND = f"{FONT_DIR}/DejaVuSerifCondensed-Italic.ttf"
MONO_BOLD = f"{FONT_DIR}/DejaVuSansMono-Bold.ttf"


def convert(*args):
    """Runs convert; a failure names the command and ImageMagick's message."""
    args = [str(a) for a in args]
    if args and args[-1].startswith("PNG32:"):
        args[-1:-1] = PNG_REPEATABLE
    result = subprocess.run([CONVERT, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    if result.returncode != 0:
        raise RuntimeError(f"convert {' '.join(args)}\n{result.stderr.strip()}")


# No creation and modification times in PNGs, so a rerun writes the same bytes.
PNG_REPEATABLE = ["-define", "png:exclude-chunks=date,time"]


def png(path):
    """Output format that keeps 8-bit RGBA (gradients would otherwise become 16-bit PNGs)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return f"PNG32:{path}"


def text(x, y, words, size, color="#d8d0c0", font=SANS, gravity="NorthWest", angle=0):
    """Arguments that write `words` at (x, y)."""
    return ["-gravity", gravity, "-font", font, "-pointsize", size, "-fill", color,
            "-stroke", "none", "-annotate", f"{angle}x{angle}+{x}+{y}", words,
            "-gravity", "NorthWest"]


def grime(width, height, seed, low="#1a1612", high="#3a3228", blur=6):
    """A dirty, uneven surface to draw on."""
    # Plasma brings random hues of its own: keep only its light and dark, tinted low to high.
    return ["-seed", seed, "-size", f"{width}x{height}", "plasma:", "-blur", f"0x{blur}",
            "-colorspace", "gray", "-auto-level", "+level-colors", f"{low},{high}",
            "(", "-size", f"{width}x{height}", "xc:", "+noise", "Random", "-colorspace", "gray",
            "-blur", "0x0.6", "+level", "42%,58%", ")",
            "-compose", "softlight", "-composite", "-compose", "over"]


def vignette(width, height, edge="#000000", strength="0x140"):
    return ["(", "-size", f"{width}x{height}", "xc:white", "-background", edge,
            "-vignette", strength, ")", "-compose", "multiply", "-composite", "-compose", "over"]
