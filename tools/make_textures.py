"""Draws the pictures that the room renders and the close-ups share (ImageMagick).

Writes tools/textures/painting.png: the painting Marlek never bought, a dark house on a hill under
a low sky with one lit window and a figure at the gate. The bedroom render hangs it on the west
wall; the safe atlas crops it for its painting sprites.

Run: /usr/bin/python3 tools/make_textures.py
"""

import os
import subprocess

TOOLS = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert"


def painting(out):
    w, h = 800, 620
    subprocess.run([
        CONVERT, "-seed", "41", "-size", f"{w}x{h}", "plasma:#6a8a90-#9a7a50", "-blur", "0x14",
        "(", "-size", f"{w}x{h}", "gradient:#e0e4d8-#5a4630", ")",
        "-compose", "multiply", "-composite",
        "-fill", "#0e0b08", "-draw", f"polygon 0,{h} 0,430 180,380 360,400 520,350 {w},410 {w},{h}",
        "-fill", "#070605",
        "-draw", "polygon 430,372 430,250 500,200 570,250 570,360",
        "-draw", "rectangle 545,190 560,235",
        "-fill", "#c89a48", "-draw", "rectangle 480,280 500,305",
        "-fill", "#3a2c18", "-draw", "rectangle 482,282 498,303",
        "-fill", "#d8a850", "-draw", "rectangle 484,284 496,301",
        "-fill", "#050404", "-draw", "ellipse 300,352 7,9 0,360",
        "-draw", "polygon 292,360 308,360 313,412 287,412",
        "-stroke", "#0a0807", "-strokewidth", "5",
        "-draw", "line 120,400 110,250", "-draw", "line 112,300 70,240", "-draw",
        "line 114,280 160,220", "-draw", "line 110,260 100,200",
        "-stroke", "none",
        "(", "-size", f"{w}x{h}", "xc:", "+noise", "Random", "-colorspace", "gray",
        "-blur", "0x1", "-motion-blur", "0x6+35", "-level", "35%,65%", ")",
        "-compose", "softlight", "-composite",
        "(", "-size", f"{w}x{h}", "radial-gradient:#ffffff-#504030", ")",
        "-compose", "multiply", "-composite",
        "-modulate", "100,75", "-define", "png:exclude-chunks=date,time", f"PNG32:{out}"],
        check=True)


def main():
    out_dir = os.path.join(TOOLS, "textures")
    os.makedirs(out_dir, exist_ok=True)
    out = os.path.join(out_dir, "painting.png")
    painting(out)
    print(f"texture {os.path.relpath(out, os.path.dirname(TOOLS))}", flush=True)


main()
