"""Writes content/CREDITS.txt: every library model the rooms use, with its creator and licence.

  /usr/bin/python3 tools/make_credits.py

Reads tools/rooms/*.json, the close-up scenes tools/closeups/scenes/*.json and the
sweethome3d-furniture catalogs (apt-get install
sweethome3d-furniture). The menu's about panel shows the list (tools/scenes/build_scenes.py reads
the file); rerun this after adding or removing a model in a room.
"""

import glob
import os
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)

from closeups.scene import load_closeup, scene_paths  # noqa: E402
from roomgen.library import Library, model_refs  # noqa: E402
from roomgen.model import load_room  # noqa: E402

HEADER = """Afterhours: credits for the furniture and objects in the rooms

The 3D models below come from the free model catalogs packaged by Debian as
sweethome3d-furniture (Blend Swap models cleaned and converted by Emmanuel Puybaret / eTeks,
Scopia Visual Interfaces Systems, Andrew Kator & Jennifer Legaz). They were scaled, placed,
re-lit and weathered for these rooms, and rendered into the panoramas and the close-up pictures.

Licences: CC0 1.0 (public domain); CC BY 3.0 (creativecommons.org/licenses/by/3.0);
CC BY 3.0 US (creativecommons.org/licenses/by/3.0/us).

Each model: name | catalog:key | creator | licence | rooms and close-ups
"""


def credit_lines(library, used):
    lines = []
    for ref in sorted(used, key=lambda r: (library.credit(r)["licence"], r.lower())):
        c = library.credit(ref)
        lines.append(f"{c['name']} | {ref} | {c['creator']} | {c['licence']} | "
                     f"{', '.join(used[ref])}")
    return lines


def main():
    rooms = [load_room(p) for p in sorted(glob.glob(os.path.join(TOOLS, "rooms", "apt_*.json")))]
    with tempfile.TemporaryDirectory() as work:
        rooms += [load_closeup(p, work).room for p in scene_paths()]
    library = Library()
    used = model_refs(rooms)
    out = os.path.join(REPO, "content", "CREDITS.txt")
    with open(out, "w", encoding="utf-8") as handle:
        handle.write(HEADER + "\n" + "\n".join(credit_lines(library, used)) + "\n")
    print(f"{len(used)} models written to {os.path.relpath(out, REPO)}")


if __name__ == "__main__":
    main()
