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
