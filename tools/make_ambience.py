"""Synthesises each room's ambience into content/Sounds/Ambience/<name>.ogg with sox: a quiet
seamless loop that plays under the music while the room is current (the fridge in the kitchen,
the pipes in the bathroom, the clock in the living room...).

A recipe is a list of layers. A steady layer is a sox synth line with its own effects, as long as
the loop; an event layer (a tick, a drip, a knock) is a short sound repeated every `every`
seconds from `at`. Layers are mixed, shaped by the recipe's finish and cut into a loop whose end
runs on into its start. Edit RECIPES to change a room.

Run: /usr/bin/python3 tools/make_ambience.py [--only kitchen]      (needs sox, oggenc)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio.common import CROSSFADE, duration, generate, make_loop, sox  # noqa: E402

RATE = 32000
LENGTH = 12.0


def steady(synth, fx=()):
    return {"synth": list(synth), "fx": list(fx)}


def event(synth, fx, every, at=0.0):
    return {"synth": list(synth), "fx": list(fx), "every": every, "at": at}


def room_tone(level, lowpass=400):
    """The faint air of a closed room at night."""
    return steady(["brownnoise"], ["lowpass", lowpass, "vol", level])


RECIPES = {
    # The fridge's compressor hum and the dripping tap the kitchen's first line mentions.
    "kitchen": ([
        room_tone(0.05),
        steady(["sine", 50], ["vol", 0.05, "tremolo", 0.3, 20]),
        steady(["sine", 100], ["vol", 0.035]),
        steady(["sawtooth", 150], ["lowpass", 400, "vol", 0.015]),
        event([0.09, "sine", "2100:700"], ["fade", "q", 0.002, 0.09, 0.08, "vol", 0.22,
                                           "reverb", 40], 2.4, 0.7),
    ], ["highpass", 30]),
    # Water in old pipes, a knock now and then.
    "bathroom": ([
        room_tone(0.05),
        steady(["pinknoise"], ["bandpass", 260, "3q", "tremolo", 0.4, 80, "vol", 0.09]),
        event([0.25, "brownnoise"], ["lowpass", 180, "fade", "q", 0.004, 0.25, 0.22, "vol", 0.5,
                                     "reverb", 60], 6.0, 2.1),
    ], []),
    # The wall clock.
    "living_room": ([
        room_tone(0.04),
        event([0.018, "whitenoise"], ["highpass", 2500, "fade", "q", 0.001, 0.018, 0.016,
                                      "vol", 0.28, "reverb", 20], 1.0, 0.1),
        event([0.014, "whitenoise"], ["highpass", 3200, "fade", "q", 0.001, 0.014, 0.012,
                                      "vol", 0.18, "reverb", 20], 1.0, 0.6),
    ], []),
    # The building breathing: distant traffic, the stairwell draught under the door.
    "hall": ([
        room_tone(0.06, 300),
        steady(["pinknoise"], ["bandpass", 450, "2q", "tremolo", 0.15, 70, "vol", 0.04]),
    ], []),
    # Wind at the window.
    "bedroom": ([
        room_tone(0.04),
        steady(["pinknoise"], ["bandpass", 700, "4q", "tremolo", 0.12, 90, "vol", 0.06]),
    ], []),
    # The dying stairwell light buzzes.
    "landing": ([
        room_tone(0.06, 500),
        steady(["sawtooth", 100], ["bandpass", 1200, "2q", "tremolo", 7, 40, "vol", 0.02]),
    ], ["reverb", 70]),
    # The fuse board's hum in the dark.
    "storage": ([
        room_tone(0.03),
        steady(["sine", 50], ["vol", 0.04]),
        steady(["sine", 150], ["vol", 0.01]),
    ], []),
    # An old room settling: the floor creaks once in a while.
    "back_room": ([
        room_tone(0.05),
        event([0.5, "sawtooth", "90:130"], ["bandpass", 800, "3q", "tremolo", 19, 80, "fade", "t",
                                            0.1, 0.5, 0.3, "vol", 0.05, "reverb", 50], 11.0, 4.0),
    ], []),
    # The hidden room's slow, heavy clock.
    "hidden_room": ([
        room_tone(0.03, 250),
        event([0.03, "brownnoise"], ["lowpass", 1500, "fade", "q", 0.001, 0.03, 0.028,
                                     "vol", 0.35, "reverb", 50], 1.5, 0.2),
    ], []),
    # Wind through the boarded window.
    "ending": ([
        room_tone(0.05),
        steady(["sine", "620:700"], ["tremolo", 0.2, 90, "vol", 0.012]),
        steady(["pinknoise"], ["bandpass", 1100, "8q", "tremolo", 0.3, 95, "vol", 0.05]),
    ], ["reverb", 80]),
}


def render_layer(layer, total, part, tmp):
    if "every" not in layer:
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", part, "synth", total, *layer["synth"],
            *layer["fx"], "trim", 0, total)
        return
    one = os.path.join(tmp, "one.wav")
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", one, "synth", *layer["synth"], *layer["fx"])
    period = layer["every"]
    gap = max(period - duration(one), 0.0)
    times = int(total / period) + 1
    sox(one, part, "pad", 0, gap, "repeat", times - 1, "pad", layer["at"], 0, "trim", 0, total)


def build(name, out_wav, tmp):
    layers, finish = RECIPES[name]
    total = LENGTH + CROSSFADE
    parts = []
    for i, layer in enumerate(layers):
        part = os.path.join(tmp, f"layer_{i}.wav")
        render_layer(layer, total, part, tmp)
        parts.append(part)
    full = os.path.join(tmp, "full.wav")
    inputs = ["-m", *parts] if len(parts) > 1 else parts
    # Ambience sits well under the voices and the music: normalised low.
    sox(*inputs, "-b", "16", full, *finish, "trim", 0, total, "norm", "-14")
    make_loop(full, out_wav, LENGTH, tmp)


def built_loop(name, tmp):
    wav = os.path.join(tmp, "loop.wav")
    build(name, wav, tmp)
    return wav


def main():
    generate(__doc__.splitlines()[0], "ambience", RECIPES, "Ambience", 0, built_loop, 1)


if __name__ == "__main__":
    main()
