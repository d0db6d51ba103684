#!/usr/bin/env bash
# Takes a phone-sized screenshot (844x390, a phone held sideways) of every clue of the puzzle chain
# in the close-up or room where the player finds it, with the real window backend drawn offscreen.
# Each shot continues a saved game in the clue's room and opens the clue with a short script: the
# window backend's room loads take real time, so one long script drifts from the headless timing.
# Usage: tools/docs/clue_screenshots.sh GAME_BINARY OUT_DIR   (writes OUT_DIR/clue_*.jpg; needs
# ImageMagick)
set -euo pipefail
game=${1:?usage: clue_screenshots.sh GAME_BINARY OUT_DIR}
out=${2:?usage: clue_screenshots.sh GAME_BINARY OUT_DIR}
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# shot NAME ROOM PHONE_PROGRESS 'ITEMS' 'EVENT'...: the save to continue, then what the script does
# once the room has faded in (at 16 s: the window backend loads rooms in real time); the picture is taken at 19 s.
shot() {
    local name=$1 room=$2 phone=$3 items=$4
    shift 4
    local data="$tmp/$name" list="" item
    mkdir -p "$data"
    for item in $items; do list+="${list:+,}{\"itemName\":\"$item\"}"; done
    printf '{"aptName":"%s","itemsList":[%s],"equpeditemsList":[%s],"phoneImageIndex":%s,"safeState":0,"tempState":0,"apt2IsLoad":true,"apt3IsLoad":true,"apt7IsLoad":false,"finished":false}' \
        "$room" "$list" "$list" "$phone" >"$data/gamesave.save"
    {
        echo "at 1.0 click Start"
        local at=16 event
        for event in "$@"; do
            echo "at $at $event"
            at=$((at + 1))
        done
    } >"$tmp/$name.input"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-3} "$game" \
        --content "$here/content" --data-dir "$data" --window 844x390 --seconds 19.3 \
        --input "$tmp/$name.input" --screenshot "$tmp/$name.png" --at 19 >/dev/null 2>&1 || true
    if [[ ! -s "$tmp/$name.png" ]]; then
        echo "clue_screenshots: no picture of $name was saved" >&2
        exit 1
    fi
    convert "$tmp/$name.png" -quality 90 "$out/$name.jpg"
    echo "clue_screenshots: $out/$name.jpg"
}

# The bathroom turns to the mirror on entry; its cabinet holds the flashlight.
shot clue_flashlight apt_5 0 "Phone FlatKey" "tap-object Mirror"
# The kitchen: the knife on the chopping board under the hood's light.
shot clue_knife apt_4 0 "Phone FlatKey Flashlight" "look-at Item_Knife"
# The back room's desk drawer: the charger.
shot clue_charger apt_6_1 0 "Phone FlatKey Flashlight Knife" "look-at Item_Charge"
# The computer: the sticky note with the phone's passcode.
shot clue_passcode apt_1 0 "Phone FlatKey Flashlight Knife Charge" "tap-object PC"
# The cork board: the six switches.
shot clue_switches apt_1 0 "Phone FlatKey Flashlight Knife Charge" "tap-object Board"
# The unlocked phone, slid in by its button: Mum's message with the safe's four digits.
shot clue_safe_digits apt_1 2 "Phone FlatKey Flashlight Knife Charge" "click Phone"
