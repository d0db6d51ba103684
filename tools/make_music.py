"""Makes the music: room drones (sox synthesis) and melodic pieces (MIDI through fluidsynth).

Writes content/Music/<name>.ogg (seamless loops of 30-60 s) and content/Music/Menu/Intro.ogg,
content/Music/Menu/Loop.ogg. A loop is rendered a few seconds longer than its length and its tail
is cross-faded into its head, so the last sample runs on into the first.

Run: /usr/bin/python3 tools/make_music.py [--only Flat]   (needs sox, oggenc, fluidsynth, mido)
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio.common import (CONTENT, CROSSFADE, duration, encode_ogg, make_loop, need_tools,  # noqa: E402
                          run, sox)

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Every track is levelled to one loudness (RMS, dB of full scale), as far as its peaks allow: no
# peak passes PEAK_CEILING, which leaves room for the voice and the effects on top in the mix.
TARGET_RMS_DB = -19.0
PEAK_CEILING_DB = -2.0


def levels(wav):
    """(RMS, peak) of a WAV in dB of full scale, and its mean (the DC offset) as a fraction."""
    stats = {}
    # sox writes its statistics to standard error.
    text = subprocess.run(["sox", "-V1", wav, "-n", "stat"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, check=True).stderr
    for line in text.splitlines():
        key, _, value = line.partition(":")
        stats[key.strip()] = value.strip()
    rms = float(stats["RMS     amplitude"])
    peak = max(float(stats["Maximum amplitude"]), -float(stats["Minimum amplitude"]))
    return 20 * math.log10(max(rms, 1e-9)), 20 * math.log10(max(peak, 1e-9)), float(stats["Mean    amplitude"])


def level(wav, out):
    """Brings a track to TARGET_RMS_DB, or lower where a peak would pass PEAK_CEILING_DB."""
    rms_db, peak_db, _ = levels(wav)
    gain = min(TARGET_RMS_DB - rms_db, PEAK_CEILING_DB - peak_db)
    sox(wav, "-b", "16", out, "gain", f"{gain:.2f}")
    return gain


def drone_layers(length, voices):
    """Sox layers: (wave, frequency, volume, extra effects)."""
    return [(["synth", length, wave] + ([freq] if freq != "" else []), ["vol", vol, *fx])
            for wave, freq, vol, fx in voices]


def render_layers(layers, out, tmp, finish):
    parts = []
    for i, (synth, fx) in enumerate(layers):
        part = os.path.join(tmp, f"layer_{i}.wav")
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", part, *synth, *fx)
        parts.append(part)
    sox("-m", *parts, "-b", "16", "-c", "2", out, *finish)


# --- drones -------------------------------------------------------------------------------------

def drone(voices, finish):
    def build(length, out, tmp):
        render_layers(drone_layers(length, voices), out, tmp, finish)
    return build


NOISE_WIND = ("brownnoise", "", 0.5, ["lowpass", 400, "tremolo", 0.07, 60])

DRONES = {
    # The stairwell: a cold low hum, the building's draught, a faint high whine of the bulb.
    "Landing": (48, drone([
        ("sine", 55, 0.6, ["tremolo", 0.11, 40]),
        ("sine", 55.35, 0.5, []),
        ("sawtooth", 110.2, 0.12, ["lowpass", 500]),
        NOISE_WIND,
        ("sine", 3520, 0.012, ["tremolo", 0.3, 80]),
    ], ["reverb", 60, 50, 100, 100, 20, "gain", "-n", "-3"])),
    # The flat at night: a minor drone that never resolves.
    "Flat": (52, drone([
        ("sine", 73.4, 0.5, ["tremolo", 0.09, 50]),
        ("sine", 110.0, 0.25, ["tremolo", 0.13, 60]),
        ("sine", 87.3, 0.25, ["tremolo", 0.05, 70]),
        ("triangle", 146.8, 0.08, ["lowpass", 700, "tremolo", 0.21, 80]),
        ("brownnoise", "", 0.35, ["lowpass", 300, "tremolo", 0.04, 70]),
    ], ["reverb", 70, 50, 100, 100, 20, "gain", "-n", "-3"])),
    # The bedroom: glassy tones rubbing against each other above a low pulse.
    "Bedroom": (44, drone([
        ("sine", 61.7, 0.5, ["tremolo", 0.5, 40]),
        ("sine", 987.8, 0.05, ["tremolo", 0.07, 90]),
        ("sine", 1046.5, 0.04, ["tremolo", 0.09, 90]),
        ("sine", 1479.9, 0.025, ["tremolo", 0.05, 100]),
        ("pinknoise", "", 0.06, ["lowpass", 1200, "highpass", 300, "tremolo", 0.03, 80]),
    ], ["reverb", 80, 50, 100, 100, 30, "gain", "-n", "-3"])),
    # The storage room: mains hum and a low electrical crackle in the dark.
    "Storage": (36, drone([
        ("square", 50, 0.06, ["lowpass", 400]),
        ("sine", 100, 0.3, ["tremolo", 0.2, 30]),
        ("sine", 49.6, 0.4, []),
        ("brownnoise", "", 0.3, ["lowpass", 250]),
        ("whitenoise", "", 0.015, ["highpass", 3000, "tremolo", 7, 100]),
    ], ["reverb", 40, 50, 80, "gain", "-n", "-4"])),
}


# --- pieces written as MIDI ---------------------------------------------------------------------

def midi_piece(tracks, tempo_bpm, path):
    """tracks: list of (program, [(beat, beats, note, velocity), ...]); one channel each."""
    import mido

    ticks = 480
    song = mido.MidiFile(ticks_per_beat=ticks)
    meta = mido.MidiTrack()
    meta.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(tempo_bpm)))
    song.tracks.append(meta)
    for channel, (program, notes) in enumerate(tracks):
        track = mido.MidiTrack()
        track.append(mido.Message("program_change", program=program, channel=channel, time=0))
        events = []
        for beat, beats, note, velocity in notes:
            events.append((int(beat * ticks), 1, note, velocity))
            events.append((int((beat + beats) * ticks), 0, note, 0))
        events.sort(key=lambda e: (e[0], e[1]))
        now = 0
        for tick, on, note, velocity in events:
            kind = "note_on" if on else "note_off"
            track.append(mido.Message(kind, note=note, velocity=velocity, channel=channel,
                                      time=tick - now))
            now = tick
        song.tracks.append(track)
    song.save(path)


def fluid(mid, wav):
    run(["fluidsynth", "-ni", "-q", "-g", "0.9", "-r", str(RATE), "-T", "wav", "-O", "s16",
         "-F", wav, SOUNDFONT, mid])


def piece(tracks_for, tempo, finish):
    def build(length, out, tmp):
        mid = os.path.join(tmp, "piece.mid")
        raw = os.path.join(tmp, "raw.wav")
        midi_piece(tracks_for(length, tempo), tempo, mid)
        fluid(mid, raw)
        # fluidsynth stops at the last note-off: pad to the length asked for, then finish.
        sox(raw, "-b", "16", out, "pad", 0, max(0.0, length - duration(raw) + 0.1), *finish,
            "trim", 0, length)
    return build


def menu_loop_tracks(length, tempo):
    beats = int(length * tempo / 60)
    rng = random.Random(7)
    pad, piano, bass = [], [], []
    chords = [(50, 53, 57), (46, 50, 53), (48, 52, 55), (45, 49, 52)]  # Dm Bb C A
    bar = 8
    for start in range(0, beats + bar, bar):
        chord = chords[(start // bar) % len(chords)]
        for note in chord:
            pad.append((start, bar, note, 52))
        bass.append((start, bar, chord[0] - 12, 60))
    motif = [74, 72, 69, 70, 69, 65, 67, 62]
    for i, start in enumerate(range(2, beats, 4)):
        note = motif[i % len(motif)]
        piano.append((start + rng.choice((0, 0.5)), 3, note, rng.randint(38, 52)))
    return [(89, pad), (0, piano), (48, bass)]


def menu_intro_tracks(length, tempo):
    beats = int(length * tempo / 60)
    piano = [(b, 6, n, 45) for b, n in ((0, 62), (3, 65), (6, 69), (10, 70), (14, 69),
                                       (18, 62), (22, 61), (26, 62))]
    strings = [(0, beats, 38, 50), (8, beats - 8, 50, 40), (16, beats - 16, 53, 35)]
    return [(0, piano), (49, strings)]


def hidden_tracks(length, tempo):
    """The flat as it was: a music box waltz, a little out of tune, turning on its own.

    Its figure repeats every 48 beats, which the loop length and tempo (40 s at 72) keep whole.
    """
    beats = int(length * tempo / 60)
    tune = [67, 71, 74, 72, 71, 69, 67, 66, 67, 69, 71, 67, 64, 66, 67, 62]
    box, low = [], []
    for i, start in enumerate(range(0, beats, 1)):
        if i % 3 == 0 or i % 3 == 2:
            box.append((start, 1.5, tune[(i // 1) % len(tune)], 58 if i % 3 == 0 else 42))
        if i % 6 == 0:
            low.append((start, 5.5, 43 if (i // 6) % 2 == 0 else 38, 40))
    return [(10, box), (19, low)]


def ending_tracks(length, tempo):
    beats = int(length * tempo / 60)
    strings = [(0, 16, 38, 55), (0, 16, 45, 45), (16, 16, 36, 55), (16, 16, 43, 45),
               (32, beats - 32, 34, 55), (32, beats - 32, 41, 45)]
    piano = [(b, 8, n, 36) for b, n in ((4, 62), (12, 60), (20, 58), (28, 57), (36, 50))]
    return [(48, strings), (0, piano)]


PIECES = {
    "Hidden": (40, piece(hidden_tracks, 72, ["reverb", 70, 50, 100, 100, 20,
                                             "pitch", "-12", "gain", "-n", "-2"]), True),
    "Ending": (36, piece(ending_tracks, 50, ["reverb", 80, 50, 100, 100, 30,
                                             "gain", "-n", "-2"]), True),
    "Menu/Loop": (32, piece(menu_loop_tracks, 60, ["reverb", 70, 50, 100, 100, 20,
                                                   "gain", "-n", "-2"]), True),
    "Menu/Intro": (22, piece(menu_intro_tracks, 60, ["reverb", 70, 50, 100, 100, 20,
                                                     "fade", "t", 0.5, 22, 5,
                                                     "gain", "-n", "-2"]), False),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="one track, e.g. Flat or Menu/Loop")
    args = parser.parse_args()
    need_tools("sox", "soxi", "oggenc", "fluidsynth")
    tracks = {name: (length, build, True) for name, (length, build) in DRONES.items()}
    tracks.update(PIECES)
    if args.only and args.only not in tracks:
        raise SystemExit(f"unknown track {args.only!r}; known: {', '.join(tracks)}")
    for name, (length, build, loops) in tracks.items():
        if args.only and name != args.only:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            built = os.path.join(tmp, "built.wav")
            full = os.path.join(tmp, "full.wav")
            final = os.path.join(tmp, "final.wav")
            levelled = os.path.join(tmp, "levelled.wav")
            build(length + (CROSSFADE if loops else 0), built, tmp)
            # A renderer's DC offset (the menu loop's came to a quarter of full scale) wastes
            # headroom and clicks where a track starts or stops: filter it out before levelling,
            # and before the loop is closed, so that the seam stays seamless.
            sox(built, "-b", "16", full, "highpass", 20)
            if loops:
                make_loop(full, final, length, tmp)
            else:
                os.replace(full, final)
            gain = level(final, levelled)
            out = os.path.join(CONTENT, "Music", f"{name}.ogg")
            encode_ogg(levelled, out, 2)
        rms_db, peak_db, mean = levels(out)
        kind = "loop" if loops else "one-shot"
        print(f"music {name}: {kind} {duration(out):.1f} s, {os.path.getsize(out) // 1024} KB, "
              f"gain {gain:+.1f} dB to RMS {rms_db:.1f} dB, peak {peak_db:.1f} dB, DC {mean:+.4f}",
              flush=True)


main()
