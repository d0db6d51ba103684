"""Imports the library's furniture models into the Blender scene, fitted to their room boxes
(runs inside Blender only)."""

import os

import bpy
from mathutils import Matrix, Vector

from roomgen.library import Library
from roomgen.shapes import Model

# The OBJ files are y up with the front towards +z; Blender's importer turns them z up with the
# front towards -y. A catalog rotation is written in the file's own frame, so it is conjugated.
_OBJ_TO_BLENDER = Matrix(((1, 0, 0), (0, 0, -1), (0, 1, 0)))


def add_models(room, materials):
    library = Library()
    for index, shape in enumerate(s for s in room.shapes if isinstance(s, Model)):
        _add_model(library, shape, f"model_{index}", materials)


def _add_model(library, shape, name, materials):
    obj_path, rotation = library.extract(shape.model)
    before = set(bpy.data.objects)
    bpy.ops.wm.obj_import(filepath=obj_path)
    parts = [o for o in bpy.data.objects if o not in before and o.type == "MESH"]
    if not parts:
        raise RuntimeError(f"{shape.model}: the OBJ file holds no mesh")
    obj = _joined(parts, name)
    _repair_images(obj, os.path.dirname(obj_path))
    obj.data.transform(obj.matrix_world)
    obj.matrix_world = Matrix.Identity(4)
    if rotation:
        turn = Matrix((rotation[0:3], rotation[3:6], rotation[6:9]))
        obj.data.transform((_OBJ_TO_BLENDER @ turn @ _OBJ_TO_BLENDER.inverted()).to_4x4())
    obj.data.transform(_fit(obj, shape))
    obj.data.update()
    _dress(obj, shape, materials)
    for poly in obj.data.polygons:
        poly.use_smooth = True
    if not shape.shadow:
        # A lamp's shade around its point light: lit, but letting the light through, since light
        # that only leaves through a translucent shade renders as fireflies on every wall.
        obj.visible_shadow = False
    return obj


def _joined(parts, name):
    bpy.ops.object.select_all(action="DESELECT")
    for part in parts:
        part.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    return obj


_PICTURES = (".jpg", ".jpeg", ".png", ".bmp", ".gif")


def _repair_images(obj, folder):
    """Several catalogs' MTL files name their textures by the modeller's own absolute paths. Such a
    texture is looked up by its file name in the model's folder, then taken as the folder's only
    picture; failing both, the node goes and the material keeps its plain colour (a missing image
    renders bright magenta)."""
    pictures = [f for f in os.listdir(folder) if f.lower().endswith(_PICTURES)]
    by_name = {f.lower(): f for f in pictures}
    for slot in obj.material_slots:
        mat = slot.material
        if not mat or not mat.use_nodes:
            continue
        for node in list(mat.node_tree.nodes):
            if node.type != "TEX_IMAGE" or node.image is None:
                continue
            path = bpy.path.abspath(node.image.filepath)
            if os.path.exists(path):
                continue
            found = by_name.get(os.path.basename(path.replace("\\", "/")).lower())
            if found is None and len(pictures) == 1:
                found = pictures[0]
            if found is None:
                mat.node_tree.nodes.remove(node)
            else:
                node.image = bpy.data.images.load(os.path.join(folder, found), check_existing=True)


def _fit(obj, shape):
    """Scales the mesh into the shape's box, turns it to its facing and stands it on `at`."""
    points = [v.co for v in obj.data.vertices]
    lo = Vector([min(p[k] for p in points) for k in range(3)])
    hi = Vector([max(p[k] for p in points) for k in range(3)])
    extent = [max(hi[k] - lo[k], 1e-6) for k in range(3)]
    centre = Matrix.Translation(Vector(((lo[0] + hi[0]) / -2, (lo[1] + hi[1]) / -2, -lo[2])))
    scale = Matrix.Diagonal([shape.size[k] / extent[k] for k in range(3)] + [1.0])
    turn = Matrix.Rotation(shape.turn(), 4, "Z")
    return Matrix.Translation(Vector(shape.at)) @ turn @ scale @ centre


def _dress(obj, shape, materials):
    slots = obj.material_slots
    for slot in slots:
        own = slot.material.name if slot.material else ""
        swap = next((ours for key, ours in shape.materials.items() if key.lower() in own.lower()),
                    None)
        if shape.material or swap:
            slot.material = materials[swap or shape.material]
        elif slot.material:
            slot.material = _worn(slot.material, shape.wear)


def _worn(mat, wear):
    """The model's own material, made less showroom-new: no mirror-like plastics, and with `wear`
    a grimy noise darkening its colour. One worn copy per material and wear level."""
    key = f"{mat.name}~{wear:.2f}"
    if key in bpy.data.materials:
        return bpy.data.materials[key]
    worn = mat.copy()
    worn.name = key
    if not worn.use_nodes:
        return worn
    nodes, links = worn.node_tree.nodes, worn.node_tree.links
    bsdf = next((n for n in nodes if n.type == "BSDF_PRINCIPLED"), None)
    if bsdf is None:
        return worn
    see_through = bsdf.inputs["Alpha"].default_value < 0.99 or bsdf.inputs["Alpha"].is_linked
    if not see_through:
        rough = bsdf.inputs["Roughness"]
        if not rough.is_linked:
            rough.default_value = max(rough.default_value, 0.42)
        bsdf.inputs["Specular"].default_value = min(bsdf.inputs["Specular"].default_value, 0.4)
    if wear > 0:
        colour = bsdf.inputs["Base Color"]
        source = colour.links[0].from_socket if colour.is_linked else None
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        if source is not None:
            links.new(source, mix.inputs["Color1"])
        else:
            mix.inputs["Color1"].default_value = colour.default_value
        noise = nodes.new("ShaderNodeTexNoise")
        links.new(nodes.new("ShaderNodeTexCoord").outputs["Object"], noise.inputs["Vector"])
        noise.inputs["Scale"].default_value = 9.0
        noise.inputs["Detail"].default_value = 10.0
        ramp = nodes.new("ShaderNodeValToRGB")
        ramp.color_ramp.elements[0].color = (1 - wear, 1 - wear * 1.05, 1 - wear * 1.15, 1)
        ramp.color_ramp.elements[1].color = (1, 1, 1, 1)
        ramp.color_ramp.elements[0].position = 0.35
        ramp.color_ramp.elements[1].position = 0.65
        links.new(noise.outputs["Fac"], ramp.inputs["Fac"])
        links.new(ramp.outputs["Color"], mix.inputs["Color2"])
        mix.inputs["Fac"].default_value = 1.0
        links.new(mix.outputs["Color"], colour)
    return worn
