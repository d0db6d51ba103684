"""Renders a tiny test room and checks that the picture follows the game's heading convention.

A red cube due east at eye height must appear at column u = 0.75 on the centre row; a green cube
on the floor due north must appear on the centre column below the centre row; a blue cube due
south must sit at the picture's left and right edges.

Run: /usr/bin/python3 tools/check_orientation.py   (needs blender and ImageMagick)
"""

import json
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert"

TEST_ROOM = {
    "room": "orientation_test",
    "bounds": {"west": -3, "east": 3, "south": -3, "north": 3, "height": 3},
    "materials": {
        "wall": {"color": "#404040"}, "floor": {"color": "#404040"},
        "ceiling": {"color": "#404040"},
        "red": {"color": "#000000", "emission": "#ff0000", "strength": 4},
        "green": {"color": "#000000", "emission": "#00ff00", "strength": 4},
        "blue": {"color": "#000000", "emission": "#0000ff", "strength": 4},
    },
    "objects": [
        {"name": "East", "tap": True, "parts": [
            {"box": {"center": [2.5, 0, 1.6], "size": [0.4, 0.4, 0.4]}, "material": "red"}]},
        {"name": "NorthFloor", "tap": True, "parts": [
            {"box": {"center": [0, 2.5, 0.2], "size": [0.4, 0.4, 0.4]}, "material": "green"}]},
        {"name": "South", "tap": True, "parts": [
            {"box": {"center": [0, -2.5, 1.6], "size": [0.4, 0.4, 0.4]}, "material": "blue"}]},
    ],
    "lamps": [{"pos": [0, 0, 2.8], "power": 50, "bulb": False}],
}


def read_ppm(path):
    with open(path, "rb") as handle:
        data = handle.read()
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4]


def centroid(width, height, pixels, channel):
    xs, ys, count = [], [], 0
    for y in range(height):
        for x in range(width):
            i = (y * width + x) * 3
            px = pixels[i:i + 3]
            if px[channel] > 150 and all(px[c] < 80 for c in range(3) if c != channel):
                xs.append(x)
                ys.append(y)
                count += 1
    if not count:
        return None
    return [x / width for x in xs], sum(ys) / count / height


def main():
    with tempfile.TemporaryDirectory() as tmp:
        room_file = os.path.join(tmp, "orientation_test.json")
        with open(room_file, "w") as handle:
            json.dump(TEST_ROOM, handle)
        png = os.path.join(tmp, "test.png")
        print("rendering the orientation test room at 256x128 ...", flush=True)
        subprocess.run(["blender", "-b", "-t", "4", "-P", os.path.join(TOOLS, "render_room.py"),
                        "--", room_file, "--width", "256", "--samples", "16", "--threads", "4",
                        "--out", png, "--no-layout"], check=True, stdout=subprocess.DEVNULL)
        ppm = os.path.join(tmp, "test.ppm")
        subprocess.run([CONVERT, png, "-depth", "8", f"PPM:{ppm}"], check=True)
        width, height, pixels = read_ppm(ppm)
    failures = []
    red = centroid(width, height, pixels, 0)
    green = centroid(width, height, pixels, 1)
    blue = centroid(width, height, pixels, 2)
    if not red or abs(sum(red[0]) / len(red[0]) - 0.75) > 0.02 or abs(red[1] - 0.5) > 0.03:
        failures.append(f"red cube (heading 90) not at u=0.75, v=0.5: {red and (sum(red[0]) / len(red[0]), red[1])}")
    if not green or abs(sum(green[0]) / len(green[0]) - 0.5) > 0.02 or green[1] <= 0.55:
        failures.append(f"green floor cube (heading 0) not centred below the middle row: {green and (sum(green[0]) / len(green[0]), green[1])}")
    if not blue or not (min(blue[0]) < 0.05 and max(blue[0]) > 0.95):
        failures.append("blue cube (heading 180) does not straddle the picture's edges")
    for line in failures:
        print("FAIL:", line)
    if failures:
        sys.exit(1)
    print("orientation OK: heading 90 at u=0.75, floor below the centre row, heading 180 at the edges")


main()
