"""Shared helpers of the audio generators: running sox, encoding Vorbis, checking tools."""

import argparse
import os
import shutil
import tempfile
import subprocess
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(REPO, "content")


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise SystemExit(f"missing tools: {', '.join(missing)} (install them with apt-get)")


def run(args):
    """Runs a command; on failure shows its error output and the command itself."""
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}\n{result.stderr.strip()}")
    return result.stdout


def sox(*args):
    # -R: repeatable noise and dither, so a rerun writes the same files and commits stay small.
    run(["sox", "-V1", "-R", *[str(a) for a in args]])


def duration(path):
    return float(run(["soxi", "-D", path]).strip())


def encode_ogg(wav, ogg, quality):
    """Encodes a 16-bit WAV to Ogg Vorbis, replacing the target only when the encode worked."""
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    partial = ogg + ".partial"
    # A serial number from the name instead of a random one keeps reruns byte-identical.
    serial = zlib.crc32(os.path.relpath(ogg, CONTENT).encode()) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", partial, wav])
    os.replace(partial, ogg)


def generate(description, kind, recipes, folder, quality, build, digits):
    """The command line of a generator of clips from recipes: every recipe, or the one named by
    `--only`. `build(name, tmp)` makes a recipe's WAV in the folder `tmp` and returns its path;
    it is encoded at `quality` to content/Sounds/<folder>/<name>.ogg and reported with its length
    to `digits` decimals."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--only", help=f"one {kind} name")
    args = parser.parse_args()
    need_tools("sox", "soxi", "oggenc")
    names = [args.only] if args.only else list(recipes)
    for name in names:
        if name not in recipes:
            raise SystemExit(f"unknown {kind} {name!r}; known: {', '.join(recipes)}")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(CONTENT, "Sounds", folder, f"{name}.ogg")
            encode_ogg(build(name, tmp), out, quality)
        print(f"{kind} {name}: {duration(out):.{digits}f} s, {os.path.getsize(out) // 1024} KB",
              flush=True)


CROSSFADE = 4.0


def make_loop(full, out, length, tmp):
    """Cuts `length` seconds out of `full` (length + CROSSFADE long) so that it loops seamlessly:
    the tail past `length` is cross-faded into the head."""
    head = os.path.join(tmp, "head.wav")
    tail = os.path.join(tmp, "tail.wav")
    start = os.path.join(tmp, "start.wav")
    middle = os.path.join(tmp, "middle.wav")
    sox(full, head, "trim", 0, CROSSFADE, "fade", "q", CROSSFADE, CROSSFADE, 0)
    sox(full, tail, "trim", length, CROSSFADE, "fade", "q", 0, CROSSFADE, CROSSFADE)
    sox("-m", "-v", 1, head, "-v", 1, tail, start)
    sox(full, middle, "trim", CROSSFADE, length - CROSSFADE)
    sox(start, middle, "-b", "16", out)
