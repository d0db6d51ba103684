"""HUD sprites: buttons, the inventory slot, the dialog backdrop, the phone's keypad and screens."""

from pictures.answers import SAFE_CODE
from pictures.im import HAND, MONO_BOLD, SANS, SANS_BOLD, convert, grime, png, text


def round_button(path, symbol_args, size=128):
    convert("-size", f"{size}x{size}", "xc:none",
            "-fill", "#0c0c0ed0", "-draw", f"circle {size // 2},{size // 2} {size // 2},6",
            "-fill", "none", "-stroke", "#8a7c64", "-strokewidth", "3",
            "-draw", f"circle {size // 2},{size // 2} {size // 2},8", "-stroke", "none",
            *symbol_args, png(path))


BUTTONS = {
    # A satchel.
    "InventoryButton": ["-fill", "#c8bca4", "-draw", "roundrectangle 34,50 94,96 8,8",
                        "-fill", "none", "-stroke", "#c8bca4", "-strokewidth", "5",
                        "-draw", "arc 46,30 82,66 180,360", "-stroke", "none",
                        "-fill", "#0c0c0e", "-draw", "rectangle 58,62 70,70"],
    "PhoneButton": ["-fill", "#c8bca4", "-draw", "roundrectangle 46,26 82,102 8,8",
                    "-fill", "#0c0c0e", "-draw", "rectangle 51,36 77,88"],
    "CloseButton": ["-fill", "#c8bca4", "-draw", "polygon 30,64 62,34 62,54 98,54 98,74 62,74 "
                                                 "62,94"],
    "CutButton": ["-fill", "#d0d4d8", "-draw", "polygon 30,98 82,40 92,36 88,48 38,104",
                  "-fill", "#2a1c12", "-draw", "polygon 86,42 104,22 110,28 92,48",
                  "-fill", "none", "-stroke", "#a82a20", "-strokewidth", "4",
                  "-draw", "line 30,50 60,80", "-stroke", "none"],
}


def settings_button(path):
    """The gear needs its teeth placed around the centre, so it is drawn on its own."""
    teeth = []
    for k in range(8):
        teeth += ["-draw", f"translate 64,64 rotate {k * 45} rectangle -7,-42 7,-28"]
    round_button(path, ["-fill", "#c8bca4", *teeth, "-draw", "circle 64,64 64,32",
                        "-fill", "#0c0c0e", "-draw", "circle 64,64 64,50"])


def slot_frame(path):
    convert("-size", "160x160", "xc:none", "-fill", "#0a0a0cb0",
            "-draw", "roundrectangle 4,4 155,155 14,14", "-fill", "none",
            "-stroke", "#6a604e", "-strokewidth", "3", "-draw", "roundrectangle 6,6 153,153 12,12",
            png(path))


def dialog_backdrop(path):
    """A dark band that fades out towards both ends, under the dialog line."""
    convert("-size", "1024x160", "xc:#08080a",
            "(", "-size", "1024x160", "xc:", "-fx", "0.8*pow(sin(pi*i/w),0.5)*pow(sin(pi*j/h),0.3)",
            ")", "-alpha", "off", "-compose", "copy-opacity", "-composite", png(path))


def key(path, label):
    convert("-size", "120x120", "xc:none", "-fill", "#1c1e22e0",
            "-draw", "circle 60,60 60,6", "-fill", "none", "-stroke", "#5a6470",
            "-strokewidth", "2", "-draw", "circle 60,60 60,7", "-stroke", "none",
            *text(0, 22 if len(label) == 1 else 40, label, 56 if len(label) == 1 else 30,
                  "#e0e6ee", SANS, "North"), png(path))


def dot(path, filled):
    args = ["-size", "40x40", "xc:none", "-fill", "none", "-stroke", "#c8d0d8",
            "-strokewidth", "3", "-draw", "circle 20,20 20,6"]
    if filled:
        args += ["-stroke", "none", "-fill", "#e8eef4", "-draw", "circle 20,20 20,7"]
    convert(*args, png(path))


PHONE_W, PHONE_H = 400, 720


def _phone_body():
    return ["-size", f"{PHONE_W}x{PHONE_H}", "xc:none", "-fill", "#0a0a0b",
            "-draw", f"roundrectangle 0,0 {PHONE_W - 1},{PHONE_H - 1} 40,40",
            "-fill", "#1a1a1c", "-draw", "roundrectangle 170,22 230,30 4,4"]


def phone_dead(path):
    """No charge: a black screen and an empty battery."""
    convert(*_phone_body(), "-fill", "#020203", "-draw", "rectangle 20,50 380,670",
            "-fill", "none", "-stroke", "#8a2a22", "-strokewidth", "6",
            "-draw", "roundrectangle 140,300 250,360 8,8", "-stroke", "none",
            "-fill", "#8a2a22", "-draw", "rectangle 252,318 262,342",
            "-draw", "rectangle 150,310 162,350", png(path))


def phone_locked(path):
    """Charged and locked: the clock and a prompt; the keypad keys and dots lie on top."""
    convert(*_phone_body(),
            "(", "-size", "360x620", "gradient:#1a2838-#06080c", ")", "-geometry", "+20+50",
            "-composite",
            *text(0, 90, "03:12", 72, "#dce4ee", SANS, "North"),
            *text(0, 180, "Tuesday", 26, "#a8b4c0", SANS, "North"),
            *text(0, 240, "Enter passcode", 26, "#dce4ee", SANS, "North"),
            "-fill", "#2a8a3a", "-draw", "rectangle 330,60 362,74", png(path))


def phone_unlocked(path, tmp):
    """Unlocked: a photo of the safe's dials and a message spelling the code in order."""
    photo = f"{tmp}/dials.png"
    args = ["-size", "320x170", "gradient:#3a3e42-#1a1c1e"]
    for i, d in enumerate(SAFE_CODE.split()):
        x = 22 + i * 74
        args += ["-fill", "#0a0a0a", "-draw", f"roundrectangle {x},40 {x + 60},130 6,6",
                 "-fill", "#d8d4c8", "-draw", f"roundrectangle {x + 6},46 {x + 54},124 4,4",
                 *text(x + 14, 52, d, 56, "#1a1814", MONO_BOLD)]
    convert(*args, "-modulate", "90,60", png(photo))
    convert(*_phone_body(),
            "(", "-size", "360x620", "gradient:#161c24-#06080c", ")", "-geometry", "+20+50",
            "-composite", "-fill", "#202a36", "-draw", "rectangle 20,50 380,110",
            *text(40, 66, "Mum", 28, "#e8eef4", SANS_BOLD),
            *text(300, 72, "03:12", 20, "#a8b4c0", SANS),
            "-fill", "#2a3644", "-draw", "roundrectangle 36,130 364,330 14,14",
            photo, "-geometry", "+40+150", "-composite",
            "-fill", "#2a3644", "-draw", "roundrectangle 36,350 364,500 14,14",
            *text(54, 364, "The safe in your room.", 22, "#e8eef4", SANS),
            *text(54, 398, "Left to right:", 22, "#e8eef4", SANS),
            *text(54, 432, SAFE_CODE, 40, "#ffffff", MONO_BOLD),
            "-fill", "#2a3644", "-draw", "roundrectangle 36,520 364,620 14,14",
            *text(54, 534, "Why don't you", 22, "#e8eef4", SANS),
            *text(54, 566, "ever answer?", 22, "#e8eef4", SANS),
            *text(250, 630, "not delivered", 16, "#8a6a6a", HAND),
            png(path))


def chapter_card(path):
    """A dark strip behind the chapter title, for the scene author if the text needs it."""
    convert(*grime(900, 140, 71, "#050505", "#141210", blur=6), png(path))
