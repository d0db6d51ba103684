"""Builds a Blender scene from a roomgen.model.Room (runs inside Blender only)."""

import math

import bpy

from roomgen import blender_wear
from roomgen.blender_models import add_models
from roomgen.model import Beam, Box, Cylinder, Plane, Sphere, hex_color

CYLINDER_SEGMENTS = 28


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def _material(name, look, image_dir):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    links = mat.node_tree.links
    bsdf = nodes.get("Principled BSDF")
    base = hex_color(look.get("color", "#808080")) + (1.0,)
    bsdf.inputs["Base Color"].default_value = base
    bsdf.inputs["Roughness"].default_value = float(look.get("roughness", 0.7))
    bsdf.inputs["Metallic"].default_value = float(look.get("metallic", 0.0))
    if "specular" in look:
        bsdf.inputs["Specular"].default_value = float(look["specular"])
    if "image" in look:
        tex = nodes.new("ShaderNodeTexImage")
        tex.image = bpy.data.images.load(f"{image_dir}/{look['image']}")
        links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if look.get("image_glow"):
            links.new(tex.outputs["Color"], bsdf.inputs["Emission"])
            bsdf.inputs["Emission Strength"].default_value = float(look["image_glow"])
    elif look.get("grime", 0) > 0 or look.get("pattern") or blender_wear.wants_wear(look):
        graph = blender_wear.Graph(mat.node_tree)
        # Object coordinates of the merged room meshes are world metres, so scales are per metre.
        coords = nodes.new("ShaderNodeTexCoord").outputs["Object"]
        colour = _grimy(graph, coords, look, base)
        colour, height = blender_wear.apply(graph, coords, look, colour)
        links.new(colour, bsdf.inputs["Base Color"])
        if height is not None:
            bump = nodes.new("ShaderNodeBump")
            bump.inputs["Strength"].default_value = 0.35
            bump.inputs["Distance"].default_value = 0.003
            links.new(height, bump.inputs["Height"])
            links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    if "emission" in look:
        bsdf.inputs["Emission"].default_value = hex_color(look["emission"]) + (1.0,)
        bsdf.inputs["Emission Strength"].default_value = float(look.get("strength", 1.0))
    if "alpha" in look:
        bsdf.inputs["Alpha"].default_value = float(look["alpha"])
        mat.blend_method = "BLEND"
    return mat


def _grimy(graph, coords, look, base):
    """The surface's own colour: plain, wood grain, tiles or printed wallpaper, with a noise
    driving a darker dirt colour over it."""
    nodes, links = graph.nodes, graph.links
    noise = graph.noise(coords, float(look.get("grime_scale", 6.0)), detail=8.0, roughness=0.5)
    pattern = look.get("pattern")
    grime = float(look.get("grime", 0.3))
    if pattern == "wood":
        wave = nodes.new("ShaderNodeTexWave")
        links.new(coords, wave.inputs["Vector"])
        wave.inputs["Scale"].default_value = float(look.get("grime_scale", 3.0))
        wave.inputs["Distortion"].default_value = 6.0
        wave.inputs["Detail"].default_value = 4.0
        return graph.mix(graph.math("MULTIPLY", wave.outputs["Fac"], grime), base,
                         look.get("dirt", "#000000"))
    if pattern == "tiles":
        brick = nodes.new("ShaderNodeTexBrick")
        links.new(_tile_vector(nodes, links, coords, look.get("tile_axes")),
                  brick.inputs["Vector"])
        tile = float(look.get("tile", 0.3))
        brick.inputs["Scale"].default_value = 1.0
        brick.inputs["Brick Width"].default_value = tile
        brick.inputs["Row Height"].default_value = tile
        brick.inputs["Mortar Size"].default_value = 0.015
        brick.offset = 0.0
        brick.inputs["Color1"].default_value = base
        brick.inputs["Color2"].default_value = base
        mortar = look.get("mortar", "#2a2a2a")
        if look.get("grout_dirt", 0) > 0:
            mortar = blender_wear.dirty_grout(graph, coords, look, mortar)
        graph.feed(brick.inputs["Mortar"], mortar)
        return graph.mix(graph.math("MULTIPLY", noise, grime), brick.outputs["Color"],
                         look.get("dirt", "#000000"))
    colour = base
    if pattern == "wallpaper":
        colour = blender_wear.wallpaper(graph, coords, look, base)
    return graph.mix(graph.math("MULTIPLY", noise, grime), colour, look.get("dirt", "#000000"))


def _tile_vector(nodes, links, coords, axes):
    """Floor tiles run over x and y; wall tiles over (x + y) and z, so that every wall of a box
    room, whichever way it faces, gets square tiles."""
    if axes != "wall":
        return coords
    split = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords, split.inputs[0])
    along = nodes.new("ShaderNodeMath")
    along.operation = "ADD"
    links.new(split.outputs["X"], along.inputs[0])
    links.new(split.outputs["Y"], along.inputs[1])
    join = nodes.new("ShaderNodeCombineXYZ")
    links.new(along.outputs[0], join.inputs["X"])
    links.new(split.outputs["Z"], join.inputs["Y"])
    return join.outputs[0]


def _box_geometry(box, offset):
    (x0, y0, z0), (x1, y1, z1) = box.lo, box.hi
    verts = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    return verts, [tuple(i + offset for i in f) for f in faces]


def _beam_geometry(beam, offset):
    p = beam.frame()
    # Corners 0-3 ring the start, 4-7 the end, both in the same turning order.
    faces = [(0, 3, 2, 1), (4, 5, 6, 7)]
    for i in range(4):
        j = (i + 1) % 4
        faces.append((i, j, 4 + j, 4 + i))
    return p, [tuple(offset + k for k in f) for f in faces]


def _cylinder_geometry(cyl, offset):
    n = CYLINDER_SEGMENTS
    bx, by, bz = cyl.base
    verts = []
    for end in (0.0, cyl.height):
        for i in range(n):
            a = 2 * math.pi * i / n
            u, v = cyl.radius * math.cos(a), cyl.radius * math.sin(a)
            if cyl.axis == "z":
                verts.append((bx + u, by + v, bz + end))
            elif cyl.axis == "x":
                verts.append((bx + end, by + u, bz + v))
            else:
                verts.append((bx + u, by + end, bz + v))
    faces = [tuple(offset + i for i in reversed(range(n))), tuple(offset + n + i for i in range(n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((offset + i, offset + j, offset + n + j, offset + n + i))
    if cyl.axis == "x":  # the mirrored winding of the x axis turns the faces inside out
        faces = [tuple(reversed(f)) for f in faces]
    return verts, faces


def _add_mesh(name, verts, faces, material, uvs=None):
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.validate()
    mesh.update()
    if uvs:
        layer = mesh.uv_layers.new(name="UVMap")
        for loop in mesh.loops:
            layer.data[loop.index].uv = uvs[loop.vertex_index]
    obj = bpy.data.objects.new(name, mesh)
    obj.data.materials.append(material)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def _plane(shape, material, name):
    cx, cy, cz = shape.center
    w, h = shape.size[0] / 2, shape.size[1] / 2
    # Corners listed bottom-left, bottom-right, top-right, top-left as seen by the viewer.
    if shape.facing == "south":
        verts = [(cx + w, cy, cz - h), (cx - w, cy, cz - h), (cx - w, cy, cz + h),
                 (cx + w, cy, cz + h)]
    elif shape.facing == "north":
        verts = [(cx - w, cy, cz - h), (cx + w, cy, cz - h), (cx + w, cy, cz + h),
                 (cx - w, cy, cz + h)]
    elif shape.facing == "west":
        verts = [(cx, cy - w, cz - h), (cx, cy + w, cz - h), (cx, cy + w, cz + h),
                 (cx, cy - w, cz + h)]
    elif shape.facing == "east":
        verts = [(cx, cy + w, cz - h), (cx, cy - w, cz - h), (cx, cy - w, cz + h),
                 (cx, cy + w, cz + h)]
    elif shape.facing == "up":
        verts = [(cx - w, cy - h, cz), (cx + w, cy - h, cz), (cx + w, cy + h, cz),
                 (cx - w, cy + h, cz)]
    else:
        verts = [(cx - w, cy + h, cz), (cx + w, cy + h, cz), (cx + w, cy - h, cz),
                 (cx - w, cy - h, cz)]
    uvs = [(0, 0), (1, 0), (1, 1), (0, 1)]
    return _add_mesh(name, verts, [(0, 1, 2, 3)], material, uvs)


def build(room, image_dir):
    scene = bpy.context.scene
    materials = {k: _material(k, v, image_dir) for k, v in room.materials.items()}
    # Boxes and cylinders of one material share a mesh: fewer objects, faster scene set-up.
    merged = {}
    for shape in room.shapes:
        if isinstance(shape, (Box, Beam, Cylinder)) and not getattr(shape, "hidden_from_rays",
                                                                   False):
            verts, faces = merged.setdefault(shape.material, ([], []))
            make = {Box: _box_geometry, Beam: _beam_geometry,
                    Cylinder: _cylinder_geometry}[type(shape)]
            v, f = make(shape, len(verts))
            verts.extend(v)
            faces.extend(f)
    for name, (verts, faces) in merged.items():
        _add_mesh(f"mesh_{name}", verts, faces, materials[name])
    for i, shape in enumerate(room.shapes):
        if isinstance(shape, Sphere):
            bpy.ops.mesh.primitive_uv_sphere_add(radius=shape.radius, location=shape.center,
                                                 segments=24, ring_count=12)
            obj = bpy.context.active_object
            obj.data.materials.append(materials[shape.material])
            bpy.ops.object.shade_smooth()
        elif isinstance(shape, Plane):
            obj = _plane(shape, materials[shape.material], f"plane_{i}")
        elif isinstance(shape, Box) and shape.hidden_from_rays:
            verts, faces = _box_geometry(shape, 0)
            obj = _add_mesh(f"glow_{i}", verts, faces, materials[shape.material])
        else:
            continue
        if getattr(shape, "hidden_from_rays", False):
            # A glowing lamp mesh lit by its own point light: seen by the camera only, so it
            # throws no fireflies into diffuse and glossy bounces.
            obj.visible_diffuse = False
            obj.visible_glossy = False
            obj.visible_transmission = False
            obj.visible_shadow = False
    add_models(room, materials)
    for i, lamp in enumerate(room.lamps):
        data = bpy.data.lights.new(f"lamp_{i}", "POINT")
        data.energy = lamp.power
        data.color = hex_color(lamp.color)
        data.shadow_soft_size = lamp.radius
        obj = bpy.data.objects.new(f"lamp_{i}", data)
        obj.location = lamp.pos
        scene.collection.objects.link(obj)
    world = bpy.data.worlds.new("night")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (
        hex_color(room.world_color) + (1.0,))
    scene.world = world
    _camera(scene, room.eye)
    return scene


def _camera(scene, eye):
    data = bpy.data.cameras.new("eye")
    data.type = "PANO"
    if hasattr(data, "panorama_type"):
        data.panorama_type = "EQUIRECTANGULAR"
    else:
        data.cycles.panorama_type = "EQUIRECTANGULAR"
    cam = bpy.data.objects.new("eye", data)
    cam.location = eye
    # Looking north (+y) with z up: the picture's centre column is heading 0 and east lies to
    # the right, as the game expects.
    cam.rotation_euler = (math.radians(90.0), 0.0, 0.0)
    scene.collection.objects.link(cam)
    scene.camera = cam


def limit_latitude(scene, band):
    """Keeps the panorama to +-band degrees around the horizon (90: the whole sphere)."""
    data = scene.camera.data
    holder = data if hasattr(data, "latitude_min") else data.cycles
    holder.latitude_min = math.radians(-band)
    holder.latitude_max = math.radians(band)


def configure_render(scene, width, height, samples, threads, out_path, exposure=0.0):
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_adaptive_sampling = True
    scene.cycles.adaptive_threshold = 0.03
    scene.cycles.use_denoising = False
    scene.cycles.sample_clamp_indirect = 1.0
    scene.cycles.max_bounces = 4
    scene.cycles.diffuse_bounces = 2
    scene.cycles.glossy_bounces = 2
    scene.cycles.transmission_bounces = 2
    scene.cycles.transparent_max_bounces = 4
    scene.cycles.blur_glossy = 1.0
    scene.cycles.caustics_reflective = False
    scene.cycles.caustics_refractive = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = threads
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.use_persistent_data = False
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    scene.view_settings.exposure = exposure
    settings = scene.render.image_settings
    if out_path.endswith(".png"):
        settings.file_format = "PNG"
        settings.color_mode = "RGB"
    else:
        settings.file_format = "JPEG"
        settings.quality = 85
    scene.render.filepath = out_path


def add_denoise(scene, strength=1.0):
    """Our own clean-up of the Cycles noise, since this Blender has no denoiser built in: a
    despeckle takes out the lone bright fireflies, then a bilateral blur steered by the albedo
    pass smooths the grain inside each surface while keeping the edges of objects and of what
    is drawn or written on them (the clues stay sharp)."""
    scene.view_layers[0].cycles.denoising_store_passes = True
    scene.use_nodes = True
    tree = scene.node_tree
    for node in list(tree.nodes):
        tree.nodes.remove(node)
    layers = tree.nodes.new("CompositorNodeRLayers")
    despeckle = tree.nodes.new("CompositorNodeDespeckle")
    despeckle.threshold = 0.35
    despeckle.threshold_neighbor = 0.35
    tree.links.new(layers.outputs["Image"], despeckle.inputs["Image"])
    blur = tree.nodes.new("CompositorNodeBilateralblur")
    blur.iterations = 2
    blur.sigma_color = 0.12
    blur.sigma_space = 4.0 * strength
    tree.links.new(despeckle.outputs["Image"], blur.inputs["Image"])
    tree.links.new(layers.outputs["Denoising Albedo"], blur.inputs["Determinator"])
    out = tree.nodes.new("CompositorNodeComposite")
    tree.links.new(blur.outputs["Image"], out.inputs["Image"])
