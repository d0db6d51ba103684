"""The storage room's electrical board (closed, open, its switches) and the cork board picture."""

from pictures.im import MONO_BOLD, SANS_BOLD, convert, grime, png, text, vignette

W, H = 1024, 768


def _wall():
    return [*grime(W, H, 61, "#1a1816", "#34302a", blur=4)]


def elect_board_closed(path):
    convert(*_wall(), "-fill", "#050505", "-draw", "rectangle 262,82 782,712",
            "(", "-size", "500x620", "gradient:#8a8e90-#3a3e40", ")", "-geometry", "+252+72",
            "-composite",
            "-fill", "none", "-stroke", "#2a2c2e", "-strokewidth", "3",
            "-draw", "rectangle 272,92 732,672", "-stroke", "none",
            "-fill", "#c8a020", "-draw", "polygon 452,200 552,200 502,290",
            "-fill", "#1a1a1a", "-draw", "polygon 496,220 508,220 512,266 492,266",
            *text(0, 330, "DANGER", 40, "#1a1a1a", SANS_BOLD, "North"),
            *text(0, 380, "230 V", 30, "#1a1a1a", MONO_BOLD, "North"),
            "-fill", "#1a1a1a", "-draw", "roundrectangle 690,360 720,440 6,6",
            *vignette(W, H, strength="0x150"), png(path))


def elect_board_open(path):
    """The open board: six empty switch places, numbered, for the switch sprites to sit in."""
    args = [*_wall(), "-fill", "#050505", "-draw", "rectangle 262,82 782,712",
            "-fill", "#2a2c2e", "-draw", "rectangle 252,72 772,702",
            "-fill", "#4a4e50", "-draw", "rectangle 282,102 742,672",
            "-fill", "#1c1e20", "-draw", "rectangle 302,300 722,500"]
    for i in range(6):
        x = slot_x(i)
        args += ["-fill", "#0c0c0c", "-draw", f"rectangle {x},316 {x + 56},484",
                 *text(x + 18, 510, str(i + 1), 30, "#c8c8c0", MONO_BOLD)]
    args += [*text(0, 130, "MAINS", 36, "#d0d0c8", SANS_BOLD, "North"),
             "-fill", "#8a2a20", "-draw", "circle 700,150 712,150",
             *vignette(W, H, strength="0x150"), png(path)]
    convert(*args)


def slot_x(i):
    """Left edge of switch place i (0-5) in the open board picture."""
    return 318 + i * 68


def switch(path, up):
    """One toggle switch (56x168): the lever in the upper half is on."""
    lever = "rectangle 12,14 44,80" if up else "rectangle 12,88 44,154"
    light = "#6ac86a" if up else "#3a2a2a"
    convert("-size", "56x168", "gradient:#d8d8d0-#9a9a92",
            "-fill", "#2a2a2a", "-draw", "line 4,84 52,84",
            "-fill", "#1a1a1c", "-draw", lever,
            "-fill", light, "-draw", "circle 28,6 31,6" if up else "circle 28,162 31,162",
            png(path))


def storage_light(path):
    """The flashlight's pool of light in the dark storage room (500x500, soft edges)."""
    convert("-size", "500x500", "radial-gradient:#fff0d0-#000000", "(", "+clone",
            "-colorspace", "gray", "-evaluate", "pow", "1.6", "-evaluate", "multiply", "0.75",
            ")", "-alpha", "off", "-compose", "copy-opacity", "-composite", png(path))


def elect_board_in_room(path, closed_board):
    """The electrical board as the flashlight shows it on the storage room wall."""
    convert(closed_board, "-crop", "540x660+242+62", "+repage", "-resize", "195x238!", png(path))


def socket(path, plugged):
    """The wall socket, with or without the charger in it (96x150)."""
    args = ["-size", "96x150", "xc:none", "-fill", "#d8d6ce",
            "-draw", "roundrectangle 4,4 92,92 10,10", "-fill", "#b0aea6",
            "-draw", "circle 48,48 48,18", "-fill", "#141414",
            "-draw", "circle 36,48 40,48", "-draw", "circle 60,48 64,48"]
    if plugged:
        args += ["-fill", "#ecebe4", "-draw", "roundrectangle 24,26 72,76 6,6",
                 "-fill", "#2a8a3a", "-draw", "circle 48,40 51,40",
                 "-fill", "none", "-stroke", "#ecebe4", "-strokewidth", "6",
                 "-draw", "bezier 48,76 48,110 20,110 30,146", "-stroke", "none"]
    convert(*args, png(path))
