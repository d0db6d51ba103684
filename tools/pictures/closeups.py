"""The full-screen close-up pictures (1024x768): computer, cork board, mirror cabinet, coat rack.

Each function draws one picture to a PNG path; the make_pictures entry point saves them as
JPEG resources under content/Closeups/ and scales them into the close-up atlases.
"""

from pictures.answers import PASSCODE, SWITCH_PATTERN
from pictures.im import HAND, MONO_BOLD, SANS, SANS_BOLD, convert, grime, png, text, vignette

W, H = 1024, 768


def sticky_note(path, digits):
    convert("-size", "230x220", "xc:#d9c24a",
            "(", "-size", "230x220", "gradient:#e8d25a-#b89a30", ")",
            "-compose", "multiply", "-composite", "-compose", "over",
            "-fill", "#c8ae3a", "-draw", "rectangle 0,0 230,26",
            *text(0, 40, digits, 92, "#1a2a5a", HAND, "North", -3),
            *text(0, 160, "phone", 30, "#2a3a6a", HAND, "North", -3),
            "-background", "none", "-rotate", "5", png(path))


def pc(path, tmp):
    note = f"{tmp}/note.png"
    sticky_note(note, PASSCODE)
    convert(*grime(W, H, 3, "#0c0d10", "#1e1c1a"),
            # Monitor bezel and stand.
            "-fill", "#0b0b0c", "-draw", "roundrectangle 92,40 932,610 14,14",
            "-fill", "#151517", "-draw", "roundrectangle 100,48 924,602 10,10",
            "-fill", "#0d0d0e", "-draw", "polygon 452,610 572,610 600,700 424,700",
            "-fill", "#111113", "-draw", "roundrectangle 340,690 684,720 8,8",
            # Screen: a dim desktop with one unsent message open.
            "(", "-size", "784x494", "gradient:#1d3550-#0b1422", ")",
            "-geometry", "+120+68", "-composite",
            "-fill", "#26384e", "-draw", "rectangle 180,120 700,470",
            "-fill", "#3a506a", "-draw", "rectangle 180,120 700,150",
            *text(192, 124, "Messages - not sent", 18, "#c8d4e0", SANS_BOLD),
            *text(200, 170, "To: Mum", 20, "#b8c8d8", SANS),
            *text(200, 210, "Why don't you pick up?", 22, "#d8e0ea", SANS),
            *text(200, 246, "I call every night. It rings and rings.", 22, "#d8e0ea", SANS),
            *text(200, 282, "I'm coming over on Sunday.", 22, "#d8e0ea", SANS),
            "-fill", "#5a708a", "-draw", "rectangle 560,420 680,455",
            *text(590, 426, "Send", 20, "#e0e8f0", SANS_BOLD),
            "-fill", "#0e1826", "-draw", "rectangle 120,530 904,562",
            *text(800, 535, "03:12", 18, "#a8b8c8", MONO_BOLD),
            # A faint glow of the screen on the bezel.
            "(", "-size", f"{W}x{H}", "radial-gradient:#3a5a7a-#000000", ")",
            "-compose", "screen", "-composite", "-compose", "over",
            note, "-geometry", "+700+360", "-composite",
            *vignette(W, H, strength="0x160"), png(path))


def switch_drawing(switches):
    """Pencil drawing of the six switches: a lever above or below each box's middle line."""
    args = ["-stroke", "#2a2a30", "-strokewidth", "4", "-fill", "none"]
    for i, up in enumerate(switches):
        x = 300 + i * 78
        args += ["-draw", f"roundrectangle {x},300 {x + 52},440 6,6",
                 "-draw", f"line {x + 6},370 {x + 46},370"]
        lever = (f"{x + 14},312 {x + 38},362" if up else f"{x + 14},378 {x + 38},428")
        args += ["-fill", "#2a2a30", "-draw", f"rectangle {lever}", "-fill", "none"]
        args += ["-stroke", "none", "-fill", "#2a2a30", "-font", HAND, "-pointsize", "30",
                 "-annotate", f"+{x + 16}+480", str(i + 1),
                 "-fill", "none", "-stroke", "#2a2a30"]
    args += ["-stroke", "none"]
    return args


def board(path):
    convert(*grime(W, H, 11, "#4a3018", "#8a6234", blur=2),
            "(", "-size", f"{W}x{H}", "xc:", "+noise", "Random", "-colorspace", "gray",
            "-blur", "0x0.8", "+level", "70%,100%", ")", "-compose", "multiply", "-composite",
            "-compose", "over",
            # The wooden frame.
            "-fill", "none", "-stroke", "#2a1a0e", "-strokewidth", "44",
            "-draw", f"rectangle 22,22 {W - 22},{H - 22}", "-stroke", "none",
            # The drawing itself, on a sheet of squared paper.
            "-fill", "#000000", "-draw", "rectangle 258,228 878,548",
            "-fill", "#e6e0cc", "-draw", "rectangle 250,220 870,540",
            "-fill", "none", "-stroke", "#c4ccd8", "-strokewidth", "1",
            *[a for y in range(240, 540, 20) for a in ("-draw", f"line 250,{y} 870,{y}")],
            "-stroke", "none",
            *text(280, 236, "fuse board - storage room", 34, "#2a2a30", HAND),
            *switch_drawing(SWITCH_PATTERN),
            *text(762, 478, "up = on", 26, "#2a2a30", HAND),
            # Other papers: a receipt, a faded photo, a note.
            "-fill", "#cfc8b4", "-draw", "polygon 80,120 240,106 252,330 92,344",
            *text(110, 140, "RECEIPT", 20, "#4a4a4a", MONO_BOLD, angle=-5),
            *text(112, 180, "bread   1.20", 16, "#4a4a4a", MONO_BOLD, angle=-5),
            *text(114, 206, "milk    0.90", 16, "#4a4a4a", MONO_BOLD, angle=-5),
            *text(116, 232, "bulbs   4.50", 16, "#4a4a4a", MONO_BOLD, angle=-5),
            "-fill", "#1a1612", "-draw", "polygon 820,90 960,104 948,280 808,266",
            "-fill", "#6a5a48", "-draw", "polygon 832,104 946,116 936,266 822,254",
            "-fill", "#2a2018", "-draw", "ellipse 884,170 24,30 0,360",
            "-draw", "polygon 850,254 918,260 914,210 856,206",
            "-fill", "#d8c440", "-draw", "polygon 820,580 960,572 966,700 826,708",
            *text(836, 600, "call Mum", 30, "#3a2a10", HAND, angle=-3),
            *text(840, 646, "again", 30, "#3a2a10", HAND, angle=-3),
            # Pins.
            "-fill", "#8a1a16", "-draw", "circle 520,232 528,240", "-draw", "circle 160,118 167,125",
            "-draw", "circle 888,98 895,105", "-draw", "circle 892,580 899,587",
            *vignette(W, H, strength="0x120"), png(path))


def _mirror_base(lit):
    glass_hi, glass_lo = ("#7a8894", "#1a2026") if lit else ("#3a4650", "#0c1014")
    crack = "#e8eef4" if lit else "#8a98a4"
    cx, cy = 560, 330
    rays = [(780, 90), (900, 300), (820, 600), (560, 660), (300, 560), (260, 240), (430, 60),
            (660, 50)]
    args = [*grime(W, H, 21, "#2a3236", "#4a5458", blur=3),
            # Tiles behind the cabinet.
            "-fill", "none", "-stroke", "#1c2224", "-strokewidth", "3",
            *[a for x in range(0, W, 96) for a in ("-draw", f"line {x},0 {x},{H}")],
            *[a for y in range(0, H, 96) for a in ("-draw", f"line 0,{y} {W},{y}")],
            "-stroke", "none",
            "-fill", "#0a0c0d", "-draw", "rectangle 206,36 834,736",
            "-fill", "#c4c6c0", "-draw", "rectangle 196,26 824,726",
            "(", "-size", "560x640", f"gradient:{glass_hi}-{glass_lo}", ")",
            "-geometry", "+230+60", "-composite",
            # A dark shape behind the shoulder, only half there.
            "-fill", "#05080a80", "-draw", "ellipse 380,300 70,90 0,360",
            "-draw", "polygon 290,380 470,380 520,700 250,700",
            "-stroke", crack, "-strokewidth", "3", "-fill", "none"]
    for x, y in rays:
        mx, my = (cx + x) // 2 + 14, (cy + y) // 2 - 10
        args += ["-draw", f"polyline {cx},{cy} {mx},{my} {x},{y}"]
    args += ["-strokewidth", "2", "-draw", f"circle {cx},{cy} {cx + 34},{cy}",
             "-draw", f"circle {cx},{cy} {cx + 90},{cy + 10}", "-stroke", "none"]
    return args


def mirror(path):
    convert(*_mirror_base(False), *vignette(W, H, strength="0x150"), png(path))


def mirror_lit(path):
    """The mirror in the flashlight: a hard circle of light, the crack a face."""
    convert(*_mirror_base(True),
            "(", "-size", f"{W}x{H}", "xc:black", "-fill", "white",
            "-draw", "circle 560,360 560,660", "-blur", "0x40", ")",
            "-compose", "multiply", "-composite", "-compose", "over",
            "-stroke", "#10141890", "-strokewidth", "4", "-fill", "none",
            "-draw", "arc 500,270 540,300 180,360", "-draw", "arc 580,270 620,300 180,360",
            "-strokewidth", "2", "-draw", "arc 520,400 600,430 200,340", "-stroke", "none",
            png(path))


def mirror_open(path):
    """The cabinet opened: three glass shelves, the middle one cleared where the flashlight lies
    (the flashlight is a separate sprite so that it can be picked up)."""
    convert(*grime(W, H, 21, "#2a3236", "#4a5458", blur=3),
            "-fill", "#0a0c0d", "-draw", "rectangle 206,36 834,736",
            "-fill", "#d0d2cc", "-draw", "rectangle 196,26 824,726",
            "-fill", "#24292c", "-draw", "rectangle 226,56 794,696",
            "(", "-size", "568x640", "gradient:#3a4246-#101416", ")", "-geometry", "+226+56",
            "-composite",
            # The open door with its cracked mirror, seen edge-on at the right.
            "-fill", "#b8bab4", "-draw", "polygon 824,26 1000,70 1000,690 824,726",
            "-fill", "#48525a", "-draw", "polygon 840,60 984,96 984,664 840,694",
            "-fill", "#8a949c", "-draw", "rectangle 232,250 788,262",
            "-draw", "rectangle 232,480 788,492",
            # Shelf things: bottles, a cup with a toothbrush, pills, a razor.
            "-fill", "#5a3a2a", "-draw", "roundrectangle 270,140 320,250 8,8",
            "-fill", "#c8c0b0", "-draw", "roundrectangle 350,170 400,250 6,6",
            "-fill", "#2a5a4a", "-draw", "roundrectangle 640,120 690,250 10,10",
            "-fill", "#8a8a80", "-draw", "rectangle 700,200 760,250",
            "-fill", "#d8d8d0", "-draw", "roundrectangle 280,560 360,680 10,10",
            "-fill", "#3a6a9a", "-draw", "rectangle 310,430 318,560",
            "-fill", "#9a3a2a", "-draw", "roundrectangle 660,600 730,680 6,6",
            *vignette(W, H, strength="0x150"), png(path))


def flashlight_on_shelf(path):
    """The flashlight lying on the cabinet's middle shelf (a pick-up sprite, 420x110)."""
    convert("-size", "420x110", "xc:none",
            "-fill", "#00000060", "-draw", "ellipse 210,96 200,12 0,360",
            "-fill", "#1a1a1c", "-draw", "roundrectangle 20,30 300,86 24,24",
            "-fill", "#2c2c30", "-draw", "roundrectangle 28,36 292,56 18,18",
            "-fill", "#3a3a3e", "-draw", "polygon 296,22 380,10 380,106 296,94",
            "-fill", "#c8c8c0", "-draw", "ellipse 380,58 14,48 0,360",
            "-fill", "#e8e0b0", "-draw", "ellipse 382,58 8,38 0,360",
            "-fill", "#8a1a16", "-draw", "roundrectangle 140,22 180,34 4,4", png(path))


def coat_rack(path):
    convert(*grime(W, H, 31, "#2a2018", "#4a3a2a", blur=4),
            "-fill", "#1a120c", "-draw", "rectangle 120,90 904,130",
            "-fill", "#2a1c12", "-draw", "rectangle 120,84 904,120",
            *[a for x in (230, 420, 610, 800) for a in (
                "-fill", "#8a7048", "-draw", f"roundrectangle {x - 8},110 {x + 8},170 6,6")],
            # A long dark coat, a beige raincoat (still wet, darker at the hem), a red scarf.
            "-fill", "#141210", "-draw", "polygon 190,160 270,160 330,720 120,720",
            "-fill", "#201c18", "-draw", "polygon 220,170 240,170 236,700 214,700",
            "-fill", "#6a5a42", "-draw", "polygon 380,160 460,160 540,700 330,700",
            "-fill", "#4a3e2c", "-draw", "polygon 340,600 536,600 540,700 330,700",
            "-fill", "#2a241c", "-draw", "rectangle 400,420 470,470",
            "-fill", "#5a1a18", "-draw", "polygon 590,160 630,160 650,560 600,560",
            "-draw", "polygon 600,540 650,540 660,600 596,600",
            "-fill", "#24282e", "-draw", "polygon 770,160 830,160 880,640 720,640",
            # Drops of water under the raincoat.
            "-fill", "#1a2a3a", "-draw", "ellipse 430,740 90,14 0,360",
            *vignette(W, H, strength="0x150"), png(path))
