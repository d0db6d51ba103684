"""Synthesises the sound effects into content/Sounds/Effects/<name>.ogg with sox.

Each effect is a few layers (a sox synth line with its own filters, started after a delay) mixed
together, then a shared finishing chain and normalisation. Edit RECIPES to change a sound.

Run: /usr/bin/python3 tools/make_effects.py [--only knock]      (needs sox, oggenc)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio.common import generate, sox  # noqa: E402

RATE = 44100


def hit(length, kind, lowpass, decay=None, delay=0.0, extra=()):
    """A short percussive layer: noise (or a tone) through a low-pass, dying away."""
    attack = min(0.002, length * 0.1)
    fall = min(decay or length * 0.9, length - attack)
    return {"synth": [length, kind], "fx": ["lowpass", lowpass, *extra,
                                            "fade", "q", attack, length, fall], "delay": delay}


def tone(length, kind, freq, delay=0.0, fx=()):
    return {"synth": [length, kind, freq], "fx": list(fx), "delay": delay}


def rattle(times, delay=0.0):
    return [hit(0.05, "whitenoise", 3500, delay=delay + t, extra=("highpass", 700)) for t in times]


# name: (layers, finishing chain)
RECIPES = {
    "door_open": ([
        hit(0.06, "whitenoise", 2500, delay=0.0, extra=("highpass", 400)),
        hit(0.09, "brownnoise", 600, delay=0.05),
        tone(1.3, "sawtooth", "95:140", 0.15,
             ("tremolo", 17, 90, "bandpass", 900, "2q", "overdrive", 8, "fade", "t", 0.2, 1.3,
              0.5)),
        tone(0.9, "sawtooth", "160:120", 1.3,
             ("tremolo", 23, 80, "bandpass", 1200, "3q", "fade", "t", 0.1, 0.9, 0.5)),
    ], ["reverb", 35, 50, 60]),
    "door_locked": (rattle([0.0, 0.08, 0.17, 0.24, 0.36, 0.43]) + [
        hit(0.12, "brownnoise", 500, delay=0.02), hit(0.12, "brownnoise", 500, delay=0.35),
    ], ["reverb", 25, 50, 50]),
    "footstep_1": ([hit(0.18, "brownnoise", 380), hit(0.05, "pinknoise", 1500, delay=0.01)],
                   ["reverb", 20, 50, 40]),
    "footstep_2": ([hit(0.16, "brownnoise", 320), hit(0.06, "pinknoise", 1200, delay=0.02)],
                   ["reverb", 20, 50, 40]),
    "footsteps": ([layer for i, t in enumerate((0.0, 0.55, 1.1, 1.65)) for layer in (
        hit(0.18, "brownnoise", 380 - 40 * (i % 2), delay=t),
        hit(0.05, "pinknoise", 1400, delay=t + 0.01))], ["reverb", 25, 50, 50]),
    "click_1": ([hit(0.012, "whitenoise", 6000, extra=("highpass", 1800)),
                 tone(0.03, "sine", 2200, 0.0, ("fade", "q", 0.001, 0.03, 0.028))], []),
    "click_2": ([hit(0.012, "whitenoise", 5000, extra=("highpass", 1400)),
                 tone(0.03, "sine", 1700, 0.0, ("fade", "q", 0.001, 0.03, 0.028))], []),
    "switch": ([hit(0.015, "whitenoise", 5000, extra=("highpass", 900)),
                hit(0.03, "brownnoise", 900, delay=0.012),
                hit(0.01, "whitenoise", 7000, delay=0.05, extra=("highpass", 2500))],
               ["reverb", 15, 50, 30]),
    "buzz": ([tone(2.5, "square", 50, 0.0, ("lowpass", 1800, "tremolo", 6, 30, "vol", 0.4)),
              tone(2.5, "sawtooth", 100, 0.0, ("lowpass", 900, "vol", 0.3)),
              hit(0.04, "whitenoise", 5000, delay=0.7, extra=("highpass", 2000)),
              hit(0.03, "whitenoise", 5000, delay=1.6, extra=("highpass", 2000))],
             ["fade", "t", 0.1, 2.5, 0.4]),
    "knock": ([layer for t in (0.0, 0.32, 0.62) for layer in (
        tone(0.25, "pluck", 110, t, ("lowpass", 600, "overdrive", 6)),
        hit(0.08, "brownnoise", 700, delay=t))], ["reverb", 45, 50, 80]),
    "thud": ([hit(0.5, "brownnoise", 180), tone(0.45, "sine", "70:35", 0.0,
                                                ("fade", "q", 0.003, 0.45, 0.4))],
             ["reverb", 60, 50, 90]),
    "creak": ([tone(1.8, "sawtooth", "70:110", 0.0,
                    ("tremolo", 13, 95, "bandpass", 750, "2q", "overdrive", 10,
                     "fade", "t", 0.3, 1.8, 0.6))], ["reverb", 40, 50, 70]),
    "creak_soft": ([tone(1.2, "sawtooth", "90:75", 0.0,
                         ("tremolo", 19, 90, "bandpass", 900, "3q", "overdrive", 5,
                          "fade", "t", 0.3, 1.2, 0.5), )], ["vol", 0.6, "reverb", 50, 50, 80]),
    "error_beep": ([tone(0.14, "square", 440, 0.0, ("lowpass", 3000, "fade", 0.005, 0.14, 0.02)),
                    tone(0.22, "square", 330, 0.17, ("lowpass", 3000, "fade", 0.005, 0.22, 0.05))],
                   []),
    "keypad_1": ([tone(0.09, "sine", 770, 0.0, ("fade", 0.003, 0.09, 0.02)),
                  tone(0.09, "sine", 1336, 0.0, ("fade", 0.003, 0.09, 0.02))], []),
    "keypad_2": ([tone(0.09, "sine", 852, 0.0, ("fade", 0.003, 0.09, 0.02)),
                  tone(0.09, "sine", 1477, 0.0, ("fade", 0.003, 0.09, 0.02))], []),
    "charger_plug": ([hit(0.02, "whitenoise", 4000, extra=("highpass", 1200)),
                      hit(0.05, "brownnoise", 800, delay=0.015),
                      tone(0.35, "sine", "600:900", 0.25, ("fade", 0.02, 0.35, 0.15)),
                      tone(0.35, "sine", 1200, 0.45, ("fade", 0.02, 0.35, 0.2))], []),
    "dial_tick": ([hit(0.006, "whitenoise", 9000, extra=("highpass", 3000)),
                   tone(0.04, "sine", 3900, 0.0, ("fade", "q", 0.001, 0.04, 0.038))], []),
    "safe_open": ([hit(0.25, "brownnoise", 300), hit(0.04, "whitenoise", 3000, delay=0.0),
                   tone(1.4, "sawtooth", "55:80", 0.3,
                        ("tremolo", 9, 70, "bandpass", 500, "2q", "overdrive", 12,
                         "fade", "t", 0.2, 1.4, 0.5)),
                   hit(0.3, "brownnoise", 250, delay=1.6)], ["reverb", 40, 50, 60]),
    "pickup": ([hit(0.35, "pinknoise", 2500, extra=("highpass", 500, "tremolo", 25, 60)),
                tone(0.5, "sine", 660, 0.1, ("fade", 0.01, 0.5, 0.4, "vol", 0.3))],
               ["reverb", 30, 50, 50]),
    "whisper_sting": ([hit(2.2, "whitenoise", 6000, extra=("highpass", 1500, "tremolo", 3, 60,
                                                           "reverse")),
                       tone(2.4, "sine", "220:196", 0.0, ("tremolo", 5, 40, "vol", 0.5,
                                                          "fade", "t", 1.2, 2.4, 0.6)),
                       tone(2.4, "sine", "233:207", 0.0, ("vol", 0.4,
                                                          "fade", "t", 1.2, 2.4, 0.6))],
                      ["reverb", 80, 50, 100, 100, 30]),
    "knife_cut": ([tone(0.45, "whitenoise", "", 0.0, ("sinc", "2000-6000", "tremolo", 60, 80,
                                                       "fade", "t", 0.05, 0.45, 0.2)),
                   hit(0.5, "pinknoise", 1800, delay=0.25, extra=("tremolo", 40, 90))],
                  ["reverb", 25, 50, 40]),
    "knife_draw": ([tone(0.5, "sine", "3000:4200", 0.0, ("fade", 0.01, 0.5, 0.35, "vol", 0.3)),
                    hit(0.4, "whitenoise", 9000, extra=("highpass", 3500))],
                   ["reverb", 20, 50, 40]),
    "key_jingle": ([tone(0.25, "sine", f, t, ("fade", "q", 0.002, 0.25, 0.24))
                    for t, f in ((0.0, 3200), (0.06, 4100), (0.11, 2900), (0.19, 3700),
                                 (0.26, 4400), (0.31, 3100))], ["reverb", 20, 50, 40]),
    "flashlight_on": ([hit(0.012, "whitenoise", 6000, extra=("highpass", 1500)),
                       tone(0.6, "sine", 120, 0.02, ("vol", 0.15, "fade", 0.05, 0.6, 0.3))], []),
    "flashlight_off": ([hit(0.012, "whitenoise", 5000, extra=("highpass", 1200)),
                        hit(0.02, "brownnoise", 900, delay=0.01)], []),
    "cable": ([hit(0.4, "pinknoise", 1800, extra=("highpass", 300, "tremolo", 30, 70)),
               hit(0.02, "whitenoise", 4000, delay=0.35, extra=("highpass", 1500))],
              ["reverb", 20, 50, 30]),
}


def build(name, tmp):
    layers, finish = RECIPES[name]
    parts = []
    for i, layer in enumerate(layers):
        part = os.path.join(tmp, f"{name}_{i}.wav")
        synth = [a for a in layer["synth"] if a != ""]
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", part, "synth", *synth, *layer["fx"],
            "pad", layer["delay"], 0)
        parts.append(part)
    mixed = os.path.join(tmp, f"{name}.wav")
    inputs = ["-m", *parts] if len(parts) > 1 else parts
    # Room for the reverb tail, then trim the silence left after it.
    sox(*inputs, "-b", "16", mixed, "pad", 0, 1.0, *finish, "reverse", "silence", 1, 0.005,
        "-58d", "reverse", "norm", "-1")
    return mixed


def main():
    generate(__doc__.splitlines()[0], "effect", RECIPES, "Effects", 3, build, 2)


main()
