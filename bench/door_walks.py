"""Reads a door-walk run: the input script (where walks begin and end) and the window backend's
frame log (AFTERHOURS_FRAME_LOG), and prints every walk's longest frame and the memory figures.

    door_walks.py SCRIPT STATS_JSON GAME_EXIT_STATUS
"""
import json
import re
import sys

FRAME_GOAL_MS = 33.0
MEMORY_GOAL_MB = 150.0
# Resident memory may wobble by this much between rooms without counting as growth.
GROWTH_SLACK_MB = 8.0


def events_of(script_path):
    """(game second, what) of every timed line of an input script."""
    events = []
    for line in open(script_path):
        m = re.match(r"\s*at\s+([0-9.]+)\s+(.*?)\s*(#.*)?$", line)
        if m:
            events.append((float(m.group(1)), m.group(2)))
    return events


def walks_of(script_path):
    """(label, start, end) in game seconds: Start to the first room, each door tap to the next
    'expect room' line."""
    events = events_of(script_path)
    walks = []
    for i, (t, what) in enumerate(events):
        door = re.match(r"tap-object (Door\S*)", what)
        if what == "click Start" or door:
            end = next((e for e, w in events[i + 1:] if w.startswith("expect room")), None)
            if end is not None:
                walks.append(("menu -> game" if not door else door.group(1), t, end))
    return walks


def first_scene_after_start(script_path, stats):
    """(scene, ms, ms): from the frame that took the script's "click Start" to the first frame of
    the next scene, and to its first frame that was not all black; None without the lists."""
    click = next((t for t, what in events_of(script_path) if what == "click Start"), None)
    game_time, end_ms = stats["gameTime"], stats["endMs"]
    scenes, dark = stats.get("scenes", []), stats.get("dark", [])
    if click is None or not scenes or not dark:
        return None
    clicked = next((i for i, g in enumerate(game_time) if g >= click), None)
    if clicked is None or clicked == 0:
        return None
    changed = next(((f, name) for f, name in scenes if f > clicked), None)
    if changed is None:
        return None
    frame, name = changed
    lit = next((i for i in range(frame, len(dark)) if not dark[i]), frame)
    # The click is read at the start of its frame, right after the one before was shown.
    since = end_ms[clicked - 1]
    return name, end_ms[frame] - since, end_ms[lit] - since


def after_the_black(frames, stats):
    """(hidden frames, ms from the first frame the world shows again until no picture is drawn
    below its size) for a walk's frames; None for the ms without a hidden frame or the lists."""
    hidden, reduced, end_ms = stats.get("hidden", []), stats.get("reduced", []), stats["endMs"]
    covered = [i for i in frames if i < len(hidden) and hidden[i]]
    if not covered or not reduced:
        return len(covered), None
    shown = covered[-1] + 1
    if shown >= len(reduced):
        return len(covered), None
    whole = next((i for i in range(shown, len(reduced)) if not reduced[i]), len(reduced) - 1)
    return len(covered), end_ms[whole] - end_ms[shown]


def main():
    script_path, stats_path, status = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stats = json.load(open(stats_path))
    game_time, end_ms, work_ms = stats["gameTime"], stats["endMs"], stats["workMs"]
    resident = stats.get("residentKb", [])
    failed = status != 0
    if status != 0:
        print(f"the game run failed (exit status {status})")
    uploads = stats.get("uploadMs", [])
    print(f"{'walk':<16} {'from s':>7} {'to s':>7} {'frames':>6} {'longest ms':>10} "
          f"{'work ms':>8} {'upload ms':>9} {'>33 ms':>6} {'MB on arrival':>13} {'hidden':>6} "
          f"{'whole after ms':>14}")
    arrivals = []
    for label, start, end in walks_of(script_path):
        frames = [i for i, g in enumerate(game_time) if start <= g <= end + 0.5]
        if len(frames) < 2:
            print(f"{label:<16} {start:7.1f} {end:7.1f}  (no frames: the run ended early)")
            failed = True
            continue
        intervals = [end_ms[i] - end_ms[i - 1] for i in frames if i > 0]
        longest = max(intervals)
        over = sum(1 for v in intervals if v > FRAME_GOAL_MS)
        arrived = next((i for i in frames if game_time[i] >= end), frames[-1])
        mb = resident[arrived] / 1024 if resident else 0.0
        arrivals.append(mb)
        mark = "" if longest <= FRAME_GOAL_MS else "  OVER GOAL"
        failed |= longest > FRAME_GOAL_MS
        upload = max((uploads[i] for i in frames if i < len(uploads)), default=0.0)
        hidden, whole_ms = after_the_black(frames, stats)
        whole = "-" if whole_ms is None else f"{whole_ms:.0f}"
        print(f"{label:<16} {start:7.1f} {end:7.1f} {len(frames):6d} {longest:10.1f} "
              f"{max(work_ms[i] for i in frames):8.1f} {upload:9.1f} {over:6d} {mb:13.1f} "
              f"{hidden:6d} {whole:>14}{mark}")
    start = first_scene_after_start(script_path, stats)
    if start:
        print(f"Start -> first frame of {start[0]}: {start[1]:.1f} ms, first frame not black: "
              f"{start[2]:.1f} ms")
    peak_mb = stats["peakResidentKb"] / 1024
    intervals = [b - a for a, b in zip(end_ms, end_ms[1:])]
    print(f"frames {stats['frames']}, mean interval {sum(intervals) / max(1, len(intervals)):.2f} ms, "
          f"mean work {stats['meanFrameMs']:.2f} ms, wall {end_ms[-1] / 1000:.1f} s for "
          f"{game_time[-1]:.1f} s of game time")
    ok = peak_mb <= MEMORY_GOAL_MB
    print(f"peak resident {peak_mb:.1f} MB (goal {MEMORY_GOAL_MB:.0f} MB: {'ok' if ok else 'OVER GOAL'})")
    failed |= not ok
    if len(arrivals) >= 2:
        first_room, later = arrivals[0], max(arrivals[1:])
        grew = later - first_room > GROWTH_SLACK_MB
        print(f"resident on arrival: first room {first_room:.1f} MB, highest later {later:.1f} MB, "
              f"last {arrivals[-1]:.1f} MB ({'GROWS' if grew else 'no growth'})")
        failed |= grew
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
