"""Inventory icons (128x128, transparent): each item plainly, and its lit "On" variant."""

import os

from pictures.im import convert, png

SIZE = 128
# The items rendered from their models (tools/closeups/render_all.sh icon_<Item>), used in place
# of the drawings below where present.
RENDERED = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "textures",
                        "icons")

# Drawing commands per item, on a 128x128 transparent canvas.
ITEMS = {
    "Phone": ["-fill", "#101012", "-draw", "roundrectangle 36,10 92,118 10,10",
              "-fill", "#2a2e34", "-draw", "roundrectangle 41,20 87,102 4,4",
              "-fill", "#3a3e44", "-draw", "circle 64,110 67,110"],
    "FlatKey": ["-fill", "none", "-stroke", "#8a8a84", "-strokewidth", "5",
                "-draw", "circle 40,40 58,40", "-stroke", "none",
                "-fill", "#b89a50", "-draw", "polygon 52,52 62,46 112,96 104,106",
                "-draw", "polygon 90,90 98,82 108,92 100,100",
                "-fill", "#a8aaa4", "-draw", "polygon 44,54 54,58 48,112 38,110",
                "-draw", "rectangle 36,96 48,102"],
    "Flashlight": ["-fill", "#1c1c1e", "-draw", "polygon 30,92 80,42 94,56 44,106",
                   "-fill", "#34343a", "-draw", "polygon 80,42 96,18 118,40 94,56",
                   "-fill", "#e8e0b0", "-draw", "polygon 98,20 116,38 110,44 92,26",
                   "-fill", "#8a1a16", "-draw", "polygon 52,70 60,62 64,66 56,74"],
    "Knife": ["-fill", "#c8ccd0", "-draw", "polygon 20,108 84,40 96,36 92,50 30,116",
              "-fill", "#e8ecf0", "-draw", "polygon 20,108 84,40 88,42 26,110",
              "-fill", "#2a1c12", "-draw", "polygon 88,44 112,16 120,24 96,52",
              "-fill", "#8a8a84", "-draw", "circle 104,32 106,32"],
    "Charge": ["-fill", "#d8d8d0", "-draw", "roundrectangle 62,16 106,56 6,6",
               "-fill", "#8a8a84", "-draw", "rectangle 72,4 78,16", "-draw", "rectangle 90,4 96,16",
               "-fill", "none", "-stroke", "#d8d8d0", "-strokewidth", "5",
               "-draw", "bezier 84,56 84,90 30,70 30,100",
               "-draw", "bezier 30,100 30,120 70,120 70,104", "-stroke", "none"],
    "SafeKey": ["-fill", "#8a6a2a", "-draw", "circle 30,34 52,34",
                "-fill", "none", "-draw", "circle 30,34 40,34",
                "-fill", "#8a6a2a", "-draw", "polygon 44,46 52,38 112,98 104,106",
                "-draw", "polygon 92,86 100,78 114,92 106,100",
                "-draw", "polygon 80,74 88,66 100,78 92,86",
                "-fill", "#1a1410", "-draw", "circle 30,34 40,34",
                "-fill", "#c8a45a", "-draw", "polygon 48,42 52,38 112,98 108,102"],
}


def icon(path, item, lit):
    args = ["-size", f"{SIZE}x{SIZE}", "xc:none"]
    if lit:
        # Lit icons sit on a warm glow so that the chosen slot reads at a glance.
        args += ["(", "-size", f"{SIZE}x{SIZE}", "xc:none", "-fill", "#ffb860c0",
                 "-draw", "circle 64,64 64,14", "-blur", "0x14", ")", "-composite"]
    rendered = os.path.join(RENDERED, f"{item}.png")
    drawn = [rendered] if os.path.exists(rendered) else [
        "-size", f"{SIZE}x{SIZE}", "xc:none", *ITEMS[item]]
    args += ["(", *drawn, *(["-modulate", "135"] if lit else []), ")", "-composite"]
    if lit:
        args += ["(", "+clone", "-alpha", "extract", "-morphology", "EdgeOut", "Disk:2",
                 "-background", "#ffd890", "-alpha", "shape", ")", "-compose", "dst-over",
                 "-composite"]
    convert(*args, png(path))
