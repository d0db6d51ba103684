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
