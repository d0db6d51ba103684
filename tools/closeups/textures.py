"""The pictures laid on the close-ups' modelled paper, screens and labels (ImageMagick).

The clues among them are drawn from the game's own answers file (pictures/answers.py), so that a
render can never show another passcode or switch pattern than the puzzles check. Each function
writes one PNG; `write_all` fills the folder the renderer loads material images from, beside
links to tools/textures/.
"""

import os

from pictures.answers import PASSCODE, SWITCH_PATTERN
from pictures.im import HAND, MONO_BOLD, SANS, SANS_BOLD, convert, png, text

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_TEXTURES = os.path.join(TOOLS, "textures")
PENCIL = "#23232c"
BIRO = "#1a2a66"


def _paper(width, height, colour, low, seed):
    """A sheet with uneven light and fibres, the base of every note."""
    return ["-seed", seed, "-size", f"{width}x{height}", f"xc:{colour}",
            "(", "-size", f"{width}x{height}", "plasma:", "-colorspace", "gray", "-blur", "0x18",
            "-auto-level", "+level-colors", f"{low},#ffffff", ")",
            "-compose", "multiply", "-composite",
            "(", "-size", f"{width}x{height}", "xc:", "+noise", "Random", "-colorspace", "gray",
            "-blur", "0x0.7", "+level", "88%,100%", ")", "-compose", "multiply", "-composite",
            "-compose", "over"]


def passcode_note(path):
    """The yellow sticky note on the monitor's edge: the phone's passcode, large, in biro."""
    convert(*_paper(512, 512, "#e6cf52", "#b89c38", 7),
            "-fill", "#d4ba3c", "-draw", "rectangle 0,0 512,54",
            *text(0, 110, PASSCODE, 190, BIRO, HAND, "North", -4),
            *text(0, 370, "phone", 84, "#233a78", HAND, "North", -4),
            "-fill", "none", "-stroke", "#233a78", "-strokewidth", "7",
            "-draw", "line 150,356 372,342", png(path))


def screen(path):
    """The monitor's desktop: a message to Mum that was never sent, at 03:12."""
    w, h = 1024, 576
    convert("-size", f"{w}x{h}", "gradient:#1d3550-#0b1422",
            "-fill", "#26384e", "-draw", "rectangle 40,30 984,500",
            "-fill", "#3a506a", "-draw", "rectangle 40,30 984,84",
            *text(60, 38, "Messages - not sent", 34, "#c8d4e0", SANS_BOLD),
            *text(70, 112, "To: Mum", 38, "#b8c8d8", SANS),
            *text(70, 190, "Why don't you pick up?", 44, "#d8e0ea", SANS),
            *text(70, 256, "I call every night. It rings and rings.", 44, "#d8e0ea", SANS),
            *text(70, 322, "I'm coming over on Sunday.", 44, "#d8e0ea", SANS),
            "-fill", "#5a708a", "-draw", "rectangle 790,420 960,484",
            *text(830, 430, "Send", 38, "#e0e8f0", SANS_BOLD),
            "-fill", "#0e1826", "-draw", f"rectangle 0,{h - 44} {w},{h}",
            *text(w - 110, h - 38, "03:12", 26, "#a8b8c8", MONO_BOLD), png(path))


def switch_sheet(path):
    """Squared paper with the six switches in pencil: a lever above or below each box's middle
    line, numbered 1-6 left to right; "up = on"."""
    w, h = 1024, 560
    args = [*_paper(w, h, "#e8e2cc", "#b4ac94", 13),
            "-fill", "none", "-stroke", "#b8c4d4", "-strokewidth", "2",
            *[a for y in range(40, h, 34) for a in ("-draw", f"line 0,{y} {w},{y}")],
            "-stroke", "#d08080", "-draw", "line 70,0 70,560", "-stroke", "none",
            *text(96, 22, "fuse board - storage room", 54, PENCIL, HAND)]
    args += ["-stroke", PENCIL, "-strokewidth", "7", "-fill", "none"]
    for i, up in enumerate(SWITCH_PATTERN):
        x = 110 + i * 140
        args += ["-draw", f"roundrectangle {x},140 {x + 92},390 12,12",
                 "-draw", f"line {x + 10},265 {x + 82},265"]
        lever = f"{x + 24},160 {x + 68},248" if up else f"{x + 24},282 {x + 68},370"
        args += ["-fill", PENCIL, "-draw", f"rectangle {lever}", "-fill", "none"]
        args += ["-stroke", "none", "-fill", PENCIL, "-font", HAND, "-pointsize", "58",
                 "-annotate", f"+{x + 28}+462", str(i + 1), "-fill", "none", "-stroke", PENCIL]
    args += ["-stroke", "none", *text(780, 26, "up = on", 44, PENCIL, HAND), png(path)]
    convert(*args)


def receipt(path):
    convert(*_paper(320, 560, "#d8d2c2", "#a8a090", 17),
            *text(0, 30, "CORNER SHOP", 34, "#4a4a4a", MONO_BOLD, "North"),
            *text(30, 110, "bread     1.20", 28, "#555", MONO_BOLD),
            *text(30, 150, "milk      0.90", 28, "#555", MONO_BOLD),
            *text(30, 190, "bulbs 40W 4.50", 28, "#555", MONO_BOLD),
            *text(30, 230, "candles   2.10", 28, "#555", MONO_BOLD),
            *text(30, 300, "TOTAL     8.70", 30, "#444", MONO_BOLD),
            *text(30, 380, "14/11  23:48", 26, "#666", MONO_BOLD), png(path))


def call_mum(path):
    convert(*_paper(400, 400, "#dcc64a", "#b09432", 19),
            *text(0, 90, "call Mum", 86, BIRO, HAND, "North", -3),
            *text(0, 210, "again", 86, BIRO, HAND, "North", -3), png(path))


def photo(path):
    """A faded snapshot: a woman at a garden gate, her face scratched out."""
    convert("-seed", "23", "-size", "360x460", "plasma:", "-blur", "0x8", "-colorspace", "gray",
            "-auto-level", "-colorspace", "sRGB", "+level-colors", "#4a4030,#a89470",
            "-fill", "#2a241c", "-draw", "ellipse 180,170 44,56 0,360",
            "-draw", "polygon 110,230 250,230 290,460 70,460",
            "-stroke", "#d8d0c0", "-strokewidth", "5",
            "-draw", "line 146,130 214,210", "-draw", "line 214,124 150,214",
            "-draw", "line 160,120 200,220", "-stroke", "none",
            "-bordercolor", "#e8e4d8", "-border", "22", png(path))


def danger_label(path):
    convert("-size", "360x300", "xc:#e0c020",
            "-fill", "#111", "-draw", "polygon 180,24 320,196 40,196",
            "-fill", "#e0c020", "-draw", "polygon 180,66 284,180 76,180",
            "-fill", "#111", "-draw", "polygon 190,86 156,146 186,146 166,176 214,120 184,120 "
                                    "204,86",
            *text(0, 216, "DANGER  230 V", 38, "#111", SANS_BOLD, "North"), png(path))


# The label strip under the fuse board's switches spans 0.4 m (1024 px), centred under the middle
# of the six; switch i stands 0.0683 m from the last: so its number sits at 85 + 175 i px.
def fuse_numbers(path):
    """The strip under the switches: 1 to 6, so that the drawing and the board match."""
    args = ["-size", "1024x128", "xc:#d8d4c8"]
    for i in range(6):
        args += text(85 + 175 * i - 28, 14, str(i + 1), 92, "#1a1a1a", MONO_BOLD)
    convert(*args, png(path))


# The slashed canvas (800x620, the painting's own size): a ragged hole over the safe's door, the
# cut flaps curling back dark at its edges. Points in the texture's pixels.
CUT_HOLE = [(96, 70), (210, 40), (330, 78), (452, 36), (590, 66), (712, 52), (724, 190),
            (700, 330), (730, 470), (706, 598), (560, 580), (400, 606), (250, 574), (92, 600),
            (80, 450), (104, 300), (72, 170)]
CUT_FLAPS = [
    [(96, 70), (210, 40), (190, 170), (120, 150)],
    [(590, 66), (712, 52), (690, 160)],
    [(724, 190), (700, 330), (620, 280)],
    [(560, 580), (400, 606), (470, 500)],
    [(92, 600), (80, 450), (170, 520)],
]


def painting_cut(path):
    def points(poly):
        return " ".join(f"{x},{y}" for x, y in poly)

    flaps = []
    for poly in CUT_FLAPS:
        flaps += ["-fill", "#2a2216", "-draw", f"polygon {points(poly)}",
                  "-stroke", "#8a7a5a", "-strokewidth", "2", "-fill", "none",
                  "-draw", f"polyline {points(poly[:2])}", "-stroke", "none"]
    convert(os.path.join(SHARED_TEXTURES, "painting.png"), "-alpha", "set",
            "(", "-size", "800x620", "xc:white", "-fill", "black",
            "-draw", f"polygon {points(CUT_HOLE)}", ")",
            "-alpha", "off", "-compose", "copy-opacity", "-composite", "-compose", "over",
            # The cut edge: frayed threads catching the light.
            "-stroke", "#c8b890", "-strokewidth", "3", "-fill", "none",
            "-draw", f"polygon {points(CUT_HOLE)}", "-stroke", "none", *flaps, png(path))


def keyboard(path):
    """Key caps seen from above: six rows, worn shiny where the fingers go."""
    w, h = 1024, 320
    args = ["-size", f"{w}x{h}", "xc:#0e0e10"]
    rows = [(14, 60), (13, 64), (13, 64), (12, 68), (12, 68)]
    y = 12
    for count, key in rows:
        x = 12
        for i in range(count):
            shade = "#2c2c30" if (i + y) % 7 else "#3a3a40"
            args += ["-fill", shade, "-draw", f"roundrectangle {x},{y} {x + key},{y + 50} 6,6"]
            x += key + 8
        y += 58
    args += ["-fill", "#2c2c30", "-draw", f"roundrectangle 300,{y} 720,{y + 50} 6,6"]
    convert(*args, "-crop", f"{w}x{h}+0+0", png(path))


def cork(path):
    """Cork: fine dark and light grains over a warm brown, stained where the pins went."""
    w, h = 1024, 640
    convert("-seed", "29", "-size", f"{w}x{h}", "xc:", "+noise", "Random", "-colorspace", "gray",
            "-blur", "0x0.9", "-auto-level", "-colorspace", "sRGB",
            "+level-colors", "#5a3c1c,#b08a58",
            "(", "-size", f"{w}x{h}", "plasma:", "-colorspace", "gray", "-blur", "0x30",
            "-auto-level", "-colorspace", "sRGB", "+level-colors", "#8a7a6a,#ffffff", ")",
            "-compose", "multiply", "-composite", png(path))


def coffee_ring(path):
    """The ring a wet mug left on the desk (see-through but for the stain)."""
    convert("-size", "256x256", "xc:none", "-fill", "none", "-stroke", "#3a200c90",
            "-strokewidth", "7", "-draw", "circle 128,128 128,40", "-stroke", "#3a200c40",
            "-strokewidth", "14", "-draw", "arc 40,40 216,216 200,340", "-blur", "0x1.2",
            png(path))


def label(path, words, width=512, height=128, colour="#2a2a2a", ground="#b8b4a8"):
    convert("-size", f"{width}x{height}", f"xc:{ground}",
            *text(0, height // 6, words, height * 3 // 5, colour, SANS_BOLD, "North"), png(path))


PAINTERS = {
    "clue_passcode.png": passcode_note,
    "clue_screen.png": screen,
    "clue_switches.png": switch_sheet,
    "receipt.png": receipt,
    "call_mum.png": call_mum,
    "photo.png": photo,
    "danger.png": danger_label,
    "fuse_numbers.png": fuse_numbers,
    "safe_plate.png": lambda p: label(p, "MERIDIAN", colour="#c8b070", ground="#1c1c1e"),
    "mains_label.png": lambda p: label(p, "MAINS", colour="#1a1a1a", ground="#d8d4c8"),
    "painting_cut.png": painting_cut,
    "keyboard.png": keyboard,
    "cork.png": cork,
    "coffee_ring.png": coffee_ring,
}


def write_all(folder):
    """Draws every texture into folder and links the shared ones beside them."""
    os.makedirs(folder, exist_ok=True)
    for name, painter in PAINTERS.items():
        painter(os.path.join(folder, name))
    for name in os.listdir(SHARED_TEXTURES):
        link = os.path.join(folder, name)
        if not os.path.exists(link):
            os.symlink(os.path.join(SHARED_TEXTURES, name), link)
    return folder


if __name__ == "__main__":
    import sys

    write_all(sys.argv[1])
