"""Speaks every dialog line of content/story/dialogs.json into content/Sounds/Voices/<room>/<n>.ogg,
and the stuck player's hint lines of content/story/hints.json into content/Sounds/Voices/hints/<n>.ogg.

Marlek's lines: espeak-ng (British English, slow, low) through a sox chain that makes a tired voice
in a dark flat. The whisper lines listed in WHISPERS get a breathy voice of their own.

Run: /usr/bin/python3 tools/make_voices.py [--only apt_2|hints] [--missing]
     (needs espeak-ng, sox, oggenc; --missing voices only the lines that have no clip yet)
"""

import argparse
import json
import os
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio.common import CONTENT, duration, encode_ogg, need_tools, run, sox  # noqa: E402

# The recurring whisper (the bedroom's timed line) is the one voice that is not Marlek's.
WHISPERS = {("apt_2", 6)}
RATE = 32000
VORBIS_QUALITY = 1


def room_of(list_name):
    return "apt_" + list_name[len("dialogs_"):]


def marlek(text, wav, tmp):
    raw = os.path.join(tmp, "raw.wav")
    run(["espeak-ng", "-v", "en-gb", "-s", "118", "-p", "32", "-g", "6", "-w", raw, text])
    voiced = os.path.join(tmp, "voiced.wav")
    # Darker and tired: lower pitch, a narrow band like a small room, compressed, a little air.
    sox(raw, "-b", "16", "-r", RATE, voiced, "gain", "-4", "pitch", "-180", "highpass", "90",
        "lowpass", "5200", "equalizer", "180", "1.2q", "+3", "equalizer", "2800", "1.5q", "+2",
        "compand", "0.02,0.25", "6:-70,-60,-20", "-6", "-90", "0.1", "pad", "0.15", "0.5",
        "reverb", "22", "50", "45", "100", "0", "-4")
    mix_noise(voiced, wav, tmp, 0.006)


def whisper(text, wav, tmp):
    raw = os.path.join(tmp, "raw.wav")
    run(["espeak-ng", "-v", "en-gb+whisper", "-s", "95", "-p", "55", "-w", raw, text])
    voiced = os.path.join(tmp, "voiced.wav")
    # Breathy and far away: no low end, a long tail, slightly stretched.
    sox(raw, "-b", "16", "-r", RATE, voiced, "gain", "-3", "highpass", "300", "lowpass", "7000",
        "tempo", "0.85", "pad", "0.3", "1.8", "reverb", "70", "30", "100", "100", "20", "0",
        "echo", "0.8", "0.7", "180", "0.25")
    mix_noise(voiced, wav, tmp, 0.002)


def mix_noise(voiced, wav, tmp, level):
    length = duration(voiced)
    noise = os.path.join(tmp, "noise.wav")
    sox("-n", "-b", "16", "-r", RATE, "-c", "1", noise, "synth", f"{length:.3f}", "brownnoise",
        "vol", level)
    sox("-m", voiced, noise, "-b", "16", wav, "norm", "-1.5")


def speak(job):
    room, number, text, out = job
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "line.wav")
        (whisper if (room, number) in WHISPERS else marlek)(text, wav, tmp)
        encode_ogg(wav, out, VORBIS_QUALITY)
    return room, number, out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="one room, e.g. apt_2, or hints")
    parser.add_argument("--missing", action="store_true",
                        help="only lines without a voice yet, leaving the others as they are")
    args = parser.parse_args()
    need_tools("espeak-ng", "sox", "soxi", "oggenc")
    with open(os.path.join(CONTENT, "story", "dialogs.json"), encoding="utf-8") as handle:
        dialogs = json.load(handle)
    jobs = []
    for list_name, lines in dialogs.items():
        room = room_of(list_name)
        if args.only and room != args.only:
            continue
        for number, text in enumerate(lines):
            out = os.path.join(CONTENT, "Sounds", "Voices", room, f"{number}.ogg")
            jobs.append((room, number, text, out))
    if not args.only or args.only == "hints":
        with open(os.path.join(CONTENT, "story", "hints.json"), encoding="utf-8") as handle:
            hints = json.load(handle)["hints"]
        for number, text in enumerate(hints):
            out = os.path.join(CONTENT, "Sounds", "Voices", "hints", f"{number}.ogg")
            jobs.append(("hints", number, text, out))
    if args.missing:
        jobs = [job for job in jobs if not os.path.exists(job[3])]
    with ThreadPoolExecutor(max_workers=4) as pool:
        for room, number, out in pool.map(speak, jobs):
            print(f"voice {room} line {number}: {os.path.getsize(out) // 1024} KB, "
                  f"{duration(out):.1f} s", flush=True)


main()
