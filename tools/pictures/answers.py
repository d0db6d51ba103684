"""The puzzle answers the clue pictures show, read from the game's own answers file, so that the
pictures and the puzzles can never disagree."""

import json
import os

ANSWERS_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "content", "story", "puzzle_answers.json")


def load_answers(path=ANSWERS_FILE):
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


_ANSWERS = load_answers()
# The phone's passcode, as the sticky note shows it.
PASSCODE = _ANSWERS["phonePasscode"]
# Switches 1-6, left to right; True is up (on).
SWITCH_PATTERN = tuple(_ANSWERS["switchPattern"])
# The safe's dials, left to right, as the phone's message spells them ("2 9 1 6").
SAFE_CODE = " ".join(_ANSWERS["safeCombination"])
