"""Reading fields of a room description, with errors that name the file and the field."""


class RoomError(ValueError):
    """A fault in a room description, naming the file and the field."""

    def __init__(self, path, field, message):
        super().__init__(f"{path}: {field}: {message}")


def need(data, key, path, field):
    if key not in data:
        raise RoomError(path, f"{field}.{key}" if field else key, "missing")
    return data[key]


def number(value, path, field):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise RoomError(path, field, f"expected a number, got {value!r}")
    return float(value)


def vector(value, path, field, size=3):
    if not isinstance(value, list) or len(value) != size:
        raise RoomError(path, field, f"expected a list of {size} numbers, got {value!r}")
    return tuple(number(v, path, f"{field}[{i}]") for i, v in enumerate(value))


def material(room, name, field):
    if name not in room.materials:
        raise RoomError(room.path, field, f"unknown material {name!r}")
    return name


PATTERNS = ("wood", "tiles", "wallpaper")
AMOUNTS = ("grime", "stain", "peel", "scuff", "grout_dirt", "motif_strength")
COLOURS = ("color", "dirt", "mortar", "motif", "under", "stain_color", "tide_color",
           "grout_color", "emission")


def check_look(path, name, look):
    """A material's surface and wear fields: known pattern, amounts 0-1, #rrggbb colours, and a
    stain band of two different heights (the renderer divides by their difference)."""
    field = f"materials.{name}"
    if "pattern" in look and look["pattern"] not in PATTERNS:
        raise RoomError(path, f"{field}.pattern",
                        f"unknown pattern {look['pattern']!r} (known: {', '.join(PATTERNS)})")
    for key in AMOUNTS:
        if key in look and not 0 <= number(look[key], path, f"{field}.{key}") <= 1:
            raise RoomError(path, f"{field}.{key}", "expected an amount from 0 to 1")
    for key in COLOURS:
        value = look.get(key)
        if value is not None and not (isinstance(value, str) and len(value) == 7 and
                                      value[0] == "#" and _is_hex(value[1:])):
            raise RoomError(path, f"{field}.{key}", f"expected a colour #rrggbb, got {value!r}")
    if "stain_band" in look:
        low, high = vector(look["stain_band"], path, f"{field}.stain_band", size=2)
        if low == high:
            raise RoomError(path, f"{field}.stain_band", "the two heights must differ")


def _is_hex(text):
    return all(c in "0123456789abcdefABCDEF" for c in text)
