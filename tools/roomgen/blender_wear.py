"""Wear laid over a room material's colour (runs inside Blender only): a printed wallpaper motif,
paper torn off down to the plaster, water stains with their dark tide lines (damp on a ceiling),
scuffed skirting, grout gone dark between tiles.

Every layer is driven by the material's description (see tools/README.md); coordinates are world
metres, since the merged room meshes keep their object frame at the origin.
"""

import bpy

from roomgen.model import hex_color


class Graph:
    """A material's node tree, with the few operations the layers need. Inputs take a number, a
    colour or another node's output socket."""

    def __init__(self, tree):
        self.nodes = tree.nodes
        self.links = tree.links

    def feed(self, socket, value):
        if isinstance(value, bpy.types.NodeSocket):
            self.links.new(value, socket)
        elif isinstance(value, str):
            socket.default_value = hex_color(value) + (1.0,)
        else:
            socket.default_value = value

    def math(self, op, a, b=0.0, clamp=False):
        node = self.nodes.new("ShaderNodeMath")
        node.operation = op
        node.use_clamp = clamp
        self.feed(node.inputs[0], a)
        self.feed(node.inputs[1], b)
        return node.outputs[0]

    def ramp(self, value, start, width):
        """0 below `start`, 1 above `start + width`, linear between."""
        return self.math("DIVIDE", self.math("SUBTRACT", value, start), width, clamp=True)

    def line(self, value, at, width):
        """1 where `value` is `at`, falling to 0 at `width` on either side."""
        distance = self.math("ABSOLUTE", self.math("SUBTRACT", value, at))
        return self.math("SUBTRACT", 1.0, self.math("DIVIDE", distance, width), clamp=True)

    def mix(self, fac, a, b, blend="MIX"):
        node = self.nodes.new("ShaderNodeMixRGB")
        node.blend_type = blend
        self.feed(node.inputs["Fac"], fac)
        self.feed(node.inputs["Color1"], a)
        self.feed(node.inputs["Color2"], b)
        return node.outputs["Color"]

    def noise(self, vector, scale, detail=6.0, roughness=0.55):
        node = self.nodes.new("ShaderNodeTexNoise")
        self.links.new(vector, node.inputs["Vector"])
        node.inputs["Scale"].default_value = scale
        node.inputs["Detail"].default_value = detail
        node.inputs["Roughness"].default_value = roughness
        return node.outputs["Fac"]

    def xyz(self, vector):
        node = self.nodes.new("ShaderNodeSeparateXYZ")
        self.links.new(vector, node.inputs[0])
        return node.outputs["X"], node.outputs["Y"], node.outputs["Z"]

    def vector(self, x, y, z=0.0):
        node = self.nodes.new("ShaderNodeCombineXYZ")
        for socket, value in zip(node.inputs, (x, y, z)):
            self.feed(socket, value)
        return node.outputs[0]


def wall_plane(graph, coords):
    """(along the wall, up) for any wall of a box room: x + y runs along both kinds of wall."""
    x, y, z = graph.xyz(coords)
    return graph.math("ADD", x, y), z


def wallpaper(graph, coords, look, colour):
    """A printed motif over the paper's colour: staggered lozenges, each with a dot at its heart,
    between fine stripes, as an old flat's paper has."""
    scale = float(look.get("motif_scale", 4.0))
    along, up = wall_plane(graph, coords)
    u = graph.math("MULTIPLY", along, scale)
    v = graph.math("MULTIPLY", up, scale * 0.8)
    column = graph.math("FLOOR", u)
    # Every other column shifted half a motif up, so that the lozenges interlock.
    v = graph.math("ADD", v, graph.math("MULTIPLY", graph.math("MODULO", column, 2.0), 0.5))
    cu = graph.math("SUBTRACT", graph.math("FRACT", u), 0.5)
    cv = graph.math("SUBTRACT", graph.math("FRACT", v), 0.5)
    au, av = graph.math("ABSOLUTE", cu), graph.math("ABSOLUTE", cv)
    lozenge = graph.line(graph.math("ADD", au, av), 0.34, 0.05)
    radius = graph.math("SQRT", graph.math("ADD", graph.math("MULTIPLY", cu, cu),
                                           graph.math("MULTIPLY", cv, cv)))
    heart = graph.math("SUBTRACT", 1.0, graph.ramp(radius, 0.05, 0.025), clamp=True)
    stripe = graph.ramp(au, 0.475, 0.01)
    motif = graph.math("MAXIMUM", graph.math("MAXIMUM", lozenge, heart), stripe)
    strength = float(look.get("motif_strength", 0.8))
    return graph.mix(graph.math("MULTIPLY", motif, strength), colour, look.get("motif", "#5a4a38"))


def stains(graph, coords, look, colour):
    """Water stains: blotches of a browner colour, each edged by a darker tide line where the water
    stopped. `stain_band` [z0, z1] makes them grow towards z1 (down from a leaking ceiling)."""
    amount = float(look["stain"])
    value = graph.noise(coords, float(look.get("stain_scale", 1.4)), detail=5.0)
    band = look.get("stain_band")
    if band:
        _, _, z = graph.xyz(coords)
        z0, z1 = float(band[0]), float(band[1])
        towards = graph.math("DIVIDE", graph.math("SUBTRACT", z, z0), z1 - z0, clamp=True)
        value = graph.math("ADD", value, graph.math("MULTIPLY", towards, 0.35))
        value = graph.math("SUBTRACT", value, 0.15)
    start = 0.64 - 0.16 * amount
    inside = graph.ramp(value, start, 0.05)
    tide = graph.line(value, start + 0.004, 0.006)
    colour = graph.mix(graph.math("MULTIPLY", inside, 0.55), colour,
                       look.get("stain_color", "#7a6038"), "MULTIPLY")
    return graph.mix(graph.math("MULTIPLY", tide, 0.6), colour, look.get("tide_color", "#3a2814"))


def peeling(graph, coords, look, colour):
    """Paper torn away in ragged patches: the plaster shows through, and a shadowed rim runs along
    the torn edge where the paper lifts. Returns the colour and a height for the bump."""
    amount = float(look["peel"])
    value = graph.noise(coords, float(look.get("peel_scale", 2.2)), detail=8.0, roughness=0.62)
    start = 0.70 - 0.12 * amount
    gone = graph.ramp(value, start, 0.006)
    rim = graph.line(value, start - 0.01, 0.012)
    grain = graph.noise(coords, 30.0, detail=3.0)
    plaster = graph.mix(graph.math("MULTIPLY", grain, 0.5), look.get("under", "#a89e88"),
                        look.get("dirt", "#3a3428"))
    colour = graph.mix(gone, colour, plaster)
    colour = graph.mix(graph.math("MULTIPLY", rim, 0.55), colour, "#1c1610")
    return colour, graph.math("SUBTRACT", rim, gone)


def scuffs(graph, coords, look, colour):
    """Skirting kicked and knocked: dark marks stretched along the board, a few pale scratches."""
    amount = float(look["scuff"])
    along, up = wall_plane(graph, coords)
    stretched = graph.vector(graph.math("MULTIPLY", along, 3.0), graph.math("MULTIPLY", up, 40.0))
    marks = graph.ramp(graph.noise(stretched, 2.0, detail=4.0), 0.62 - 0.1 * amount, 0.05)
    scratches = graph.line(graph.noise(stretched, 6.0, detail=2.0), 0.5, 0.01)
    colour = graph.mix(graph.math("MULTIPLY", marks, 0.7 * amount), colour, "#16120e")
    return graph.mix(graph.math("MULTIPLY", scratches, 0.35 * amount), colour, "#c8c0b0")


def dirty_grout(graph, coords, look, mortar):
    """Grout that was never scrubbed: darker in blotches, nearly black in places."""
    amount = float(look["grout_dirt"])
    blotch = graph.noise(coords, 4.0, detail=6.0)
    return graph.mix(graph.math("MULTIPLY", graph.ramp(blotch, 0.35, 0.4), amount), mortar,
                     look.get("grout_color", "#14120e"))


def apply(graph, coords, look, colour):
    """The wear layers the description asks for, over `colour`; returns the colour and a height
    socket for a bump (None when nothing is raised)."""
    height = None
    if look.get("peel", 0) > 0:
        colour, height = peeling(graph, coords, look, colour)
    if look.get("stain", 0) > 0:
        colour = stains(graph, coords, look, colour)
    if look.get("scuff", 0) > 0:
        colour = scuffs(graph, coords, look, colour)
    return colour, height


def wants_wear(look):
    return any(look.get(key, 0) > 0 for key in ("stain", "peel", "scuff")) or \
        look.get("pattern") == "wallpaper"
