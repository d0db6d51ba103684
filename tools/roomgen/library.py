"""The furniture model library: Debian's sweethome3d-furniture catalogs (zip files of OBJ models
with a properties index that names each model's creator).

A room names a model as "<catalog>:<key>", e.g. "Scopia:bed1" for the entry whose id is
"Scopia#bed1" in /usr/share/sweethome3d/furniture/Scopia.sh3f. Pure Python: the credits and the
checks run without Blender; only roomgen.blender_scene imports the meshes.
"""

import os
import re
import zipfile

CATALOG_DIR = os.environ.get("AFTERHOURS_FURNITURE", "/usr/share/sweethome3d/furniture")
CACHE_DIR = os.environ.get("AFTERHOURS_MODEL_CACHE",
                           os.path.join(os.path.expanduser("~"), ".cache", "afterhours-models"))

# Licences as the package's copyright file gives them per catalog.
LICENCES = {
    "BlendSwap-CC-0": "CC0 1.0 (public domain)",
    "BlendSwap-CC-BY": "CC BY 3.0",
    "KatorLegaz": "CC BY 3.0 US",
    "Reallusion": "CC BY 3.0 US",
    "Scopia": "CC BY 3.0",
}
PUBLISHERS = {
    "BlendSwap-CC-0": "Blend Swap contributors, cleaned by Emmanuel Puybaret / eTeks",
    "BlendSwap-CC-BY": "Blend Swap contributors, cleaned by Emmanuel Puybaret / eTeks",
    "KatorLegaz": "Andrew Kator & Jennifer Legaz",
    "Reallusion": "Reallusion",
    "Scopia": "Scopia Visual Interfaces Systems, s.l.",
}


class LibraryError(ValueError):
    pass


def split_ref(ref):
    if not isinstance(ref, str) or ref.count(":") != 1 or not all(ref.split(":")):
        raise LibraryError(f"model {ref!r} is not written <catalog>:<key>")
    return tuple(ref.split(":"))


def _unescape(value):
    return re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), value)


def parse_properties(text):
    """The catalog's entries by key (the part of the id after '#'), each a dict of its fields."""
    by_index = {}
    for line in text.splitlines():
        match = re.match(r"\s*([A-Za-z]+)#(\d+)\s*=\s*(.*)$", line)
        if match:
            by_index.setdefault(int(match.group(2)), {})[match.group(1)] = _unescape(
                match.group(3).strip())
    entries = {}
    for fields in by_index.values():
        if "id" in fields and "#" in fields["id"]:
            entries[fields["id"].split("#", 1)[1]] = fields
    return entries


class Library:
    def __init__(self, folder=CATALOG_DIR, cache=CACHE_DIR):
        self.folder = folder
        self.cache = cache
        self._catalogs = {}

    def _catalog(self, name):
        if name not in self._catalogs:
            path = os.path.join(self.folder, f"{name}.sh3f")
            if not os.path.exists(path):
                raise LibraryError(f"no catalog {path} (apt-get install sweethome3d-furniture)")
            with zipfile.ZipFile(path) as archive:
                text = archive.read("PluginFurnitureCatalog.properties").decode("latin-1")
            self._catalogs[name] = parse_properties(text)
        return self._catalogs[name]

    def entry(self, ref):
        catalog, key = split_ref(ref)
        entries = self._catalog(catalog)
        if key not in entries:
            raise LibraryError(f"catalog {catalog} has no model {key!r}")
        return entries[key]

    def credit(self, ref):
        catalog, _ = split_ref(ref)
        fields = self.entry(ref)
        return {"model": ref, "name": fields.get("name", ""), "creator": fields.get("creator", ""),
                "catalog": catalog, "publisher": PUBLISHERS.get(catalog, catalog),
                "licence": LICENCES.get(catalog, "see the catalog")}

    def extract(self, ref):
        """Unpacks the model's folder (OBJ, MTL, textures) into the cache; returns the OBJ path
        and the catalog's model rotation (nine numbers, row-major) or None."""
        catalog, key = split_ref(ref)
        fields = self.entry(ref)
        inner = fields["model"].lstrip("/")
        target = os.path.join(self.cache, catalog)
        obj_path = os.path.join(target, inner)
        if not os.path.exists(obj_path):
            folder = os.path.dirname(inner) + "/"
            with zipfile.ZipFile(os.path.join(self.folder, f"{catalog}.sh3f")) as archive:
                for member in archive.namelist():
                    # Only the model's own folder, and never a path that climbs out of the cache.
                    if member.startswith(folder) and ".." not in member.split("/"):
                        archive.extract(member, target)
        rotation = fields.get("modelRotation")
        return obj_path, [float(v) for v in rotation.split()] if rotation else None


def model_refs(rooms):
    """Every model named by the given loaded rooms, in first-use order, with the rooms using it."""
    used = {}
    for room in rooms:
        for shape in room.shapes:
            ref = getattr(shape, "model", None)
            if ref:
                used.setdefault(ref, [])
                if room.name not in used[ref]:
                    used[ref].append(room.name)
    return used
