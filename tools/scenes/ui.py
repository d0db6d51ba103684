"""Interface building blocks for the generated scenes: layouts, widgets, controls, bindings."""

HUD = "Hud/hud_atlas"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100)):
    return {"type": "RectLayout", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size)}


def image(sprite=None, color=(1, 1, 1, 1), target=True, **extra):
    c = {"type": "Image", "color": list(color), "raycastTarget": target}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value="", size=28, color=(0.92, 0.9, 0.85, 1), align=None, target=False):
    # Words never catch a tap: the button or picture under them does.
    c = {"type": "Text", "text": value, "fontSize": size, "color": list(color), "raycastTarget": target}
    if align:
        c["alignment"] = align
    return c


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(target, component, operation, **extra):
    b = {"type": "Button", "onClick": [call(target, component, operation)]}
    b.update(extra)
    return b


def widget(name, layout, *components, position=None, active=True, children=(), tag=None, layer=5):
    obj = {"name": name, "layer": layer, "components": [layout] + list(components)}
    if position is not None:
        obj["position"] = list(position)
    if not active:
        obj["active"] = False
    if tag:
        obj["tag"] = tag
    if children:
        obj["children"] = list(children)
    return obj


def slide(name, frm, to, parameter="isOpen", seconds=0.35):
    """An animator that slides its object between two local positions by a parameter."""
    return {"type": "Animator", "motions": [
        {"name": name + "Open", "parameter": parameter, "when": True,
         "position": [{"time": 0, "value": list(frm)}, {"time": seconds, "value": list(to)}]},
        {"name": name + "Close", "parameter": parameter, "when": False,
         "position": [{"time": 0, "value": list(to)}, {"time": seconds, "value": list(frm)}]},
    ]}


# A thumb needs about 9 mm: 96 layout pixels at 1280x720 on a phone. Controls drawn smaller get an
# invisible hit area of at least this size around their picture.
THUMB = 96


def slider_control(path, value, calls, lo=0.0, hi=1.0, width=380, position=(0, 0, 0)):
    """A slider drawn as a track, its filled part and a round-ish handle; the whole row height
    around the track takes the finger. `path` is the control's path in its scene."""
    name = path.rsplit("/", 1)[-1]
    return widget(name, rect(size=(width, THUMB)), image(color=(0, 0, 0, 0)),
                  {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value, "onValueChanged": calls,
                   "fillRect": path + "/Track/Fill", "handleRect": path + "/Handle"},
                  position=position, children=[
                      widget("Track", rect((0, 0.5), (1, 0.5), size=(0, 14)),
                             image(color=(0.32, 0.30, 0.30, 1), target=False), children=[
                                 widget("Fill", rect((0, 0), (1, 1), size=(0, 0)),
                                        image(color=(0.78, 0.62, 0.40, 1), target=False))]),
                      widget("Handle", rect((0.5, 0), (0.5, 1), size=(44, -52)),
                             image(color=(0.93, 0.88, 0.78, 1), target=False)),
                  ])


def toggle_control(path, on, calls, position=(0, 0, 0)):
    """A check box: a dark square with a light mark while on, inside a thumb-sized hit area."""
    name = path.rsplit("/", 1)[-1]
    return widget(name, rect(size=(THUMB, THUMB)), image(color=(0, 0, 0, 0)),
                  {"type": "Toggle", "isOn": on, "onValueChanged": calls, "graphic": path + "/Box/Check"},
                  position=position, children=[
                      widget("Box", rect(size=(56, 56)), image(color=(0.32, 0.30, 0.30, 1), target=False), children=[
                          widget("Check", rect(size=(34, 34)), image(color=(0.93, 0.88, 0.78, 1), target=False))]),
                  ])
