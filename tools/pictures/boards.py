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
